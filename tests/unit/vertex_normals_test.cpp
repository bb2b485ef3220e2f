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
constexpr float inf = std::numeric_limits<float>::infinity();
constexpr int64_t guardFloats = 36; // checked after the end of the output

// Grid points of a cell's six vertex slots, as offsets from the cell's corner (c, r).
constexpr int64_t cornerColumn[6] = {0, 1, 0, 0, 1, 1};
constexpr int64_t cornerRow[6] = {0, 1, 1, 0, 0, 1};

// A grid of heights, its face normals as the surface model computes them (or as a test sets
// them) and the vertex normals built from them, in an output array that starts all NaN and
// carries a guard zone, so an unwritten slot or a write past the end shows.
struct Grid {
    Grid(int32_t width, int32_t height)
        : width(width), height(height),
          cells(width > 1 && height > 1 ? int64_t{width - 1} * (height - 1) : 0),
          faceNormals(static_cast<std::size_t>(cells * 2), glm::vec3(nan)),
          out(static_cast<std::size_t>(cells * 18 + guardFloats), nan) {}

    // Face normals of the mesh the surface model builds over `heights` (row-major).
    static Grid fromHeights(int32_t width, int32_t height, const std::vector<double>& heights) {
        Grid grid(width, height);
        SurfaceModel model;
        model.res.width = width;
        model.res.height = height;
        model.res.heights = std::make_shared<double[]>(heights.size());
        std::copy(heights.begin(), heights.end(), model.res.heights.get());
        std::vector<float> vertices(static_cast<std::size_t>(grid.cells * 18));
        model.vertices = vertices.data();
        model.faceNormals = grid.faceNormals.data();
        model.computeNormals = true;
        model.buildVertices(false);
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

    void build() { VertexNormals(width, height, faceNormals.data(), out.data()); }

    glm::vec3& triangleA(int64_t c, int64_t r) { return faceNormals[index(c, r)]; }
    glm::vec3& triangleB(int64_t c, int64_t r) { return faceNormals[index(c, r) + 1]; }

    glm::vec3 slot(int64_t c, int64_t r, int v) const {
        const auto i = static_cast<std::size_t>(((r * (width - 1) + c) * 6 + v) * 3);
        return {out[i], out[i + 1], out[i + 2]};
    }

    bool guardIntact() const {
        return std::all_of(out.end() - guardFloats, out.end(),
                           [](float v) { return std::isnan(v); });
    }

    std::size_t index(int64_t c, int64_t r) const {
        return static_cast<std::size_t>((r * (width - 1) + c) * 2);
    }

    int32_t width;
    int32_t height;
    int64_t cells;
    std::vector<glm::vec3> faceNormals;
    std::vector<float> out;
};

// Unit vectors, distinct for every i, so a triangle counted twice or missed shows in a sum.
glm::vec3 distinctNormal(int i) {
    return glm::normalize(glm::vec3(std::sin(1.3f * i), std::cos(0.7f * i), 2.0f));
}

void fillDistinct(Grid& grid) {
    for (std::size_t i = 0; i < grid.faceNormals.size(); ++i) {
        grid.faceNormals[i] = distinctNormal(static_cast<int>(i));
    }
}

void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Every slot of every cell holds the normal that `expected` gives for the slot's grid point.
template <typename Expected> void expectEverySlot(const Grid& grid, Expected expected) {
    for (int64_t r = 0; r + 1 < grid.height; ++r) {
        for (int64_t c = 0; c + 1 < grid.width; ++c) {
            for (int v = 0; v < 6; ++v) {
                SCOPED_TRACE("cell (" + std::to_string(c) + ", " + std::to_string(r) + ") slot " +
                             std::to_string(v + 1));
                expectNear(grid.slot(c, r, v), expected(c + cornerColumn[v], r + cornerRow[v]));
            }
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
        expectEverySlot(grid, [&](int64_t, int64_t) { return normal; });
    }
    // A flat grid is exactly up, with no rounding.
    Grid flat = Grid::plane(3, 3, 0.0, 0.0);
    flat.build();
    for (int v = 0; v < 6; ++v) {
        EXPECT_EQ(flat.slot(1, 1, v), VertexNormals::up);
    }
}

TEST(VertexNormals, OneCellSharesTheSumAtItsDiagonalAndKeepsEachTriangleAtTheOtherCorners) {
    Grid grid(2, 2);
    const glm::vec3 a = distinctNormal(1);
    const glm::vec3 b = distinctNormal(2);
    grid.triangleA(0, 0) = a;
    grid.triangleB(0, 0) = b;
    grid.build();
    const glm::vec3 both = glm::normalize(a + b);
    const glm::vec3 expected[6] = {both, both, a, both, b, both};
    for (int v = 0; v < 6; ++v) {
        SCOPED_TRACE("slot " + std::to_string(v + 1));
        expectNear(grid.slot(0, 0, v), expected[v]);
    }
    EXPECT_TRUE(grid.guardIntact());
}

TEST(VertexNormals, ThreeByThreeSumsTheTrianglesAtEachPoint) {
    Grid grid(3, 3);
    fillDistinct(grid);
    grid.build();
    const auto sumOf = [](std::initializer_list<glm::vec3> normals) {
        glm::vec3 sum(0.0f);
        for (const glm::vec3 n : normals) {
            sum += n;
        }
        return glm::normalize(sum);
    };
    const glm::vec3 centre =
        sumOf({grid.triangleA(1, 1), grid.triangleB(1, 1), grid.triangleB(0, 1),
               grid.triangleA(0, 0), grid.triangleB(0, 0), grid.triangleA(1, 0)});
    // (1, 1) in the four cells around it: cell (0, 0) slots 2 and 6, cell (1, 0) slot 3,
    // cell (0, 1) slot 5, cell (1, 1) slots 1 and 4. All the same vector.
    const glm::vec3 atCentre[] = {grid.slot(0, 0, 1), grid.slot(0, 0, 5), grid.slot(1, 0, 2),
                                  grid.slot(0, 1, 4), grid.slot(1, 1, 0), grid.slot(1, 1, 3)};
    for (const glm::vec3 n : atCentre) {
        EXPECT_EQ(n, atCentre[0]);
    }
    expectNear(atCentre[0], centre);

    // (0, 1), on the left edge, in cell (0, 0) slot 3 and cell (0, 1) slots 1 and 4.
    const glm::vec3 leftEdge =
        sumOf({grid.triangleA(0, 1), grid.triangleB(0, 1), grid.triangleA(0, 0)});
    expectNear(grid.slot(0, 0, 2), leftEdge);
    expectNear(grid.slot(0, 1, 0), leftEdge);
    expectNear(grid.slot(0, 1, 3), leftEdge);

    // Corners: two triangles at (0, 0) and (2, 2), one at (2, 0) and (0, 2).
    expectNear(grid.slot(0, 0, 0), sumOf({grid.triangleA(0, 0), grid.triangleB(0, 0)}));
    expectNear(grid.slot(1, 1, 1), sumOf({grid.triangleA(1, 1), grid.triangleB(1, 1)}));
    expectNear(grid.slot(1, 0, 4), grid.triangleB(1, 0));
    expectNear(grid.slot(0, 1, 2), grid.triangleA(0, 1));
    EXPECT_TRUE(grid.guardIntact());
}

// The normal of point (c, r), straight from its list of triangles: A(c, r), B(c, r),
// B(c - 1, r), A(c - 1, r - 1), B(c - 1, r - 1), A(c, r - 1), those that exist.
glm::vec3 referenceNormal(Grid& grid, int64_t c, int64_t r) {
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
        expectEverySlot(grid,
                        [&](int64_t col, int64_t r) { return referenceNormal(grid, col, r); });
    }
}

TEST(VertexNormals, PointsWhoseTrianglesSumToNothingUsableFaceUp) {
    // One cell: the diagonal's sum A + B, the other corners A or B alone.
    struct Case {
        const char* name;
        glm::vec3 a;
        glm::vec3 b;
        glm::vec3 diagonal;
        glm::vec3 cornerA;
        glm::vec3 cornerB;
    };
    const glm::vec3 down{0.0f, 0.0f, -1.0f};
    const glm::vec3 side{1.0f, 0.0f, 0.0f};
    const glm::vec3 up = VertexNormals::up;
    const Case cases[] = {
        {"opposite triangles", up, down, up, up, down},
        {"opposite, the other way round", down, up, up, down, up},
        {"NaN triangle", glm::vec3(nan), side, up, up, side},
        {"infinite triangle", glm::vec3(inf, 0.0f, 0.0f), side, up, up, side},
        {"opposite infinities", glm::vec3(inf), glm::vec3(-inf), up, up, up},
        {"zero triangles", glm::vec3(0.0f), glm::vec3(0.0f), up, up, up},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid grid(2, 2);
        grid.triangleA(0, 0) = c.a;
        grid.triangleB(0, 0) = c.b;
        grid.build();
        const glm::vec3 expected[6] = {c.diagonal, c.diagonal, c.cornerA,
                                       c.diagonal, c.cornerB,  c.diagonal};
        for (int v = 0; v < 6; ++v) {
            EXPECT_EQ(grid.slot(0, 0, v), expected[v]) << "slot " << v + 1;
        }
    }
}

TEST(VertexNormals, TrianglesThatNearlyCancelStillGiveUnitNormals) {
    // The faces of a steep cliff: two triangle normals that differ in their last bits, so their
    // sum has a squared length below the normal floats.
    const glm::vec3 a = glm::normalize(glm::vec3{1.0f, 1e-20f, 0.0f});
    const glm::vec3 b{-1.0f, 3e-20f, 1e-21f};
    Grid grid(2, 2);
    grid.triangleA(0, 0) = a;
    grid.triangleB(0, 0) = b;
    grid.build();
    for (int v = 0; v < 6; ++v) {
        EXPECT_NEAR(glm::length(grid.slot(0, 0, v)), 1.0f, 1e-5f) << "slot " << v + 1;
    }
    // A cliff of the heights that showed it.
    Grid cliff = Grid::fromHeights(3, 3, {0, 0, 0, 0, 1e19, 0, 0, 0, 0});
    cliff.build();
    for (int64_t r = 0; r < 2; ++r) {
        for (int64_t c = 0; c < 2; ++c) {
            for (int v = 0; v < 6; ++v) {
                const glm::vec3 n = cliff.slot(c, r, v);
                EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f) << c << ' ' << r << ' ' << v;
            }
        }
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
    expectEverySlot(grid, [&](int64_t c, int64_t r) {
        const int64_t dc = c - 2;
        const int64_t dr = r - 2;
        const bool sharesATriangle =
            std::abs(dc) + std::abs(dr) <= 1 || (dc == dr && std::abs(dc) == 1);
        return sharesATriangle ? VertexNormals::up : plane;
    });
}

// The view hands the triangle normals over at the start of the output array itself: the result
// must be bit for bit what separate arrays give, on grids of one, two and many cell rows.
TEST(VertexNormals, TriangleNormalsAtTheStartOfTheOutputGiveTheSameNormals) {
    for (const auto& [width, height] : {std::pair{2, 2}, {3, 2}, {2, 3}, {5, 4}, {9, 7}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        Grid separate(width, height);
        fillDistinct(separate);
        separate.build();

        std::vector<float> shared(separate.out.size(), nan);
        std::memcpy(shared.data(), separate.faceNormals.data(),
                    separate.faceNormals.size() * sizeof(glm::vec3));
        VertexNormals(width, height, reinterpret_cast<const glm::vec3*>(shared.data()),
                      shared.data());
        for (std::size_t i = 0; i < shared.size(); ++i) {
            const bool same =
                std::isnan(shared[i]) ? std::isnan(separate.out[i]) : shared[i] == separate.out[i];
            ASSERT_TRUE(same) << "float " << i;
        }
    }
}

TEST(VertexNormals, GridsWithoutCellsOrArraysWriteNothingAndCrashNothing) {
    struct Case {
        const char* name;
        int32_t width;
        int32_t height;
        bool withFaceNormals;
    };
    const Case cases[] = {
        {"one row", 4, 1, true},
        {"one column", 1, 4, true},
        {"empty", 0, 0, true},
        {"negative width", -3, 4, true},
        {"negative height", 4, -2, true},
        {"no face normals", 3, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<glm::vec3> faceNormals(8, VertexNormals::up);
        std::vector<float> out(static_cast<std::size_t>(guardFloats + 72), nan);
        VertexNormals(c.width, c.height, c.withFaceNormals ? faceNormals.data() : nullptr,
                      out.data());
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return std::isnan(v); }));
    }
    // Without an output array there is nowhere to write.
    std::vector<glm::vec3> faceNormals(8, VertexNormals::up);
    const VertexNormals withoutOutput(3, 3, faceNormals.data(), nullptr);
    EXPECT_EQ(withoutOutput.outNormals, nullptr);
}

} // namespace
