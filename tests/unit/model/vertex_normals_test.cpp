#include "view/model/vertex_normals.h"

#include "view/model/surface_model.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr int64_t guardFloats = 36; // checked after the end of the output

// A grid of heights, the positions the surface model builds from it, the triangle normals the
// tests expect (each triangle's own, from its corners) and the point normals built from the
// positions, in an output array that starts all NaN and carries a guard zone, so an unwritten
// point or a write past the end shows.
struct Grid {
    static Grid fromHeights(int32_t width, int32_t height, const std::vector<double>& heights) {
        Grid grid;
        grid.width = width;
        grid.height = height;
        SurfaceModel model;
        model.res.width = width;
        model.res.height = height;
        model.res.heights = std::make_shared<double[]>(heights.size());
        std::copy(heights.begin(), heights.end(), model.res.heights.get());
        grid.positions.resize(heights.size() * 3);
        model.vertices = grid.positions.data();
        model.buildVertices(false);
        grid.out.assign(heights.size() * 3 + guardFloats, nan);
        return grid;
    }

    // Heights a * column + b * row: a plane whose normal is (-a, -b, 1/1000), normalised, since
    // the mesh puts grid points 1/1000 apart.
    static Grid plane(int32_t width, int32_t height, double a, double b) {
        std::vector<double> heights;
        for (int32_t r = 0; r < height; ++r) {
            for (int32_t c = 0; c < width; ++c) {
                heights.push_back(a * c + b * r);
            }
        }
        return fromHeights(width, height, heights);
    }

    void build() { VertexNormals(width, height, positions.data(), out.data()); }

    glm::vec3 position(int64_t c, int64_t r) const { return at(positions, r * width + c); }
    glm::vec3 normal(int64_t c, int64_t r) const { return at(out, r * width + c); }

    // Triangle A of cell (c, r): (c, r), (c + 1, r + 1), (c, r + 1); B: (c, r), (c + 1, r),
    // (c + 1, r + 1); both counter-clockwise seen from above.
    glm::vec3 triangleA(int64_t c, int64_t r) const {
        return faceNormal(position(c, r), position(c + 1, r + 1), position(c, r + 1));
    }
    glm::vec3 triangleB(int64_t c, int64_t r) const {
        return faceNormal(position(c, r), position(c + 1, r), position(c + 1, r + 1));
    }

    bool guardIntact() const {
        return std::all_of(out.end() - guardFloats, out.end(),
                           [](float v) { return std::isnan(v); });
    }

    static glm::vec3 faceNormal(glm::vec3 p, glm::vec3 q, glm::vec3 s) {
        return glm::normalize(glm::cross(q - p, s - p));
    }
    static glm::vec3 at(const std::vector<float>& array, int64_t index) {
        const auto i = static_cast<std::size_t>(index * 3);
        return {array[i], array[i + 1], array[i + 2]};
    }

    int32_t width = 0;
    int32_t height = 0;
    std::vector<float> positions;
    std::vector<float> out;
};

void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Every point holds the normal that `expected` gives for it.
template <typename Expected> void expectEveryPoint(const Grid& grid, Expected expected) {
    for (int64_t r = 0; r < grid.height; ++r) {
        for (int64_t c = 0; c < grid.width; ++c) {
            SCOPED_TRACE("point (" + std::to_string(c) + ", " + std::to_string(r) + ")");
            expectNear(grid.normal(c, r), expected(c, r));
        }
    }
    EXPECT_TRUE(grid.guardIntact());
}

TEST(VertexNormals, PlanesGiveThePlanesNormalEverywhere) {
    struct Case {
        const char* name;
        double a;
        double b;
    };
    const Case cases[] = {
        {"flat", 0.0, 0.0},
        {"rising with the column", 0.001, 0.0},
        {"falling with the row", 0.0, -0.002},
        {"sloped both ways", 0.0005, 0.0015},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid grid = Grid::plane(5, 4, c.a, c.b);
        grid.build();
        const glm::vec3 normal =
            glm::normalize(glm::vec3(static_cast<float>(-c.a), static_cast<float>(-c.b), 0.001f));
        expectEveryPoint(grid, [&](int64_t, int64_t) { return normal; });
    }
    // A flat grid is exactly up, with no rounding.
    Grid flat = Grid::plane(3, 3, 0.0, 0.0);
    flat.build();
    for (int64_t r = 0; r < 3; ++r) {
        for (int64_t c = 0; c < 3; ++c) {
            EXPECT_EQ(flat.normal(c, r), VertexNormals::up);
        }
    }
}

// The normal of point (c, r), straight from its list of triangles: A(c, r), B(c, r),
// B(c - 1, r), A(c - 1, r - 1), B(c - 1, r - 1), A(c, r - 1), those that exist.
glm::vec3 referenceNormal(const Grid& grid, int64_t c, int64_t r) {
    const int64_t lastCell = grid.width - 2;
    const int64_t lastRow = grid.height - 2;
    const auto exists = [&](int64_t cc, int64_t rr) {
        return cc >= 0 && cc <= lastCell && rr >= 0 && rr <= lastRow;
    };
    glm::vec3 sum(0.0f);
    int count = 0;
    const auto add = [&](bool present, const auto& normal) {
        if (present) {
            sum += normal();
            ++count;
        }
    };
    add(exists(c, r), [&] { return grid.triangleA(c, r); });
    add(exists(c, r), [&] { return grid.triangleB(c, r); });
    add(exists(c - 1, r), [&] { return grid.triangleB(c - 1, r); });
    add(exists(c - 1, r - 1), [&] { return grid.triangleA(c - 1, r - 1); });
    add(exists(c - 1, r - 1), [&] { return grid.triangleB(c - 1, r - 1); });
    add(exists(c, r - 1), [&] { return grid.triangleA(c, r - 1); });
    EXPECT_GE(count, 1);
    return glm::normalize(sum);
}

TEST(VertexNormals, CurvedSurfacesMatchTheSumOverEachPointsTriangles) {
    struct Case {
        const char* name;
        int32_t width;
        int32_t height;
        double (*heightAt)(int, int);
    };
    const Case cases[] = {
        {"ridge along the rows", 7, 5, [](int c, int) { return 0.002 * std::abs(3 - c); }},
        {"bump", 6, 8,
         [](int c, int r) {
             return 0.003 * std::exp(-0.3 * ((c - 2.5) * (c - 2.5) + (r - 4) * (r - 4)));
         }},
        {"waves", 9, 4, [](int c, int r) { return 0.001 * std::sin(0.9 * c) * std::cos(1.7 * r); }},
        // Every triangle of these leans its own way, so one counted twice or missed shows.
        {"one cell", 2, 2,
         [](int c, int r) { return 0.001 * c * c + 0.0027 * r + 0.0013 * c * r; }},
        {"three by three", 3, 3,
         [](int c, int r) {
             return 0.001 * std::sin(2.1 * c + 0.4) + 0.0017 * std::cos(1.3 * r * r);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> heights;
        for (int r = 0; r < c.height; ++r) {
            for (int col = 0; col < c.width; ++col) {
                heights.push_back(c.heightAt(col, r));
            }
        }
        Grid grid = Grid::fromHeights(c.width, c.height, heights);
        grid.build();
        expectEveryPoint(grid,
                         [&](int64_t col, int64_t r) { return referenceNormal(grid, col, r); });
    }
}

TEST(VertexNormals, BandsOfRowsGiveTheNormalsOfOnePassBitForBit) {
    // A wavy grid with a hole: rows split between workers must still see the triangles of the
    // cell rows on both sides of a band's edge.
    std::vector<double> heights;
    for (int r = 0; r < 11; ++r) {
        for (int c = 0; c < 6; ++c) {
            heights.push_back(0.001 * std::sin(0.7 * c + 1.3 * r));
        }
    }
    heights[5 * 6 + 2] = nan;
    Grid onePass = Grid::fromHeights(6, 11, heights);
    VertexNormals(6, 11, onePass.positions.data(), onePass.out.data()).compute(1);
    for (const int workers : {2, 3, 5, 7, 11, 20}) {
        SCOPED_TRACE(std::to_string(workers) + " workers");
        Grid banded = Grid::fromHeights(6, 11, heights);
        VertexNormals normals(6, 11, banded.positions.data(), banded.out.data());
        std::fill(banded.out.begin(), banded.out.end(), nan);
        normals.compute(workers);
        EXPECT_EQ(
            std::memcmp(banded.out.data(), onePass.out.data(), banded.out.size() * sizeof(float)),
            0);
    }
}

TEST(VertexNormals, TrianglesThatNearlyCancelOrOverflowStillGiveUnitNormals) {
    // A steep cliff: the triangle normals of its faces nearly cancel, and their sum's squared
    // length falls below the normal floats. Heights near the float range overflow the cross
    // products: those points face up.
    for (const double peak : {1e19, 3e38, -3e38}) {
        SCOPED_TRACE(peak);
        Grid cliff = Grid::fromHeights(3, 3, {0, 0, 0, 0, peak, 0, 0, 0, 0});
        cliff.build();
        for (int64_t r = 0; r < 3; ++r) {
            for (int64_t c = 0; c < 3; ++c) {
                EXPECT_NEAR(glm::length(cliff.normal(c, r)), 1.0f, 1e-5f) << c << ' ' << r;
            }
        }
        EXPECT_TRUE(cliff.guardIntact());
    }
}

TEST(VertexNormals, AMissingHeightTurnsItsNeighboursUpAndLeavesTheRestOfThePlane) {
    // The NaN height at (2, 2) makes the normals of its six triangles NaN; every point of those
    // triangles faces up, every other point keeps the plane's normal, and no slot is NaN.
    std::vector<double> heights;
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 6; ++c) {
            heights.push_back(0.001 * c);
        }
    }
    heights[2 * 6 + 2] = std::numeric_limits<double>::quiet_NaN();
    Grid grid = Grid::fromHeights(6, 5, heights);
    grid.build();
    const glm::vec3 plane = glm::normalize(glm::vec3(-1.0f, 0.0f, 1.0f));
    expectEveryPoint(grid, [&](int64_t c, int64_t r) {
        const int64_t dc = c - 2;
        const int64_t dr = r - 2;
        const bool sharesATriangle =
            std::abs(dc) + std::abs(dr) <= 1 || (dc == dr && std::abs(dc) == 1);
        return sharesATriangle ? VertexNormals::up : plane;
    });
}

TEST(VertexNormals, GridsWithoutCellsOrArraysWriteNothingAndCrashNothing) {
    struct Case {
        const char* name;
        int32_t width;
        int32_t height;
        bool withPositions;
    };
    const Case cases[] = {
        {"one row", 4, 1, true},
        {"one column", 1, 4, true},
        {"empty", 0, 0, true},
        {"negative width", -3, 4, true},
        {"negative height", 4, -2, true},
        {"no positions", 3, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> positions(27, 0.0f);
        std::vector<float> out(static_cast<std::size_t>(guardFloats + 27), nan);
        VertexNormals(c.width, c.height, c.withPositions ? positions.data() : nullptr, out.data());
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return std::isnan(v); }));
    }
    // Without an output array there is nowhere to write.
    const std::vector<float> positions(27, 0.0f);
    const VertexNormals withoutOutput(3, 3, positions.data(), nullptr);
    EXPECT_EQ(withoutOutput.outNormals, nullptr);
}

} // namespace
