// write-results DIR: the small results the end-to-end scripts open. slope.res rises from left to
// right (part "door panel 7"), ramp.res from top to bottom, so the two draw different pictures;
// slope16.res holds the same heights as 16-bit samples; truncated.res ends inside its grid and must
// be refused, and so must cut64.res, a 4 x 3 grid of 64-bit samples whose file holds 2 bytes a
// sample. flat.res is level; ridge.res rises to its middle column and falls again, so its two
// sides hold the same heights and face different ways. huge.res is a valid 46340 x 46340 grid of
// 16-bit samples, far too large to show; its samples are a hole in the file, so it takes no room on
// disk. holes.res is a small grid of non-square pixels whose heights rise along both axes at
// different rates and which has holes: heights that are not a number, infinite, or beyond the
// float range. pixel-nan.res, pixel-zero.res and pixel-negative.res are holes.res with a pixel
// size that is not a number, zero and negative, whose heights cannot be exported. full.res is a
// level grid of the camera's full 2064 x 1544 frame, held as a hole in the file like huge.res, and
// so is large.res, 1000 x 700, large enough for its first frame to be drawn in slices after a
// coarse one.
#include "tests/support/res_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>
#include <limits>
#include <vector>

namespace {

constexpr int32_t width = 384;
constexpr int32_t height = 288;

using HeightAt = double (*)(int32_t column, int32_t row);

double slope(int32_t column, int32_t) {
    return 0.1 * column;
}
double ramp(int32_t, int32_t row) {
    return 0.1 * row;
}
double flat(int32_t, int32_t) {
    return 0.0;
}
double ridge(int32_t column, int32_t) {
    return 0.1 * std::min(column, width - 1 - column);
}

std::vector<double> heights(HeightAt heightAt) {
    std::vector<double> grid;
    for (int32_t row = 0; row < height; ++row) {
        for (int32_t column = 0; column < width; ++column) {
            grid.push_back(heightAt(column, row));
        }
    }
    return grid;
}

testsupport::ResFileContent holesFile() {
    constexpr int32_t columns = 40;
    constexpr int32_t rows = 30;
    std::vector<double> grid;
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            grid.push_back(0.5 * column - 0.25 * row + 0.001 * column * row);
        }
    }
    grid[2 * columns + 3] = std::numeric_limits<double>::quiet_NaN();
    grid[5 * columns + 10] = std::numeric_limits<double>::infinity();
    grid[7 * columns + 20] = 1e300;
    grid[29 * columns + 39] = -std::numeric_limits<double>::infinity();
    auto file = testsupport::doubleGridFile(columns, rows, grid);
    file.pixelSizeX = 0.02;
    file.pixelSizeY = 0.05;
    return file;
}

// A level grid of 16-bit samples, held as a hole in the file.
void writeLevel(const std::filesystem::path& path, int32_t columns, int32_t rows) {
    testsupport::ResFileContent level;
    level.numType = testsupport::numTypeInt16;
    level.width = columns;
    level.height = rows;
    testsupport::writeResFile(path, level);
    std::filesystem::resize_file(path, testsupport::resHeaderSize +
                                           2 * static_cast<uint64_t>(columns) * rows);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: write-results DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    try {
        std::filesystem::create_directories(dir);
        auto slopeFile = testsupport::doubleGridFile(width, height, heights(slope));
        slopeFile.partName = testsupport::TextField::of("door panel 7");
        testsupport::writeResFile(dir / "slope.res", slopeFile);
        testsupport::writeResFile(dir / "ramp.res",
                                  testsupport::doubleGridFile(width, height, heights(ramp)));
        std::vector<int16_t> slopeSamples;
        for (const double h : heights(slope)) {
            slopeSamples.push_back(static_cast<int16_t>(std::lround(h * 10.0)));
        }
        testsupport::writeResFile(dir / "slope16.res",
                                  testsupport::int16GridFile(width, height, slopeSamples, 0.1));
        auto truncated = testsupport::doubleGridFile(width, height, heights(slope));
        truncated.fileLength = testsupport::resHeaderSize + width * height * 4;
        testsupport::writeResFile(dir / "truncated.res", truncated);
        auto cut64 = testsupport::doubleGridFile(4, 3, std::vector<double>(12, 1.0));
        cut64.fileLength = testsupport::resHeaderSize + 4 * 3 * 2;
        testsupport::writeResFile(dir / "cut64.res", cut64);
        testsupport::writeResFile(dir / "flat.res",
                                  testsupport::doubleGridFile(width, height, heights(flat)));
        testsupport::writeResFile(dir / "ridge.res",
                                  testsupport::doubleGridFile(width, height, heights(ridge)));
        testsupport::writeResFile(dir / "holes.res", holesFile());
        auto pixelNan = holesFile();
        pixelNan.pixelSizeX = std::numeric_limits<double>::quiet_NaN();
        testsupport::writeResFile(dir / "pixel-nan.res", pixelNan);
        auto pixelZero = holesFile();
        pixelZero.pixelSizeY = 0.0;
        testsupport::writeResFile(dir / "pixel-zero.res", pixelZero);
        auto pixelNegative = holesFile();
        pixelNegative.pixelSizeX = -0.003;
        testsupport::writeResFile(dir / "pixel-negative.res", pixelNegative);
        testsupport::ResFileContent huge;
        huge.numType = testsupport::numTypeInt16;
        huge.width = huge.height = 46340;
        testsupport::writeResFile(dir / "huge.res", huge);
        std::filesystem::resize_file(dir / "huge.res",
                                     testsupport::resHeaderSize + 2 * uint64_t{46340} * 46340);
        writeLevel(dir / "full.res", 2064, 1544);
        writeLevel(dir / "large.res", 1000, 700);
    } catch (const std::exception& error) {
        std::cerr << "write-results: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
