// Prepares a fuzzing folder: seeds/ with one small `.res` file per header path and size case, and
// empty corpus/ and artifacts/ folders for what the fuzzer finds.
#include "tests/fuzz/fuzz_folder.h"
#include "tests/support/res_writer.h"

#include <filesystem>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

std::vector<ResFileContent> seeds() {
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

} // namespace

int main(int argc, char** argv) {
    return fuzzsupport::seedWriterMain(argc, argv, [](const std::filesystem::path& folder) {
        const auto contents = seeds();
        for (std::size_t i = 0; i < contents.size(); ++i) {
            writeResFile(folder / ("seed-" + std::to_string(i) + ".res"), contents[i]);
        }
        return contents.size();
    });
}
