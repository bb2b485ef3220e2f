// What the profile window says about the line: Pa, Pq and Pt of the samples, the distance
// axis's ticks, and the export's CSV rows read back against the sampler.
#include "view/profile/pin_geometry.h"
#include "view/profile/profile_figures.h"
#include "view/profile/profile_sampler.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace zelvar {
namespace {

// The figures take flat x, y, z triples: x is index / 1000, y the height, z 0. For {1, 2} that
// gives 0, 1, 0, 0.001, 2, 0.
std::vector<float> pointsOf(const std::vector<float>& heights) {
    std::vector<float> points;
    for (std::size_t i = 0; i < heights.size(); ++i) {
        points.insert(points.end(), {static_cast<float>(i) / 1000.0f, heights[i], 0.0f});
    }
    return points;
}

TEST(PrimaryFigures, AboutTheMeanLineOverTheSamplesThatHaveAHeight) {
    // A NaN height marks a sample with no height.
    const float gap = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<float> heights;
        double pa;
        double pq;
        double pt;
    };
    // For the ramp, |deviation| averages 1.0 and the squares average (2.25 + 0.25 + 0.25 + 2.25) /
    // 4 = 1.25, while Pt is 4 - 1 = 3. With gaps, only 1 and 3 count: mean 2, every deviation 1,
    // Pt 2. With no samples or only gaps, every figure must be 0, not NaN.
    const Case cases[] = {
        // Mean 2.5: deviations -1.5, -0.5, 0.5, 1.5.
        {"a ramp", {1, 2, 3, 4}, 1.0, std::sqrt(1.25), 3.0},
        // A square wave of +-2 about 10: every deviation is 2.
        {"a square wave off zero", {8, 12, 8, 12, 8, 12}, 2.0, 2.0, 4.0},
        {"gaps count for nothing", {gap, 1, gap, 3, gap}, 1.0, 1.0, 2.0},
        {"flat", {5, 5, 5}, 0.0, 0.0, 0.0},
        {"no samples", {}, 0.0, 0.0, 0.0},
        {"only gaps", {gap, gap}, 0.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        const PrimaryFigures figures = primaryFigures(pointsOf(c.heights));
        EXPECT_NEAR(figures.pa, c.pa, 1e-12) << c.what;
        EXPECT_NEAR(figures.pq, c.pq, 1e-12) << c.what;
        EXPECT_NEAR(figures.pt, c.pt, 1e-12) << c.what;
    }
}

TEST(PrimaryFigures, TextShowsTheFiguresWithTheGivenDecimalsAndTheUnit) {
    struct Case {
        PrimaryFigures figures;
        int decimals;
        const char* text;
    };
    // decimals sets the digits after the point for all three figures, with rounding: 0.51234 gives
    // 0.512 and 2.7759 gives 2.776, while 0 decimals gives 37 and 43. Two spaces separate the
    // figures.
    const Case cases[] = {
        {{0.51234, 0.6, 2.7759}, 3, "Pa 0.512\xB5m  Pq 0.600\xB5m  Pt 2.776\xB5m"},
        // Nanometre-sized data is not rounded away.
        {{0.0005, 0.0006, 0.002}, 6, "Pa 0.000500\xB5m  Pq 0.000600\xB5m  Pt 0.002000\xB5m"},
        {{37.25, 43.0123, 149.0}, 0, "Pa 37\xB5m  Pq 43\xB5m  Pt 149\xB5m"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(figuresText(c.figures, c.decimals), c.text);
    }
}

TEST(GraphTicks, DistanceTicksSpanTheLineWithTheUnitOnTheLast) {
    struct DistanceCase {
        int32_t count;
        double pixel;
        std::vector<std::string> texts;
    };
    // The line spans count x pixel millimetres. 149 x 0.01 = 1.49 gives steps of 0.2 with one
    // decimal, ending at 1.4. 1543 x 0.01 = 15.43 gives steps of 2. 2000 x 0.5 = 1000 puts the
    // last tick exactly at the length. 3 x 0.001 gives steps of 0.0005 with four decimals. Only
    // the last tick carries "mm", and a count of 0 gives no ticks.
    const DistanceCase distances[] = {
        {149, 0.01, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0", "1.2", "1.4mm"}},
        {1543, 0.01, {"0", "2", "4", "6", "8", "10", "12", "14mm"}},
        {2000, 0.5, {"0", "200", "400", "600", "800", "1000mm"}},
        {3, 0.001, {"0.0000", "0.0005", "0.0010", "0.0015", "0.0020", "0.0025", "0.0030mm"}},
        {0, 0.01, {}},
    };
    for (const DistanceCase& c : distances) {
        std::vector<std::string> texts;
        for (const AxisTick& tick : distanceTicks(c.count, c.pixel)) {
            texts.push_back(tick.text);
        }
        EXPECT_EQ(texts, c.texts) << c.count << " x " << c.pixel;
    }
}

// The export's rows are the sampler's samples: every line read back gives the sample's index
// times the column spacing and its height exactly, a gap an empty height.
TEST(ProfileCsv, RowsAreTheSamplersSamples) {
    // A 7 x 30 grid with a single NaN, at column 2, row 4.
    const GridSize size{7, 30};
    std::vector<double> heights;
    for (int r = 0; r < size.height; ++r) {
        for (int c = 0; c < size.width; ++c) {
            heights.push_back(r == 4 && c == 2 ? std::numeric_limits<double>::quiet_NaN()
                                               : 0.37 * r - 1.1 * c + 1e-3 * r * c);
        }
    }
    // Both pins sit at x = 0.002, column 2, and run from row 0 to row 29, so the line passes the
    // NaN.
    const PinPair pins{{0.002f, 0.0f, pinHeight}, {0.002f, 0.029f, pinHeight}};
    const ProfileSamples samples = sampleProfile({heights.data(), size}, pins, {});
    ASSERT_EQ(samples.count, 29);
    // The column spacing in millimetres, so row i must read i x 0.0125.
    const double pixel = 0.0125;
    std::istringstream csv(profileCsv(samples.points, pixel));
    std::string line;
    // The header is read and checked before the loop, which expects only data rows.
    std::getline(csv, line);
    EXPECT_EQ(line, "distance (mm),height (\xC2\xB5m)");
    int rows = 0;
    while (std::getline(csv, line)) {
        const std::size_t comma = line.find(',');
        ASSERT_NE(comma, std::string::npos) << line;
        double distance = 0.0;
        // Only the text before the comma is parsed; the 1e-9 tolerance allows for rounding in the
        // printed distance.
        std::from_chars(line.data(), line.data() + comma, distance);
        EXPECT_NEAR(distance, rows * pixel, 1e-9) << line;
        const float sample = samples.points[static_cast<std::size_t>(rows) * 3 + 1];
        if (std::isfinite(sample)) {
            float height = 0.0f;
            std::from_chars(line.data() + comma + 1, line.data() + line.size(), height);
            // The height is compared exactly, so the CSV must print enough digits for the float to
            // read back unchanged.
            EXPECT_EQ(height, sample) << line;
        } else {
            // A gap leaves the height field empty: the comma ends the line.
            EXPECT_EQ(comma + 1, line.size()) << "a gap has no height: " << line;
        }
        ++rows;
    }
    EXPECT_EQ(rows, samples.count);
    // Empty points give the header line and its newline alone.
    EXPECT_EQ(profileCsv({}, pixel), "distance (mm),height (\xC2\xB5m)\n");
}

} // namespace
} // namespace zelvar
