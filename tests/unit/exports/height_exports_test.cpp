// The export formats byte by byte where the readers of other tools are strict (the Gwyddion
// header and its padding, the NumPy header's alignment, missing heights in each format), the
// choice of the format by the name, the export's refusals, and its writing a piece at a time:
// in bounded memory, stopped by a full disk or its watch with the old file kept. The read-back
// of whole exports by a reader of their own runs in the end-to-end test of --export.
#include "data/exports/height_export.h"
#include "tests/support/address_space_limit.h"
#include "tests/support/full_disk.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using zelvar::HeightFormat;
using zelvar::HeightGrid;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// 3 columns of 0.5 mm, 2 rows of 0.25 mm; the second row holds the three kinds of missing
// height: not a number, infinite, beyond the float range.
const std::vector<double> heights = {1.0, -2.5, 1e-3, nan, inf, 1e300};

HeightGrid grid(std::string title = "a.res") {
    return {heights, 3, 2, 0.5, 0.25, std::move(title)};
}

template <typename Value> Value littleEndianAt(const std::string& bytes, std::size_t offset) {
    std::array<unsigned char, sizeof(Value)> raw{};
    std::memcpy(raw.data(), bytes.data() + offset, sizeof(Value));
    if constexpr (std::endian::native == std::endian::big) {
        std::ranges::reverse(raw);
    }
    return std::bit_cast<Value>(raw);
}

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The bytes of an export, its pieces put together.
std::string bytesOf(const HeightGrid& grid, HeightFormat format) {
    std::string bytes;
    const std::error_code error =
        zelvar::writeHeights(grid, format, [&](std::string_view piece, std::size_t) {
            bytes += piece;
            return std::error_code{};
        });
    EXPECT_FALSE(error) << error.message();
    return bytes;
}

TEST(HeightExports, GsfHeaderIsPaddedWithOneToFourNulsBeforeMetresAsFloats) {
    const std::string fixed = "Gwyddion Simple Field 1.0\nXRes = 3\nYRes = 2\nXReal = 0.0015\n"
                              "YReal = 0.0005\nXYUnits = m\nZUnits = m\n";
    // Titles of each length modulo 4, a title that is only a control character (left out with
    // its line), and one whose control characters would break the header's lines.
    const std::vector<std::pair<std::string, std::string>> titles = {
        {"", ""},
        {"\n", ""},
        {"a", "Title = a\n"},
        {"ab", "Title = ab\n"},
        {"abc", "Title = abc\n"},
        {"abcd", "Title = abcd\n"},
        {"x\ny\r.res\t", "Title = xy.res\n"},
    };
    for (const auto& [title, line] : titles) {
        SCOPED_TRACE(title);
        const std::string bytes = bytesOf(grid(title), HeightFormat::gsf);
        const std::string header = fixed + line;
        ASSERT_EQ(bytes.compare(0, header.size(), header), 0) << bytes.substr(0, header.size());
        const std::size_t data = bytes.size() - heights.size() * sizeof(float);
        EXPECT_EQ(data % 4, 0u);
        ASSERT_GE(data, header.size() + 1);
        EXPECT_LE(data, header.size() + 4);
        EXPECT_EQ(bytes.substr(header.size(), data - header.size()),
                  std::string(data - header.size(), '\0'));
        // The second row, the top of the top view, comes first: all of it missing.
        for (std::size_t i = 0; i < heights.size(); ++i) {
            const auto metres = littleEndianAt<float>(bytes, data + i * sizeof(float));
            if (i < 3) {
                EXPECT_TRUE(std::isnan(metres)) << i;
            } else {
                EXPECT_EQ(metres, static_cast<float>(heights[i - 3] * 1e-6)) << i;
            }
        }
    }
}

TEST(HeightExports, CsvListsEveryPointRowByRowWithEmptyFieldsForMissingHeights) {
    EXPECT_EQ(bytesOf(grid(), HeightFormat::csv), "x (mm),y (mm),height (\xC2\xB5m)\n"
                                                  "0.000000,0.000000,1\n"
                                                  "0.500000,0.000000,-2.5\n"
                                                  "1.000000,0.000000,0.001\n"
                                                  "0.000000,0.250000,\n"
                                                  "0.500000,0.250000,\n"
                                                  "1.000000,0.250000,\n");
}

TEST(HeightExports, NpyHeaderNamesTheShapeAndStartsTheDataAtAMultipleOf64) {
    const std::string bytes = bytesOf(grid(), HeightFormat::npy);
    ASSERT_EQ(bytes.compare(0, 8, std::string("\x93NUMPY\x01\x00", 8)), 0);
    const auto headerLength = littleEndianAt<uint16_t>(bytes, 8);
    const std::size_t data = 10 + headerLength;
    EXPECT_EQ(data % 64, 0u);
    const std::string header = bytes.substr(10, headerLength);
    EXPECT_EQ(header.substr(0, header.find_last_not_of(" \n") + 1),
              "{'descr': '<f8', 'fortran_order': False, 'shape': (2, 3), }");
    EXPECT_EQ(header.back(), '\n');
    ASSERT_EQ(bytes.size(), data + heights.size() * sizeof(double));
    for (std::size_t i = 0; i < heights.size(); ++i) {
        const auto height = littleEndianAt<double>(bytes, data + i * sizeof(double));
        if (i < 3) {
            EXPECT_EQ(height, heights[i]) << i;
        } else {
            EXPECT_TRUE(std::isnan(height)) << i;
        }
    }
}

TEST(HeightExports, TheNamesExtensionChoosesTheFormatInAnyLetterCase) {
    const std::vector<std::pair<const char*, std::optional<HeightFormat>>> cases = {
        {"a.gsf", HeightFormat::gsf}, {"/x/A.GSF", HeightFormat::gsf}, {"b.csv", HeightFormat::csv},
        {"b.Csv", HeightFormat::csv}, {"c.npy", HeightFormat::npy},    {".npy", HeightFormat::npy},
        {"c.npy.txt", std::nullopt},  {"cnpy", std::nullopt},          {"c.npz", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [name, format] : cases) {
        EXPECT_EQ(zelvar::heightFormatOf(name), format) << name;
    }
}

TEST(HeightExports, WritesTheFormatOfTheNameOrSaysWhyNotAndLeavesTheFile) {
    const testsupport::TempFolder folder;
    const std::string npy = folder.file("h.NPY").string();
    std::ofstream(npy) << "old";
    EXPECT_EQ(zelvar::exportHeights(grid(), npy), "");
    EXPECT_EQ(fileText(npy), bytesOf(grid(), HeightFormat::npy));

    const std::string gsf = folder.file("h.gsf").string();
    std::ofstream(gsf) << "old";
    struct Refused {
        HeightGrid grid;
        std::string destination;
        std::string reason;
    };
    std::filesystem::create_directory(folder.file("folder.csv"));
    // Links planted where the export goes, to a file and to none: neither is followed.
    std::filesystem::create_symlink(gsf, folder.file("link.csv"));
    std::filesystem::create_symlink(folder.file("absent.npy"), folder.file("dangling.npy"));
    const auto sized = [](double x, double y) { return HeightGrid{heights, 3, 2, x, y, "s"}; };
    const std::vector<Refused> refused = {
        {grid(), folder.file("h.txt").string(), zelvar::unknownHeightFormatText},
        {grid(), folder.file("folder.csv").string(), "Is a directory"},
        {grid(), folder.file("link.csv").string(), "Is a symbolic link"},
        {grid(), folder.file("dangling.npy").string(), "Is a symbolic link"},
        {{{}, 0, 0, 0.5, 0.5, "empty"}, gsf, "no heights to export"},
        // The grid claims more points than it holds.
        {{heights, 3, 3, 0.5, 0.5, "short"}, gsf, "no heights to export"},
        {{heights, -3, -2, 0.5, 0.5, "negative"}, gsf, "no heights to export"},
        // Pixel sizes that give no extent, or none that is a number.
        {sized(nan, 0.25), gsf, "impossible pixel size along x: nan mm"},
        {sized(0.0, 0.25), gsf, "impossible pixel size along x: 0 mm"},
        {sized(-0.003, 0.25), gsf, "impossible pixel size along x: -0.003 mm"},
        {sized(inf, 0.25), gsf, "impossible pixel size along x: inf mm"},
        {sized(1e308, 0.25), gsf, "impossible pixel size along x: 1e+308 mm"},
        {sized(0.5, -0.0), gsf, "impossible pixel size along y: -0 mm"},
        {sized(0.5, -inf), gsf, "impossible pixel size along y: -inf mm"},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.destination + " " + r.grid.title);
        EXPECT_EQ(zelvar::exportHeights(r.grid, r.destination), r.reason);
    }
    EXPECT_EQ(fileText(gsf), "old");
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("link.csv")));
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"dangling.npy", "folder.csv", "h.NPY",
                                                        "h.gsf", "link.csv"}));
}

// A grid of several pieces, of heights that repeat every 1024 points.
struct LargeGrid {
    std::vector<double> heights;
    HeightGrid grid;
    LargeGrid(int32_t width, int32_t height) : heights(std::size_t(width) * height) {
        for (std::size_t i = 0; i < heights.size(); ++i) {
            heights[i] = static_cast<double>(i % 1024) * 0.25;
        }
        grid = {heights, width, height, 0.5, 0.25, "large.res"};
    }
};

// A full disk part of the way, or a watch that stops the export after its first piece, leave
// the file that was there as it was and nothing beside it. The watch is told the points written
// after each piece, in order, ending with all of them.
TEST(HeightExports, AFullDiskOrTheWatchStopsTheExportAndKeepsTheFile) {
    const LargeGrid large(1000, 500);
    const std::size_t points = large.heights.size();
    const testsupport::TempFolder folder;
    zelvar::WriteCalls full = zelvar::systemWriteCalls();
    full.write = testsupport::writeUntilFull;
    for (const char* name : {"h.gsf", "h.csv", "h.npy"}) {
        SCOPED_TRACE(name);
        const std::string destination = folder.file(name).string();
        std::ofstream(destination) << "old";
        testsupport::writeRoom = zelvar::exportPieceBytes + zelvar::exportPieceBytes / 2;
        EXPECT_EQ(zelvar::exportHeights(large.grid, destination, {}, full),
                  "No space left on device");
        std::vector<std::size_t> told;
        const auto stopAfterFirst = [&](std::size_t written) {
            told.push_back(written);
            return told.size() < 2;
        };
        EXPECT_EQ(zelvar::exportHeights(large.grid, destination, stopAfterFirst),
                  "Operation canceled");
        EXPECT_EQ(told.size(), 2u);
        EXPECT_EQ(fileText(destination), "old");

        told.clear();
        const auto tell = [&](std::size_t written) {
            told.push_back(written);
            return true;
        };
        EXPECT_EQ(zelvar::exportHeights(large.grid, destination, tell), "");
        EXPECT_GE(told.size(), 2u);
        EXPECT_TRUE(std::ranges::is_sorted(told));
        EXPECT_EQ(told.back(), points);
        std::filesystem::remove(destination);
    }
    EXPECT_EQ(folder.names(), std::vector<std::string>{});
}

// The last `count` bytes of a file, and how many line breaks it holds, read a block at a time.
std::string fileTail(const std::filesystem::path& path, std::size_t count) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(-static_cast<std::streamoff>(count), std::ios::end);
    std::string tail(count, '\0');
    in.read(tail.data(), static_cast<std::streamsize>(count));
    return tail;
}

std::size_t lineBreaks(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> block(std::size_t{1} << 20);
    std::size_t breaks = 0;
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
        breaks +=
            static_cast<std::size_t>(std::count(block.begin(), block.begin() + in.gcount(), '\n'));
    }
    return breaks;
}

// An export takes a few pieces' memory besides the grid, whatever the grid's size: with room
// for fewer bytes than any of its files holds, each format of the grid is written whole.
TEST(HeightExports, AnyGridIsWrittenInTheMemoryOfAFewPieces) {
    const LargeGrid large(2000, 1000);
    const std::size_t points = large.heights.size();
    const testsupport::TempFolder folder;
    const std::vector<std::string> names = {"big.gsf", "big.npy", "big.csv"};
    const std::size_t room = 6 * zelvar::exportPieceBytes;
    ASSERT_LT(room, points * sizeof(float));
    std::vector<std::string> reasons;
    {
        const testsupport::AddressSpaceLimit limit(static_cast<int64_t>(room));
        for (const std::string& name : names) {
            reasons.push_back(zelvar::exportHeights(large.grid, folder.file(name).string()));
        }
    }
    EXPECT_EQ(reasons, std::vector<std::string>(names.size(), ""));
    const double last = large.heights.back();
    // The .gsf ends with row 0.
    const std::string gsf = fileTail(folder.file("big.gsf"), sizeof(float));
    EXPECT_EQ(littleEndianAt<float>(gsf, 0),
              static_cast<float>(large.heights[large.grid.width - 1] * 1e-6));
    EXPECT_EQ(std::filesystem::file_size(folder.file("big.npy")), 128 + points * sizeof(double));
    EXPECT_EQ(littleEndianAt<double>(fileTail(folder.file("big.npy"), sizeof(double)), 0), last);
    EXPECT_EQ(lineBreaks(folder.file("big.csv")), points + 1);
    EXPECT_EQ(fileTail(folder.file("big.csv"), 29), "\n999.500000,249.750000,31.75\n");
}

} // namespace
