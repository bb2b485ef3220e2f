// Roughness figures of grids and profiles, and the raw height readers that feed them. Grids are
// not square, so that a mix-up of rows and columns shows.
#include "data/filter/fft_filter.h"
#include "tests/support/res_writer.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

TEST(RoughnessStatistics, MeanAbsoluteDeviationsOverTheGridItsRowsAndItsColumns) {
    const std::vector<double> square = {1, 2, 3, 4};
    EXPECT_DOUBLE_EQ(FFTFilter::meanAbsDeviation(square, 2, 2), 1.0);

    // Rows {1, 2, 3} and {10, 20, 30}; columns {1, 10}, {2, 20}, {3, 30}; mean 11.
    const std::vector<double> grid = {1, 2, 3, 10, 20, 30};
    EXPECT_DOUBLE_EQ(FFTFilter::meanAbsDeviation(grid, 3, 2), 56.0 / 6.0);
    EXPECT_DOUBLE_EQ(FFTFilter::meanAbsDeviationByRows(grid, 3, 2), (2.0 / 3 + 20.0 / 3) / 2);
    EXPECT_DOUBLE_EQ(FFTFilter::meanAbsDeviationByColumns(grid, 3, 2), (4.5 + 9.0 + 13.5) / 3);

    // Sizes the grid cannot hold give 0 rather than a division by zero or a read past its end.
    for (const auto& [width, height] : {std::pair{0, 2}, std::pair{3, 0}, std::pair{4, 2}}) {
        EXPECT_EQ(FFTFilter::meanAbsDeviation(grid, width, height), 0.0);
        EXPECT_EQ(FFTFilter::meanAbsDeviationByRows(grid, width, height), 0.0);
        EXPECT_EQ(FFTFilter::meanAbsDeviationByColumns(grid, width, height), 0.0);
    }
}

TEST(RoughnessStatistics, ExtremesAndMeanPeakToValley) {
    const std::vector<double> values = {3, -1, 7, 2};
    EXPECT_EQ(FFTFilter::maxValue(values), 7.0);
    EXPECT_EQ(FFTFilter::minValue(values), -1.0);
    EXPECT_EQ(FFTFilter::maxValue({}), 0.0);
    EXPECT_EQ(FFTFilter::minValue({}), 0.0);

    // 25 squares in 10 segments of 2: segment k spans (2k + 1)^2 - (2k)^2 = 4k + 1; the last 5
    // values, whose spans are far larger, are left out.
    std::vector<double> squares;
    for (int i = 0; i < 25; ++i) {
        squares.push_back(i * i);
    }
    EXPECT_DOUBLE_EQ(FFTFilter::meanPeakToValley(squares, 10), 19.0);
    EXPECT_EQ(FFTFilter::meanPeakToValley(squares, 0), 0.0);
    EXPECT_EQ(FFTFilter::meanPeakToValley(squares, -3), 0.0);
    EXPECT_EQ(FFTFilter::meanPeakToValley(values, 10), 0.0); // fewer values than segments
}

// A sine of the period, sampled so that no sample is 0: it crosses zero going down at sample
// period / 2 of each period and going up at sample 0 of the next.
std::vector<double> sine(int samples, int period) {
    std::vector<double> profile;
    for (int i = 0; i < samples; ++i) {
        profile.push_back(std::sin(2.0 * std::numbers::pi * (i + 0.25) / period));
    }
    return profile;
}

TEST(RoughnessStatistics, CrossingSpacingIsThePeriodOfTheProfileElements) {
    const float pixel = 0.5f;
    EXPECT_DOUBLE_EQ(FFTFilter::meanCrossingSpacing(sine(200, 20), pixel), 20 * 0.5);
    // A blip just after each down crossing adds two crossings within the minimum length (2
    // samples) of it: they make no elements of their own.
    std::vector<double> chattering = sine(200, 20);
    for (std::size_t i = 11; i < chattering.size(); i += 20) {
        chattering[i] = 0.05;
    }
    EXPECT_DOUBLE_EQ(FFTFilter::meanCrossingSpacing(chattering, pixel), 20 * 0.5);

    const std::vector<double> noSignChange(100, 0.5);
    EXPECT_EQ(FFTFilter::meanCrossingSpacing(noSignChange, pixel), 0.0);
    // A profile that only touches 0 on its way between signs never crosses.
    std::vector<double> touching;
    for (int i = 0; i < 100; ++i) {
        touching.push_back(std::array{1.0, 0.0, -1.0, 0.0}[i % 4]);
    }
    EXPECT_EQ(FFTFilter::meanCrossingSpacing(touching, pixel), 0.0);
    EXPECT_EQ(FFTFilter::meanCrossingSpacing({}, pixel), 0.0);
}

TEST(RoughnessStatistics, CrossingSpacingByRowsLeavesOutRowsWithoutElements) {
    const int32_t width = 200;
    std::vector<double> grid(3 * width, 0.25); // rows 0 and 2 flat
    std::ranges::copy(sine(width, 40), grid.begin() + width);
    EXPECT_DOUBLE_EQ(FFTFilter::meanCrossingSpacingByRows(grid, 0.01f, width, 3),
                     static_cast<double>(40 * 0.01f));
    const std::vector<double> flat(3 * width, 0.25);
    EXPECT_EQ(FFTFilter::meanCrossingSpacingByRows(flat, 0.01f, width, 3), 0.0);
}

class RawHeights : public testing::Test {
  protected:
    std::filesystem::path write(const char* name, const testsupport::ResFileContent& content) {
        return testsupport::writeResFile(folder.file(name), content);
    }
    testsupport::TempFolder folder;
};

TEST_F(RawHeights, ReadsTheGridIntoADestinationThatHoldsIt) {
    const std::vector<double> heights = {1.5, -2, 3, 4, 5, 6.25};
    const auto path = write("a.res", testsupport::doubleGridFile(3, 2, heights));
    std::vector<double> destination(8, 9.0);
    ASSERT_TRUE(FFTFilter::readRawHeights(path.string(), destination));
    EXPECT_EQ(destination, (std::vector<double>{1.5, -2, 3, 4, 5, 6.25, 9, 9}));
}

TEST_F(RawHeights, RefusesFilesThatDoNotFitOrCannotBeRead) {
    const std::vector<double> heights = {1, 2, 3, 4, 5, 6};
    testsupport::ResFileContent negative = testsupport::doubleGridFile(3, 2, heights);
    negative.height = -2;
    testsupport::ResFileContent shortGrid = testsupport::doubleGridFile(3, 2, heights);
    shortGrid.fileLength = 256 + 5 * 8;
    testsupport::ResFileContent shortHeader = shortGrid;
    shortHeader.fileLength = 100;
    struct Case {
        const char* what;
        std::filesystem::path path;
        std::size_t capacity;
        bool untouched; // a refusal before reading keeps the destination as it was
    };
    const Case cases[] = {
        {"grid larger than the destination",
         write("big.res", testsupport::doubleGridFile(3, 2, heights)), 5, true},
        {"negative size", write("negative.res", negative), 6, true},
        {"file shorter than its header", write("header.res", shortHeader), 6, true},
        {"missing file", folder.file("missing.res"), 6, true},
        {"a folder", folder.path(), 6, true},
        {"file shorter than its grid", write("short.res", shortGrid), 6, false},
    };
    for (const Case& c : cases) {
        std::vector<double> destination(c.capacity, 9.0);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(FFTFilter::readRawHeights(c.path.string(), destination)) << c.what;
        EXPECT_TRUE(testing::internal::GetCapturedStderr().starts_with("File error")) << c.what;
        if (c.untouched) {
            EXPECT_EQ(destination, std::vector<double>(c.capacity, 9.0)) << c.what;
        }
    }
}

TEST_F(RawHeights, HeaderCopyTakesTheFirst256BytesOrNothing) {
    const testsupport::ResFileContent content =
        testsupport::doubleGridFile(2, 1, std::vector<double>{7, 8});
    const auto expected = testsupport::resHeaderBytes(content);
    std::array<uint8_t, FFTFilter::rawHeaderSize> header{};
    ASSERT_TRUE(FFTFilter::readRawHeader(header, write("a.res", content).string()));
    EXPECT_EQ(header, expected);

    testsupport::ResFileContent cut = content;
    cut.fileLength = 255;
    for (const auto& path : {write("cut.res", cut), folder.file("missing.res")}) {
        std::array<uint8_t, FFTFilter::rawHeaderSize> untouched{};
        untouched.fill(0xAB);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(FFTFilter::readRawHeader(untouched, path.string())) << path;
        EXPECT_TRUE(testing::internal::GetCapturedStderr().starts_with("File error")) << path;
        EXPECT_EQ(std::ranges::count(untouched, 0xAB), 256) << path;
    }
}

} // namespace
