// Prepares a fuzzing folder: seeds/ with one small `.res` file per header path and size case, and
// empty corpus/ and artifacts/ folders for what the fuzzer finds.
#include "tests/support/res_writer.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

std::vector<ResFileSpec> seeds() {
    std::vector<ResFileSpec> specs;
    const std::vector<double> grid{0.5, -1.25, 3.0, 4.5, -6.0, 7.75};
    const std::vector<int16_t> shorts{-32768, -1, 0, 1, 32767, 12};
    for (int32_t algorithm = -1; algorithm <= 11; ++algorithm) {
        auto spec = doubleGridSpec(3, 2, grid);
        spec.algorithm = algorithm;
        spec.payload = std::vector<uint8_t>(76, static_cast<uint8_t>(algorithm + 2));
        spec.partName = TextField::of("seed part");
        spec.timestamp = TextField::of("20240101120000");
        spec.dataType = TextField{200, "overlong length"};
        specs.push_back(spec);
    }
    for (int32_t version : {0, 2, 3}) {
        auto spec = int16GridSpec(2, 3, shorts, 0.01);
        spec.headerVersion = version;
        if (version == 3) {
            spec.version3Floats = std::array<float, 13>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
        }
        specs.push_back(spec);
    }
    auto shortDoubles = doubleGridSpec(3, 2, grid);
    shortDoubles.fileLength = 256 + 12;
    specs.push_back(shortDoubles);
    auto trailing = int16GridSpec(2, 3, shorts, 2.0);
    trailing.body.insert(trailing.body.end(), {1, 2, 3, 4, 5});
    specs.push_back(trailing);
    ResFileSpec unknownType;
    unknownType.numType = 0;
    specs.push_back(unknownType);
    ResFileSpec negative;
    negative.width = -3;
    negative.height = -2;
    negative.body.assign(48, 0x7F);
    specs.push_back(negative);
    ResFileSpec huge;
    huge.width = 0x7FFFFFFF;
    huge.height = 0x7FFFFFFF;
    specs.push_back(huge);
    ResFileSpec truncatedHeader;
    truncatedHeader.fileLength = 100;
    specs.push_back(truncatedHeader);
    return specs;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <fuzzing folder>\n";
        return 2;
    }
    const std::filesystem::path root = argv[1];
    for (const char* name : {"seeds", "corpus", "artifacts"}) {
        std::filesystem::remove_all(root / name);
        std::filesystem::create_directories(root / name);
    }
    const auto folder = root / "seeds";
    const auto specs = seeds();
    for (std::size_t i = 0; i < specs.size(); ++i) {
        writeResFile(folder / ("seed-" + std::to_string(i) + ".res"), specs[i]);
    }
    std::cout << "wrote " << specs.size() << " seeds to " << folder << '\n';
    return 0;
}
