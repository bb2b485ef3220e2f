#include "view/profile/pin_geometry.h"
#include "view/profile/profile_figures.h"
#include "view/profile/profile_graph.h"
#include "view/profile/profile_sampler.h"
#include "view/profile/profile_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace zelvar {
namespace {

// A small grid filled from a function of (column, row).
struct Grid {
    Grid(int32_t width, int32_t height, const std::function<double(int, int)>& heightOf)
        : size{width, height} {
        for (int r = 0; r < height; ++r) {
            for (int c = 0; c < width; ++c) {
                heights.push_back(heightOf(c, r));
            }
        }
    }
    HeightGrid view() const { return {heights.data(), size}; }
    double at(int c, int r) const { return heights[static_cast<size_t>(r * size.width + c)]; }

    GridSize size;
    std::vector<double> heights;
};

glm::vec3 pinAt(float column, float row) {
    return {column / 1000.0f, row / 1000.0f, pinHeight};
}

float sampleAt(const ProfileSamples& p, int i) {
    return p.points[static_cast<size_t>(i) * 3 + 1];
}

// Heights a little uneven, so that a wrong neighbour shows.
double bumpy(int c, int r) {
    return 3.0 * c - 2.0 * r + ((c * 7 + r * 3) % 5) * 0.25;
}

TEST(ProfileSampler, StartPinsRunDownTheFirstColumn) {
    const Grid grid(6, 40, bumpy);
    const ProfileSamples profile = sampleProfile(grid.view(), startPins(grid.size), {});
    ASSERT_EQ(profile.count, 39);
    ASSERT_EQ(profile.points.size(), 39u * 3);
    for (int i = 0; i < profile.count; ++i) {
        EXPECT_FLOAT_EQ(profile.points[static_cast<size_t>(i) * 3], i / 1000.0f);
        EXPECT_FLOAT_EQ(sampleAt(profile, i), static_cast<float>(grid.at(0, i))) << i;
        EXPECT_EQ(profile.points[static_cast<size_t>(i) * 3 + 2], 0.0f);
    }
    EXPECT_FLOAT_EQ(profile.localMax, static_cast<float>(grid.at(0, 0)));
}

TEST(ProfileSampler, DiagonalGivesItsLengthInSamplesAndMillimetres) {
    const Grid grid(120, 120, bumpy);
    const ProfileSamples profile =
        sampleProfile(grid.view(), {pinAt(0, 0), {0.1f, 0.1f, pinHeight}}, {});
    EXPECT_EQ(profile.count, 141);
    EXPECT_NEAR(profile.distance, std::sqrt(0.02f), 1e-6f);
    EXPECT_EQ(distanceText(profile.count, 0.01), "Distance: 1.41mm");
}

// A surface that is a plane reads exactly its plane along any line, whichever way the line runs:
// each sample is interpolated between the grid points the line passes.
TEST(ProfileSampler, LinesInEveryDirectionReadThePlaneWithinTheirNeighbours) {
    const auto plane = [](double c, double r) { return 5.0 + 0.75 * c - 1.5 * r; };
    const Grid ramp(30, 30, [&](int c, int r) { return plane(c, r); });
    const std::vector<std::pair<glm::vec2, glm::vec2>> lines = {
        {{25.3f, 4.6f}, {2.7f, 4.6f}},   // leftward
        {{6.2f, 27.9f}, {6.2f, 1.4f}},   // upward (towards row 0)
        {{24.5f, 26.1f}, {1.2f, 3.3f}},  // both
        {{1.2f, 26.1f}, {24.5f, 3.3f}},  // right and up
        {{3.25f, 1.75f}, {22.5f, 28.0f}} // forward
    };
    for (const auto& [from, to] : lines) {
        SCOPED_TRACE(std::to_string(from.x) + "," + std::to_string(from.y) + " to " +
                     std::to_string(to.x) + "," + std::to_string(to.y));
        const PinPair pins{pinAt(from.x, from.y), pinAt(to.x, to.y)};
        const ProfileSamples forward = sampleProfile(ramp.view(), pins, {});
        ASSERT_GT(forward.count, 10);
        for (int i = 0; i < forward.count; ++i) {
            const glm::dvec2 at =
                glm::dvec2{from} + glm::dvec2{to - from} * (double(i) / forward.count);
            const auto c0 = static_cast<int>(std::floor(at.x));
            const auto r0 = static_cast<int>(std::floor(at.y));
            const double corners[4] = {ramp.at(c0, r0), ramp.at(c0 + 1, r0), ramp.at(c0, r0 + 1),
                                       ramp.at(c0 + 1, r0 + 1)};
            const float value = sampleAt(forward, i);
            EXPECT_GE(value, *std::min_element(corners, corners + 4) - 1e-3) << i;
            EXPECT_LE(value, *std::max_element(corners, corners + 4) + 1e-3) << i;
            EXPECT_NEAR(value, plane(at.x, at.y), 1e-3) << i;
        }
        // Drawn backwards the line reads the same heights in reverse: the backward sample j lies
        // where the forward sample count - j does.
        const ProfileSamples backward = sampleProfile(ramp.view(), {pins.blue, pins.red}, {});
        ASSERT_EQ(backward.count, forward.count);
        for (int j = 1; j < backward.count; ++j) {
            EXPECT_NEAR(sampleAt(backward, j), sampleAt(forward, forward.count - j), 1e-3) << j;
        }
    }
}

TEST(ProfileSampler, ClampingLimitsSamplesAndExtremesToTheRange) {
    // A spike of 5 in the middle of the first column.
    const Grid grid(4, 21, [](int, int r) { return r == 10 ? 5.0 : r == 3 ? -4.0 : 0.5; });
    const PinPair pins = startPins(grid.size);
    const ProfileSamples clamped = sampleProfile(grid.view(), pins, {true, -1.0f, 1.0f});
    EXPECT_EQ(sampleAt(clamped, 10), 1.0f);
    EXPECT_EQ(sampleAt(clamped, 3), -1.0f);
    EXPECT_EQ(clamped.localMax, 1.0f);
    EXPECT_EQ(clamped.localMin, -1.0f);
    const ProfileSamples raw = sampleProfile(grid.view(), pins, {false, -1.0f, 1.0f});
    EXPECT_EQ(raw.localMax, 5.0f);
    EXPECT_EQ(raw.localMin, -4.0f);
}

TEST(ProfileSampler, PinsOffASmallerGridReadOnlyInsideIt) {
    // Pins placed on a 500 x 400 grid, then a 12 x 9 grid is opened: the pins are taken at their
    // nearest places on it, the far corner (11, 8).
    const Grid small(12, 9, bumpy);
    const PinPair stale{pinAt(0, 0), pinAt(499, 399)};
    const ProfileSamples profile = sampleProfile(small.view(), stale, {});
    EXPECT_EQ(profile.count, static_cast<int32_t>(std::lround(std::hypot(11.0, 8.0))));
    EXPECT_NEAR(profile.distance, std::hypot(0.011f, 0.008f), 1e-6f);
    EXPECT_FLOAT_EQ(sampleAt(profile, 0), static_cast<float>(small.at(0, 0)));
    // Any pins at all, on an empty grid too.
    for (const PinPair pins :
         {PinPair{pinAt(-50, -50), pinAt(9000, -3)}, PinPair{pinAt(9000, 9000), pinAt(-1, 9000)}}) {
        const ProfileSamples p = sampleProfile(small.view(), pins, {});
        EXPECT_EQ(p.points.size(), static_cast<size_t>(p.count) * 3);
        EXPECT_EQ(sampleProfile(HeightGrid{}, pins, {}).count, 0);
    }
}

TEST(ProfileSampler, PinsCloserThanHalfAStepGiveNoSamplesButDefinedExtremes) {
    const Grid grid(10, 10, bumpy);
    const ProfileSamples profile = sampleProfile(grid.view(), {pinAt(4, 6), pinAt(4.3f, 6.2f)}, {});
    EXPECT_EQ(profile.count, 0);
    EXPECT_TRUE(profile.points.empty());
    EXPECT_EQ(distanceText(profile.count, 0.01), "Distance: 0.00mm");
    EXPECT_FLOAT_EQ(profile.localMin, static_cast<float>(grid.at(4, 6)));
    EXPECT_FLOAT_EQ(profile.localMax, static_cast<float>(grid.at(4, 6)));
}

// Grid points without a drawable height (NaN, beyond the float range) leave gaps in the curve
// and take no part in their neighbours' samples or in the extremes.
TEST(ProfileSampler, PointsWithoutAHeightLeaveGapsOnly) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<double(int, int)> heightOf;
        PinPair pins;
        std::vector<int> gaps; // samples without a height
        float localMin;
        float localMax;
        std::vector<SampleRun> runs;
    };
    const std::vector<Case> cases = {
        {"beside the line",
         [&](int c, int r) { return c == 1 && r == 4 ? nan : r + 0.5; },
         {pinAt(0, 0), pinAt(0, 9)},
         {},
         0.5f,
         8.5f,
         {{0, 9}}},
        {"on the line",
         [&](int c, int r) { return c == 0 && r == 4 ? 1e300 : r + 0.5; },
         {pinAt(0, 0), pinAt(0, 9)},
         {4},
         0.5f,
         8.5f,
         {{0, 4}, {5, 4}}},
        {"between samples, shared with the valid neighbour",
         [&](int c, int) { return c == 3 ? nan : 2.0; },
         {pinAt(2.5f, 5), pinAt(2.5f, 8)},
         {},
         2.0f,
         2.0f,
         {{0, 3}}},
        {"everywhere",
         [&](int, int) { return nan; },
         {pinAt(0, 0), pinAt(0, 9)},
         {0, 1, 2, 3, 4, 5, 6, 7, 8},
         0.0f,
         0.0f,
         {}},
        {"under a lone pin",
         [&](int c, int r) { return c == 3 && r == 3 ? nan : 1.0; },
         {pinAt(3, 3), pinAt(3.2f, 3)},
         {},
         0.0f,
         0.0f,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Grid grid(6, 10, c.heightOf);
        const ProfileSamples profile = sampleProfile(grid.view(), c.pins, {});
        for (int i = 0; i < profile.count; ++i) {
            const bool gap = std::find(c.gaps.begin(), c.gaps.end(), i) != c.gaps.end();
            EXPECT_EQ(std::isfinite(sampleAt(profile, i)), !gap) << i;
        }
        EXPECT_EQ(profile.localMin, c.localMin);
        EXPECT_EQ(profile.localMax, c.localMax);
        if (profile.count > 1) {
            const std::vector<SampleRun> runs = drawableRuns(profile.points);
            ASSERT_EQ(runs.size(), c.runs.size());
            for (std::size_t k = 0; k < runs.size(); ++k) {
                EXPECT_EQ(runs[k].first, c.runs[k].first) << k;
                EXPECT_EQ(runs[k].count, c.runs[k].count) << k;
            }
        }
    }
}

// The extremes under the curve come from the samples that have a height; a line that crosses no
// height at all says so instead of showing a range of zeros that the surface does not have.
TEST(ProfileGraph, TheExtremesTextOfAProfileWithoutHeightsSaysSo) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<double(int, int)> heightOf;
        PinPair pins;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"a grid without a height",
         [&](int, int) { return nan; },
         {pinAt(0, 0), pinAt(5, 9)},
         "Local min | max:  no heights"},
        {"heights beyond the float range",
         [](int, int) { return 1e300; },
         {pinAt(0, 0), pinAt(0, 9)},
         "Local min | max:  no heights"},
        {"a lone pin on a gap",
         [&](int c, int r) { return c == 3 && r == 3 ? nan : 1.0; },
         {pinAt(3, 3), pinAt(3.2f, 3)},
         "Local min | max:  no heights"},
        {"a zero surface",
         [](int, int) { return 0.0; },
         {pinAt(0, 0), pinAt(0, 9)},
         "Local min | max:  0.000000 | 0.000000\xB5m"},
        {"one height among gaps",
         [&](int c, int r) { return c == 0 && r == 4 ? -2.5 : nan; },
         {pinAt(0, 0), pinAt(0, 9)},
         "Local min | max:  -2.500000 | -2.500000\xB5m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Grid grid(6, 10, c.heightOf);
        const ProfileSamples profile = sampleProfile(grid.view(), c.pins, {});
        EXPECT_EQ(extremesText(profile.localMin, profile.localMax, profile.anyHeight), c.text);
    }
}

TEST(ProfileGraph, SamplesLandBetweenTheEndBarsAndTheOuterLines) {
    const int32_t count = 200;
    const float range = 4.0f;
    const glm::mat4 curve = curveMatrix(count, range);
    const glm::vec4 first = curve * glm::vec4{0.0f, -range, 0, 1};
    const glm::vec4 middle = curve * glm::vec4{0.1f, 0.0f, 0, 1};
    const glm::vec4 beyondLast = curve * glm::vec4{0.2f, range, 0, 1};
    EXPECT_NEAR(first.x, -0.75f, 1e-6f);
    EXPECT_NEAR(first.y, -0.75f, 1e-6f);
    EXPECT_NEAR(middle.x, -0.75f + 1.71f / 2, 1e-6f);
    EXPECT_NEAR(middle.y, 0.1f, 1e-6f);
    EXPECT_NEAR(beyondLast.x, 0.96f, 1e-6f);
    EXPECT_NEAR(beyondLast.y, 0.95f, 1e-6f);
    EXPECT_NEAR((redBarMatrix() * glm::vec4{0, 1, 0, 1}).x, -0.75f, 1e-6f);
    EXPECT_NEAR((blueBarMatrix() * glm::vec4{0, -1, 0, 1}).x, 0.96f, 1e-6f);
    // The five lines run from x = -0.735 to 0.975 at the heights -R, -R / 2, 0, R / 2 and R,
    // where the curve puts those heights: the outer ones on the graph's edges.
    for (int j = 0; j < heightLineCount; ++j) {
        const glm::mat4 line = heightLineMatrix(j);
        const glm::vec4 left = line * glm::vec4{-1, -1, 0, 1};
        const glm::vec4 right = line * glm::vec4{1, -1, 0, 1};
        const float height = range * static_cast<float>(j) / 2.0f - range;
        EXPECT_NEAR(left.x, -0.735f, 1e-6f) << j;
        EXPECT_NEAR(right.x, 0.975f, 1e-6f) << j;
        EXPECT_NEAR(left.y, -0.75f + 0.425f * static_cast<float>(j), 1e-3f) << j;
        EXPECT_NEAR(right.y, (curve * glm::vec4{0.1f, height, 0, 1}).y, 1e-3f) << j;
    }
    // Distance ticks run from the red bar to the blue one, upwards from the bottom line.
    EXPECT_NEAR((distanceTickMatrix(0.0) * glm::vec4{0, -1, 0, 1}).x, -0.75f, 1e-6f);
    EXPECT_NEAR((distanceTickMatrix(1.0) * glm::vec4{0, -1, 0, 1}).y, -0.75f, 1e-6f);
    EXPECT_NEAR((distanceTickMatrix(1.0) * glm::vec4{0, 1, 0, 1}).x, 0.96f, 1e-6f);
    EXPECT_NEAR(distanceTickX(0.5, 1000.0f), (1.0f - 0.75f + 1.71f / 2) / 2 * 1000.0f, 1e-2f);
    EXPECT_NEAR(bottomLineY(200.0f), 25.0f, 1e-4f);
}

TEST(ProfileGraph, AFlatZeroRangeStillGivesAFiniteFlatCurve) {
    EXPECT_EQ(graphRange(0.0f, 0.0f), 1.0f);
    EXPECT_EQ(graphRange(-3.0f, 2.0f), 3.0f);
    const glm::mat4 curve = curveMatrix(50, graphRange(0.0f, 0.0f));
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            EXPECT_TRUE(std::isfinite(curve[i][j]));
        }
    }
    EXPECT_FLOAT_EQ((curve * glm::vec4{0.01f, 0.0f, 0, 1}).y, 0.1f);
}

} // namespace
} // namespace zelvar
