// write_seed_corpus KIND DIR: prepares a fuzzing folder: DIR/seeds with small inputs of one kind,
// and empty corpus/ and artifacts/ folders for what the fuzzer finds. Kinds: "res", one `.res`
// file per header path and size case; "model", results whose grids span the mesh's shapes;
// "bitmap", one bitmap per depth, padding and header case.
#include "tests/fuzz/fuzz_folder.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/res_writer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

std::vector<ResFileContent> resSeeds() {
    std::vector<ResFileContent> contents;
    const std::vector<double> grid{0.5, -1.25, 3.0, 4.5, -6.0, 7.75};
    const std::vector<int16_t> shorts{-32768, -1, 0, 1, 32767, 12};
    for (int32_t algorithm = -1; algorithm <= 11; ++algorithm) {
        auto content = doubleGridFile(3, 2, grid);
        content.algorithm = algorithm;
        content.payload = std::vector<uint8_t>(76, static_cast<uint8_t>(algorithm + 2));
        content.partName = TextField::of("seed part");
        content.timestamp = TextField::of("20240101120000");
        content.dataType = TextField{200, "overlong length"};
        contents.push_back(content);
    }
    for (int32_t version : {0, 2, 3}) {
        auto content = int16GridFile(2, 3, shorts, 0.01);
        content.headerVersion = version;
        if (version == 3) {
            content.version3Floats =
                std::array<float, 13>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
        }
        contents.push_back(content);
    }
    auto shortDoubles = doubleGridFile(3, 2, grid);
    shortDoubles.fileLength = 256 + 12;
    contents.push_back(shortDoubles);
    auto trailing = int16GridFile(2, 3, shorts, 2.0);
    trailing.body.insert(trailing.body.end(), {1, 2, 3, 4, 5});
    contents.push_back(trailing);
    ResFileContent unknownType;
    unknownType.numType = 0;
    contents.push_back(unknownType);
    ResFileContent negative;
    negative.width = -3;
    negative.height = -2;
    negative.body.assign(48, 0x7F);
    contents.push_back(negative);
    ResFileContent huge;
    huge.width = 0x7FFFFFFF;
    huge.height = 0x7FFFFFFF;
    contents.push_back(huge);
    ResFileContent truncatedHeader;
    truncatedHeader.fileLength = 100;
    contents.push_back(truncatedHeader);
    return contents;
}

std::vector<double> wave(int32_t width, int32_t height) {
    std::vector<double> heights;
    for (int32_t row = 0; row < height; ++row) {
        for (int32_t column = 0; column < width; ++column) {
            heights.push_back(std::sin(column * 0.7) * 3.0 + row * 0.25);
        }
    }
    return heights;
}

std::vector<double> ramp(int32_t width, int32_t height, double top) {
    std::vector<double> heights;
    const auto last = static_cast<double>(width * height - 1);
    for (int32_t i = 0; i < width * height; ++i) {
        heights.push_back(top * i / last);
    }
    return heights;
}

// Grids of every shape the mesh treats apart: a single row or column (no cells), one cell, wide,
// tall, flat, and 16-bit samples; heights that are not numbers or beyond a float; and what the
// fuzzer found: a ramp from 0 to 2e37, whose percentages of the range overflowed a float, and
// two whose heights that a float can hold rise by the smallest floats only, whose colour slopes
// overflow (the heat map cannot colour them yet, and the fuzzer leaves them out until it can).
// Inputs the fuzzer found as they were are kept in tests/fuzz/model_findings.
std::vector<ResFileContent> modelSeeds() {
    std::vector<ResFileContent> contents;
    for (const auto& [width, height] : {std::pair{1, 5}, std::pair{5, 1}, std::pair{2, 2},
                                        std::pair{12, 3}, std::pair{3, 9}, std::pair{16, 16}}) {
        contents.push_back(doubleGridFile(width, height, wave(width, height)));
    }
    contents.push_back(doubleGridFile(4, 4, std::vector<double>(16, 2.5)));
    std::vector<int16_t> shorts;
    for (int i = 0; i < 8 * 6; ++i) {
        shorts.push_back(static_cast<int16_t>(i * 997 - 20000));
    }
    contents.push_back(int16GridFile(8, 6, shorts, 0.01));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    contents.push_back(doubleGridFile(3, 3, std::vector<double>{nan, 1, 2, 3, nan, 5, 6, 7, 8}));
    contents.push_back(
        doubleGridFile(3, 3, std::vector<double>{0, 1, infinity, 3, 4, -infinity, 6, 7, 8}));
    contents.push_back(
        doubleGridFile(3, 3, std::vector<double>{0, 1, 1e300, 3, 4, 5, 6, 7, -1e300}));
    contents.push_back(doubleGridFile(4, 4, ramp(4, 4, 2e37)));
    contents.push_back(doubleGridFile(4, 4, ramp(4, 4, 1e-44)));
    contents.push_back(
        doubleGridFile(3, 3, std::vector<double>{0, -3e231, 1.86e-39, 0, 0, 0, 0, 0, 1.86e-39}));
    return contents;
}

std::vector<std::vector<uint8_t>> bitmapSeeds() {
    std::vector<std::vector<uint8_t>> contents;
    for (const uint16_t bits : {8, 24, 32}) {
        for (const int32_t width : {1, 4, 5}) {
            contents.push_back(bmpFileBytes(countingImage(width, 3, bits)));
        }
    }
    BmpImage topDown = countingImage(3, 2, 24);
    topDown.topDown = true;
    contents.push_back(bmpFileBytes(topDown));
    BmpImage notBm = countingImage(4, 2, 24);
    notBm.signature = {'X', 'Y'};
    contents.push_back(bmpFileBytes(notBm));
    auto zeroWidth = bmpFileBytes(countingImage(2, 2, 8));
    setHeaderField(zeroWidth, 18, 0);
    setHeaderField(zeroWidth, 22, 0x7fffffff);
    contents.push_back(zeroWidth);
    auto shortRows = bmpFileBytes(countingImage(5, 3, 24));
    shortRows.resize(shortRows.size() - 2);
    contents.push_back(shortRows);
    return contents;
}

std::size_t writeSeeds(const std::filesystem::path& folder, const std::string& kind) {
    if (kind == "bitmap") {
        const auto contents = bitmapSeeds();
        for (std::size_t i = 0; i < contents.size(); ++i) {
            writeBytes(folder / ("seed-" + std::to_string(i) + ".bmp"), contents[i]);
        }
        return contents.size();
    }
    const auto contents = kind == "model" ? modelSeeds() : resSeeds();
    for (std::size_t i = 0; i < contents.size(); ++i) {
        writeResFile(folder / ("seed-" + std::to_string(i) + ".res"), contents[i]);
    }
    return contents.size();
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> kinds{"res", "model", "bitmap"};
    if (argc != 3 || std::find(kinds.begin(), kinds.end(), argv[1]) == kinds.end()) {
        std::cerr << "usage: " << argv[0] << " res|model|bitmap <fuzzing folder>\n";
        return 2;
    }
    const std::string kind = argv[1];
    return fuzzsupport::seedWriterMain(
        argc - 1, argv + 1,
        [&](const std::filesystem::path& folder) { return writeSeeds(folder, kind); });
}
