// The export formats byte by byte where the readers of other tools are strict (the Gwyddion
// header and its padding, the NumPy header's alignment, missing heights in each format), the
// choice of the format by the name, and the export's refusals. The read-back of whole exports by
// a reader of their own runs in the end-to-end test of --export.
#include "data/exports/height_export.h"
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

// NaN and infinity serve as two of the missing heights in the grid below.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// 3 columns of 0.5 mm, 2 rows of 0.25 mm; the second row holds the three kinds of missing
// height: not a number, infinite, beyond the float range.
const std::vector<double> heights = {1.0, -2.5, 1e-3, nan, inf, 1e300};

// Passed in order: the heights, 3 columns, 2 rows, 0.5 and 0.25 mm spacing, and the title.
HeightGrid grid(std::string title = "a.res") {
    return {heights, 3, 2, 0.5, 0.25, std::move(title)};
}

// Reads a little-endian value at any offset: memcpy avoids any alignment need, the bytes are
// reversed only on big-endian hosts, and bit_cast rebuilds the value.
template <typename Value> Value littleEndianAt(const std::string& bytes, std::size_t offset) {
    std::array<unsigned char, sizeof(Value)> raw{};
    std::memcpy(raw.data(), bytes.data() + offset, sizeof(Value));
    if constexpr (std::endian::native == std::endian::big) {
        std::ranges::reverse(raw);
    }
    return std::bit_cast<Value>(raw);
}

// Reads the whole file as raw bytes; binary mode keeps every byte as it is.
std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// XReal is 3 × 0.5 mm = 0.0015 m and YReal is 2 × 0.25 mm = 0.0005 m. The fixed header is 97
// bytes, and the title lines of 0, 10, 11, 12 and 13 bytes end it at 97, 107, 108, 109 and 110.
// The data then starts at 100, 108, 112, 112 and 112, so there are one to four NULs, never none,
// even when the header already ends on a multiple of 4.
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
        const std::string bytes = zelvar::gsfBytes(grid(title));
        const std::string header = fixed + line;
        ASSERT_EQ(bytes.compare(0, header.size(), header), 0) << bytes.substr(0, header.size());
        // The data offset is found from the end, as the floats fill the rest of the file.
        const std::size_t data = bytes.size() - heights.size() * sizeof(float);
        EXPECT_EQ(data % 4, 0u);
        ASSERT_GE(data, header.size() + 1);
        EXPECT_LE(data, header.size() + 4);
        // Every byte from the header's end up to the data is NUL.
        EXPECT_EQ(bytes.find_first_not_of('\0', header.size()), data);
        for (std::size_t i = 0; i < heights.size(); ++i) {
            const auto metres = littleEndianAt<float>(bytes, data + i * sizeof(float));
            // Finite heights are scaled by 1e-6 into metres and narrowed to float; NaN, infinity
            // and 1e300, which is beyond the float range, all come out as NaN.
            if (i < 3) {
                EXPECT_EQ(metres, static_cast<float>(heights[i] * 1e-6)) << i;
            } else {
                EXPECT_TRUE(std::isnan(metres)) << i;
            }
        }
    }
}

// x and y are the column and row times the spacing, with six decimals; heights are in their
// shortest form. The rows go out one after another, and a missing height leaves an empty third
// field.
TEST(HeightExports, CsvListsEveryPointRowByRowWithEmptyFieldsForMissingHeights) {
    EXPECT_EQ(zelvar::csvText(grid()), "x (mm),y (mm),height (\xC2\xB5m)\n"
                                       "0.000000,0.000000,1\n"
                                       "0.500000,0.000000,-2.5\n"
                                       "1.000000,0.000000,0.001\n"
                                       "0.000000,0.250000,\n"
                                       "0.500000,0.250000,\n"
                                       "1.000000,0.250000,\n");
}

TEST(HeightExports, NpyHeaderNamesTheShapeAndStartsTheDataAtAMultipleOf64) {
    const std::string bytes = zelvar::npyBytes(grid());
    ASSERT_EQ(bytes.compare(0, 8, std::string("\x93NUMPY\x01\x00", 8)), 0);
    // The header length is 2 bytes little-endian at offset 8, and the data starts after the
    // 10-byte prefix plus that header.
    const auto headerLength = littleEndianAt<uint16_t>(bytes, 8);
    const std::size_t data = 10 + headerLength;
    EXPECT_EQ(data % 64, 0u);
    const std::string header = bytes.substr(10, headerLength);
    // The padding spaces and newline are stripped before comparing; the shape lists rows first,
    // (2, 3), and '<f8' means little-endian doubles.
    EXPECT_EQ(header.substr(0, header.find_last_not_of(" \n") + 1),
              "{'descr': '<f8', 'fortran_order': False, 'shape': (2, 3), }");
    EXPECT_EQ(header.back(), '\n');
    ASSERT_EQ(bytes.size(), data + heights.size() * sizeof(double));
    for (std::size_t i = 0; i < heights.size(); ++i) {
        const auto height = littleEndianAt<double>(bytes, data + i * sizeof(double));
        // Doubles keep the finite heights exactly; 1e300 fits a double but is still written as
        // NaN, like the other missing heights.
        if (i < 3) {
            EXPECT_EQ(height, heights[i]) << i;
        } else {
            EXPECT_TRUE(std::isnan(height)) << i;
        }
    }
}

// Only the last extension counts, in any letter case; a bare ".npy" counts as npy, while no
// extension or an unknown one gives nullopt.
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

// Success returns an empty text, and the old file contents are replaced by the full export.
TEST(HeightExports, WritesTheFormatOfTheNameOrSaysWhyNotAndLeavesTheFile) {
    const testsupport::TempFolder folder;
    const std::string npy = folder.file("h.NPY").string();
    std::ofstream(npy) << "old";
    EXPECT_EQ(zelvar::exportHeights(grid(), npy), "");
    EXPECT_EQ(fileText(npy), zelvar::npyBytes(grid()));

    const std::string gsf = folder.file("h.gsf").string();
    std::ofstream(gsf) << "old";
    struct Refused {
        HeightGrid grid;
        std::string destination;
        std::string reason;
    };
    // A directory with a known extension, so its refusal comes from the writing itself.
    std::filesystem::create_directory(folder.file("folder.csv"));
    const std::vector<Refused> refused = {
        {grid(), folder.file("h.txt").string(), zelvar::unknownHeightFormatText},
        {grid(), folder.file("folder.csv").string(), "Is a directory"},
        {{{}, 0, 0, 0.5, 0.5, "empty"}, gsf, "no heights to export"},
        // The grid claims more points than it holds.
        {{heights, 3, 3, 0.5, 0.5, "short"}, gsf, "no heights to export"},
        {{heights, -3, -2, 0.5, 0.5, "negative"}, gsf, "no heights to export"},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.destination + " " + r.grid.title);
        EXPECT_EQ(zelvar::exportHeights(r.grid, r.destination), r.reason);
    }
    // The existing file still holds "old", and the folder gained none of the refused destinations,
    // so a refusal touches no file.
    EXPECT_EQ(fileText(gsf), "old");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"folder.csv", "h.NPY", "h.gsf"}));
}

} // namespace
