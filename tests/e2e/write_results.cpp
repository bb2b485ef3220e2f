// write-results DIR: the small results the end-to-end scripts open. slope.res rises from left to
// right, ramp.res from top to bottom, so the two draw different pictures; truncated.res ends
// inside its grid and must be refused.
#include "tests/support/res_writer.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <vector>

namespace {

constexpr int32_t width = 384;
constexpr int32_t height = 288;

std::vector<double> heights(bool alongRows) {
    std::vector<double> grid;
    for (int32_t row = 0; row < height; ++row) {
        for (int32_t column = 0; column < width; ++column) {
            grid.push_back(alongRows ? 0.1 * column : 0.1 * row);
        }
    }
    return grid;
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
        testsupport::writeResFile(dir / "slope.res",
                                  testsupport::doubleGridFile(width, height, heights(true)));
        testsupport::writeResFile(dir / "ramp.res",
                                  testsupport::doubleGridFile(width, height, heights(false)));
        auto truncated = testsupport::doubleGridFile(width, height, heights(true));
        truncated.fileLength = testsupport::resHeaderSize + width * height * 4;
        testsupport::writeResFile(dir / "truncated.res", truncated);
    } catch (const std::exception& error) {
        std::cerr << "write-results: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
