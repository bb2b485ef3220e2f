/*
 * Tests firstHit, which casts a ray at a height field and returns the grid point where the ray
 * first meets the drawn mesh, or nothing. rayCases builds each case from a 10 x 8 grid of heights,
 * an origin, a direction, the expected point and an optional crop. The first test wraps each
 * case's heights in a HeightField and compares column, row and height. The second checks that
 * grids only one point wide or high, or empty, are never hit.
 */
#include "view/model/height_field_ray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr int64_t columns = 10;
constexpr int64_t rows = 8;
// Drawn units per micrometre: a height of 100 µm stands 0.1 high, a hundred grid steps.
constexpr float heightScale = 1e-3f;

// Fills row by row, so point (c, r) lands at index r * columns + c; holed[3 * columns + 3] below
// is column 3, row 3.
std::vector<double> gridOf(const std::function<double(int64_t, int64_t)>& height) {
    std::vector<double> grid;
    for (int64_t r = 0; r < rows; ++r) {
        for (int64_t c = 0; c < columns; ++c) {
            grid.push_back(height(c, r));
        }
    }
    return grid;
}

// A point in grid steps (x, y) and drawn units (z), in the view units the field takes.
glm::dvec3 at(double column, double row, double z) {
    // Only x and y are divided: column 3.2 becomes x = 0.0032, while z is passed in drawn units as
    // it stands.
    return {column / 1000.0, row / 1000.0, z};
}

struct Expected {
    int64_t column;
    int64_t row;
    double height;
};

struct RayCase {
    std::string name;
    std::vector<double> heights;
    glm::dvec3 origin;
    glm::dvec3 direction;
    std::optional<Expected> hit;
    zelvar::CropClamp crop{};
};

std::vector<RayCase> rayCases() {
    // Height 2c + r gives each expected hit's height: (3, 4) is 10, (5, 2) is 12, (9, 7) is 25 and
    // (5, 3) is 13. (8, 4) would be 20, but the crop clamps it to 10.
    const std::vector<double> plane = gridOf([](int64_t c, int64_t r) { return 2.0 * c + r; });
    const std::vector<double> step = gridOf([](int64_t c, int64_t) { return c < 5 ? 0.0 : 100.0; });
    std::vector<double> holed = plane;
    holed[3 * columns + 3] = nan;
    std::vector<double> beyondFloat = plane;
    // 1e39 is larger than the largest float, about 3.4e38, and sits at column 8, row 4, where the
    // crop case's ray lands.
    beyondFloat[4 * columns + 8] = 1e39;
    // A point of the plane and a slanted ray that reaches it from above and the side.
    const glm::dvec3 slanted = at(-1.0, -3.0, 0.05);
    // The origin lies five ray lengths behind target, so the ray reaches target at parameter 5
    // after coming down from the side.
    const glm::dvec3 target = at(5.1, 2.2, (2 * 5.1 + 2.2) * heightScale);
    return {
        {"straight down onto the tilted plane", plane, at(3.2, 4.4, 1.0), {0, 0, -1}, {{3, 4, 10}}},
        {"slanted onto the tilted plane",
         plane,
         target - 5.0 * (target - slanted),
         target - slanted,
         {{5, 2, 12}}},
        // Flying low over the lower part, the ray meets the step's face before the plateau.
        {"into the step's face", step, at(0.5, 3.3, 0.08), {1, 0, -0.0001}, {{5, 3, 100}}},
        {"down onto the plateau", step, at(7.3, 5.6, 1.0), {0, 0, -1}, {{7, 6, 100}}},
        {"the grid's far corner", plane, at(9.0, 7.0, 1.0), {0, 0, -1}, {{9, 7, 25}}},
        {"just past the grid's edge", plane, at(9.01, 3.0, 1.0), {0, 0, -1}, std::nullopt},
        {"upwards away from the surface", plane, at(3.0, 3.0, 1.0), {0, 0, 1}, std::nullopt},
        {"over the whole surface", plane, at(-2.0, 3.0, 0.5), {1, 0, 0}, std::nullopt},
        {"into the hole of a missing height", holed, at(3.1, 3.1, 1.0), {0, 0, -1}, std::nullopt},
        {"beside the hole", holed, at(5.2, 3.1, 1.0), {0, 0, -1}, {{5, 3, 13}}},
        {"clamped by the crop",
         plane,
         at(8.2, 4.1, 1.0),
         {0, 0, -1},
         {{8, 4, 10}},
         {true, 0.0f, 10.0f}},
        {"a height beyond float range under the crop",
         beyondFloat,
         at(8.1, 4.1, 1.0),
         {0, 0, -1},
         std::nullopt,
         {true, 0.0f, 10.0f}},
    };
}

TEST(HeightFieldRay, FindsTheGridPointWhereTheRayFirstMeetsTheDrawnMesh) {
    for (const RayCase& c : rayCases()) {
        const zelvar::HeightField field{c.heights.data(), columns, rows, heightScale, c.crop};
        const std::optional<zelvar::SurfaceHit> hit =
            zelvar::firstHit(field, c.origin, c.direction);
        // Both sides are known to agree before the fields are read, so c.hit is never dereferenced
        // when empty.
        ASSERT_EQ(hit.has_value(), c.hit.has_value()) << c.name;
        if (hit) {
            EXPECT_EQ(hit->column, c.hit->column) << c.name;
            EXPECT_EQ(hit->row, c.hit->row) << c.name;
            EXPECT_DOUBLE_EQ(hit->height, c.hit->height) << c.name;
        }
    }
}

TEST(HeightFieldRay, GridsWithoutCellsAreNeverHit) {
    const std::vector<double> line(columns, 1.0);
    // The ten-value line covers both the 10 x 1 and the 1 x 10 grid.
    for (const auto& [w, h] : {std::pair<int64_t, int64_t>{columns, 1}, {1, columns}, {0, 0}}) {
        const zelvar::HeightField field{line.data(), w, h, heightScale, {}};
        EXPECT_FALSE(zelvar::firstHit(field, at(0.0, 0.0, 1.0), {0, 0, -1})) << w << " x " << h;
    }
}

} // namespace
