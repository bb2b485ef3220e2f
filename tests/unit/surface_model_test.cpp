/*
 * Tests SurfaceModel's statistics, mesh building, colouring, colour key and debug printing, and
 * HeatMapScale's colour lookup, using GoogleTest. Most tests turn a list of heights into a loaded
 * record with gridRecord. A Mesh then hands NaN-filled arrays to setModelValues, and the test
 * reads back each vertex's position and colour and each triangle's normal. Each such test ends by
 * checking that the guard zone past the last cell is still NaN. Statistics tests instead assign
 * the record to model.res and call computeStatistics directly, and image tests write BMP files
 * into a TempFolder and point the record's chosenBitmap at them before building.
 */
#include "view/model/heat_map.h"
#include "view/model/surface_model.h"

#include "tests/support/bmp_writer.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Fill value for every output array, so std::isnan tells a slot that was never written from any
// written number, zero included.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
// Thirty-six floats are two cells' worth of vertex or colour data (18 per cell) and, divided by 3,
// twelve spare normals.
constexpr int64_t guardFloats = 36; // checked after the end of every output array

// Grid points of a cell's six vertices, as offsets from the cell's corner (c, r).
constexpr int64_t cornerColumn[6] = {0, 1, 0, 0, 1, 1};
// Read together, vertices 0 to 2 form the triangle (0,0), (1,1), (0,1) and vertices 3 to 5 the
// triangle (0,0), (1,0), (1,1); later tests pick vertices by these positions.
constexpr int64_t cornerRow[6] = {0, 1, 1, 0, 0, 1};

// Width and height go to both the size fields and the header fields so the two agree, and count is
// their product. The height array holds exactly as many values as the list, so callers pass width
// × height heights.
resFile gridRecord(int32_t width, int32_t height, const std::vector<double>& heights) {
    resFile record;
    record.width = record.headerWidth = width;
    record.height = record.headerHeight = height;
    record.count = width * height;
    record.heights = std::make_shared<double[]>(heights.size());
    std::copy(heights.begin(), heights.end(), record.heights.get());
    record.loaded = true;
    return record;
}

// Output arrays sized for exactly `cells` cells plus a guard zone, all NaN before the build, so a
// slot left unwritten or a write past the end shows.
struct Mesh {
    // Vertices and colours get 18 floats per cell plus the guard; normals get two vec3 per cell,
    // one per triangle, plus twelve guard normals. Mesh(2), for example, holds 72 floats in each
    // of vertices and colours and 16 normals.
    explicit Mesh(int64_t cells)
        : cells(cells), vertices(floats(cells), nan), colours(floats(cells), nan),
          normals(static_cast<std::size_t>(cells * 2 + guardFloats / 3), glm::vec3(nan)) {}

    static std::size_t floats(int64_t cells) {
        return static_cast<std::size_t>(cells * 18 + guardFloats);
    }

    // Passes raw pointers into the vectors, so the vectors must not be resized while the model
    // still refers to them; scale defaults to 1 and the sixth argument is false in every call
    // here.
    void build(SurfaceModel& model, const resFile& record, bool heatMap, bool normalsOn,
               float scale = 1.0f) {
        model.setModelValues(vertices.data(), colours.data(), normals.data(), record, scale, false,
                             heatMap, normalsOn);
    }

    // True only if every float after the first cells × 18 of vertices and colours, and every
    // normal after the first cells × 2, is still NaN; for normals only the x component is looked
    // at.
    bool guardsIntact() const {
        const auto untouched = [](auto first, auto last) {
            return std::all_of(first, last, [](float v) { return std::isnan(v); });
        };
        // For Mesh(0) both offsets are zero and the whole array counts as guard.
        const auto tail = static_cast<std::ptrdiff_t>(cells * 18);
        const auto normalTail = static_cast<std::ptrdiff_t>(cells * 2);
        return untouched(vertices.begin() + tail, vertices.end()) &&
               untouched(colours.begin() + tail, colours.end()) &&
               std::all_of(normals.begin() + normalTail, normals.end(),
                           [](glm::vec3 n) { return std::isnan(n.x); });
    }

    // Indexes by vertex, not by float: vertex(7) reads floats 21 to 23.
    glm::vec3 vertex(int64_t index) const { return at(vertices, index); }
    glm::vec3 colour(int64_t index) const { return at(colours, index); }

    static glm::vec3 at(const std::vector<float>& array, int64_t index) {
        const auto i = static_cast<std::size_t>(index * 3);
        return {array[i], array[i + 1], array[i + 2]};
    }

    int64_t cells;
    std::vector<float> vertices;
    std::vector<float> colours;
    std::vector<glm::vec3> normals;
};

// Compares component by component because glm::vec3 equality has no tolerance, and each failing
// component reports on its own.
void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// --- statistics -------------------------------------------------------------------------------

struct StatisticsCase {
    const char* name;
    int32_t width;
    int32_t height;
    std::vector<double> heights;
    float mean;
    float variance;
    float stdDev;
    float autoScale;
};

// The two-by-two case traces as mean (1+2+3+4)/4 = 2.5 and variance (2.25+0.25+0.25+2.25)/4 =
// 1.25, which divides by the count rather than count − 1, so the standard deviation is √1.25 ≈
// 1.118034. The flat, single and empty grids have zero deviation and must all give
// SurfaceModel::flatGridScale.
TEST(SurfaceModelStatistics, MeanVarianceDeviationAndAutomaticScale) {
    const StatisticsCase cases[] = {
        {"two by two", 2, 2, {1, 2, 3, 4}, 2.5f, 1.25f, 1.118034f, 3.31269f},
        // A flat grid has no deviation: its scale is a finite fallback, not infinity.
        {"flat", 3, 2, {5, 5, 5, 5, 5, 5}, 5.0f, 0.0f, 0.0f, SurfaceModel::flatGridScale},
        {"single sample", 1, 1, {-7}, -7.0f, 0.0f, 0.0f, SurfaceModel::flatGridScale},
        {"empty", 0, 0, {}, 0.0f, 0.0f, 0.0f, SurfaceModel::flatGridScale},
    };
    for (const StatisticsCase& c : cases) {
        SCOPED_TRACE(c.name);
        SurfaceModel model;
        // Assigned straight to res with no output arrays, so only computeStatistics runs.
        model.res = gridRecord(c.width, c.height, c.heights);
        model.computeStatistics();
        EXPECT_FLOAT_EQ(model.mean, c.mean);
        EXPECT_FLOAT_EQ(model.variance, c.variance);
        EXPECT_NEAR(model.stdDev, c.stdDev, 1e-6f);
        EXPECT_NEAR(model.autoScale, c.autoScale, 1e-4f);
        // Without a hand-set scale, computing statistics also copies the new autoScale into
        // defaultAutoScale.
        EXPECT_EQ(model.defaultAutoScale, model.autoScale);
        EXPECT_TRUE(std::isfinite(model.getAutoScale()));
    }
}

TEST(SurfaceModelStatistics, UseTheRecordsGridAndKeepAHandSetScale) {
    const std::vector<double> filtered{100, 200, 300, 400};
    SurfaceModel model;
    model.res = gridRecord(2, 2, {1, 2, 3, 4});
    // The pointer must stay valid while the model may read it; here the filtered values are
    // ignored, since the mean comes out as 2.5, the mean of the record's heights.
    model.filteredHeights = filtered.data();
    model.useFiltered = true;
    // With manualScale set, both autoScale and defaultAutoScale must keep their hand-set values
    // through the computation.
    model.manualScale = true;
    model.autoScale = 42.0f;
    model.defaultAutoScale = 9.0f;
    model.computeStatistics();
    EXPECT_FLOAT_EQ(model.mean, 2.5f);
    EXPECT_FLOAT_EQ(model.autoScale, 42.0f);
    EXPECT_FLOAT_EQ(model.defaultAutoScale, 9.0f);
}

TEST(SurfaceModelStatistics, AreComputedOncePerGrid) {
    SurfaceModel model;
    Mesh mesh(1);
    const resFile first = gridRecord(2, 2, {1, 2, 3, 4});
    // Returns whether a build printed "Setting Mean...", which this test takes as the sign that
    // statistics were recomputed. The text is searched for rather than compared, so other build
    // output does not matter.
    const auto rebuild = [&](const resFile& record) {
        testing::internal::CaptureStdout();
        mesh.build(model, record, true, false);
        return testing::internal::GetCapturedStdout().find("Setting Mean...") != std::string::npos;
    };
    model.res = first;
    model.computeStatistics(); // as a load does
    // After computeStatistics on the first record, rebuilding from that same record must not
    // recompute, twice in a row.
    EXPECT_FALSE(rebuild(first));
    EXPECT_FALSE(rebuild(first));
    EXPECT_FLOAT_EQ(model.mean, 2.5f);
    // Another grid of the same values is another grid: its statistics are its own.
    EXPECT_TRUE(rebuild(gridRecord(2, 2, {5, 6, 7, 8})));
    EXPECT_FLOAT_EQ(model.mean, 6.5f);
}

// --- vertices, bands and extremes -------------------------------------------------------------

// A grid whose highest height lies in row 0 and whose lowest lies in column 0, away from the
// first height, so extremes that skip the first row or column miss them.
std::vector<double> bandTestGrid(int32_t width, int32_t height) {
    std::vector<double> heights;
    for (int32_t r = 0; r < height; ++r) {
        for (int32_t c = 0; c < width; ++c) {
            // Gives small mixed values, for example column 1 of row 0: 7 % 17 − 8 + 0.25 = −0.75.
            heights.push_back(((c * 7 + r * 13) % 17) - 8.0 + 0.25 * c);
        }
    }
    // For width 4 this is column 2 of row 0; min keeps the index inside row 0 for narrower grids.
    heights[static_cast<std::size_t>(std::min(2, width - 1))] = 100.0;
    // The first height of the last row; with one row this overwrites index 0.
    heights[static_cast<std::size_t>((height - 1) * width)] = -100.0;
    return heights;
}

TEST(SurfaceModelVertices, EveryBandWritesEachOfItsCellsAndNothingElse) {
    constexpr int32_t width = 4;
    // Cell-row counts (height − 1) of 0, 1, 5, 6, 7, 12, 13 and 14 fall below, on and just above
    // multiples of seven, the worker count named by the closing comparison.
    for (const int32_t height : {1, 2, 6, 7, 8, 13, 14, 15}) {
        SCOPED_TRACE("rows " + std::to_string(height));
        const std::vector<double> heights = bandTestGrid(width, height);
        const resFile record = gridRecord(width, height, heights);
        // There are width − 1 columns by height − 1 rows of cells; height 1 gives 0 cells and a
        // Mesh made only of guard floats.
        const int64_t cells = int64_t{width - 1} * (height - 1);
        SurfaceModel model;
        Mesh mesh(cells);
        mesh.build(model, record, true, true);

        for (int64_t cell = 0; cell < cells; ++cell) {
            // Cells are numbered row by row over width − 1 columns: with width 4, cell 4 is column
            // 1 of row 1.
            const int64_t c = cell % (width - 1);
            const int64_t r = cell / (width - 1);
            for (int v = 0; v < 6; ++v) {
                const int64_t column = c + cornerColumn[v];
                const int64_t row = r + cornerRow[v];
                // Grid points lie 1/1000 apart in x and y and keep their raw height as z, so
                // column 2 of row 1 must sit at (0.002, 0.001, heights[6]).
                const glm::vec3 expected{static_cast<float>(column) / 1000.0f,
                                         static_cast<float>(row) / 1000.0f,
                                         static_cast<float>(heights[row * width + column])};
                // An ASSERT failure inside these loops ends the whole test at the first wrong
                // vertex.
                ASSERT_EQ(mesh.vertex(cell * 6 + v), expected) << "cell " << cell;
                // Only checks that the colour slot was written; the colour values themselves are
                // covered by the colour tests.
                ASSERT_FALSE(std::isnan(mesh.colour(cell * 6 + v).r)) << "cell " << cell;
            }
            for (int t = 0; t < 2; ++t) {
                // Each triangle's normal must have unit length.
                ASSERT_NEAR(glm::length(mesh.normals[cell * 2 + t]), 1.0f, 1e-5f);
            }
        }
        EXPECT_TRUE(mesh.guardsIntact());
        // The extremes are taken over the full list, so they are the planted 100 and −100, which
        // must not be missed by any worker.
        const auto [lowest, highest] = std::minmax_element(heights.begin(), heights.end());
        EXPECT_EQ(model.trueMax, static_cast<float>(*highest));
        EXPECT_EQ(model.trueMin, static_cast<float>(*lowest));
        // Without crop the shown range equals the raw range, and the model's copy of the record
        // carries the same values.
        EXPECT_EQ(model.zMax, model.trueMax);
        EXPECT_EQ(model.zMin, model.trueMin);
        EXPECT_EQ(model.res.zMax, model.zMax);
        EXPECT_EQ(model.res.zMin, model.zMin);

        // One worker builds exactly what seven build.
        Mesh single(cells);
        // Points the model's outputs at fresh NaN arrays and rebuilds with one worker. memcmp then
        // compares raw bytes, guard zones included, which match because both sets of arrays were
        // filled with the same NaN.
        model.vertices = single.vertices.data();
        model.colours = single.colours.data();
        model.faceNormals = single.normals.data();
        model.buildGeometry(false, 1);
        EXPECT_EQ(0, std::memcmp(single.vertices.data(), mesh.vertices.data(),
                                 mesh.vertices.size() * sizeof(float)));
        EXPECT_EQ(0, std::memcmp(single.normals.data(), mesh.normals.data(),
                                 mesh.normals.size() * sizeof(glm::vec3)));
    }
}

// A single row or column has no cells, so nothing may be written, yet the extremes still cover
// every sample; the one-row case gives −2 and 9, and the empty grids give 0 for both.
TEST(SurfaceModelVertices, GridsWithoutCellsWriteNothingAndCrashNothing) {
    struct Case {
        const char* name;
        resFile record;
        float trueMin;
        float trueMax;
    };
    const Case cases[] = {
        {"one row", gridRecord(4, 1, {3, -2, 9, 1}), -2.0f, 9.0f},
        {"one column", gridRecord(1, 3, {3, -2, 9}), -2.0f, 9.0f},
        {"empty", gridRecord(0, 0, {}), 0.0f, 0.0f},
        {"no samples in a row", gridRecord(0, 5, {}), 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the heat-map path and the image path must cope with a grid that has no cells.
        for (const bool heatMap : {true, false}) {
            SurfaceModel model;
            model.bitmapColours = true; // a missing image: grey
            Mesh mesh(0);
            mesh.build(model, c.record, heatMap, true);
            EXPECT_EQ(model.cellCount(), 0);
            EXPECT_TRUE(mesh.guardsIntact());
            EXPECT_EQ(model.trueMin, c.trueMin);
            EXPECT_EQ(model.trueMax, c.trueMax);
        }
    }
    SurfaceModel withoutArrays;
    // Null arrays with a default resFile must not crash and must still leave a finite scale.
    withoutArrays.setModelValues(nullptr, nullptr, nullptr, resFile(), 1.0f, false, true, true);
    EXPECT_EQ(withoutArrays.zMax, 0.0f);
    EXPECT_TRUE(std::isfinite(withoutArrays.autoScale));
}

TEST(SurfaceModelVertices, CropClampsEveryHeightTheFirstIncluded) {
    // The clamped height shows in all vertices of the point; the raw extremes stay.
    std::vector<double> heights(9, 0.0);
    // Index 4 of a 3 × 3 grid stored row by row is column 1 of row 1.
    heights[4] = 5.0; // (1, 1)
    SurfaceModel model;
    model.crop = true;
    model.cropMin = -1.0f;
    model.cropMax = 1.0f;
    Mesh mesh(4);
    mesh.build(model, gridRecord(3, 3, heights), true, false);
    int found = 0;
    // The 3 × 3 grid has 4 cells and 24 vertices. Point (1,1) appears twice as corner (1,1) of
    // cell 0, once as corner (0,1) of cell 1, once as corner (1,0) of cell 2 and twice as corner
    // (0,0) of cell 3: six vertices in all.
    for (int64_t v = 0; v < 24; ++v) {
        const glm::vec3 p = mesh.vertex(v);
        // Exact comparison holds because the vertex x and y are built by the same division by
        // 1000.0f.
        if (p.x == 0.001f && p.y == 0.001f) {
            EXPECT_EQ(p.z, 1.0f);
            ++found;
        }
    }
    EXPECT_EQ(found, 6);
    // trueMax keeps the raw 5 while zMax reports the clamped 1.
    EXPECT_EQ(model.trueMax, 5.0f);
    EXPECT_EQ(model.zMax, 1.0f);

    // A first height above the crop range is clamped like any other.
    std::vector<double> firstHigh(9, 0.0);
    firstHigh[0] = 5.0;
    firstHigh[8] = -3.0;
    // The same model with crop still set: index 0 becomes vertex 0 of cell 0, and index 8 (column
    // 2, row 2) makes −3 the raw minimum, which is clamped to −1.
    mesh.build(model, gridRecord(3, 3, firstHigh), true, false);
    EXPECT_EQ(mesh.vertex(0).z, 1.0f);
    EXPECT_EQ(model.trueMax, 5.0f);
    EXPECT_EQ(model.zMax, 1.0f);
    EXPECT_EQ(model.trueMin, -3.0f);
    EXPECT_EQ(model.zMin, -1.0f);
    EXPECT_TRUE(mesh.guardsIntact());
}

// Built without crop, so z starts raw. clampToCrop then changes only z, in place, over the 12
// vertices: 7 becomes 1, −9 becomes −1, and 0.5 stays.
TEST(SurfaceModelVertices, ClampToCropClampsTheHeightOfEveryVertexOfTheCells) {
    SurfaceModel model;
    Mesh mesh(2);
    mesh.build(model, gridRecord(3, 2, {-5, 0.5, 5, 7, -0.25, -9}), true, false);
    // A copy taken before clamping, to compare against.
    const std::vector<float> built = mesh.vertices;
    model.cropMin = -1.0f;
    model.cropMax = 1.0f;
    model.clampToCrop(mesh.vertices.data());
    for (int64_t v = 0; v < 12; ++v) {
        const glm::vec3 before = Mesh::at(built, v);
        EXPECT_EQ(mesh.vertex(v), glm::vec3(before.x, before.y, std::clamp(before.z, -1.f, 1.f)));
    }
    EXPECT_TRUE(mesh.guardsIntact());
}

TEST(SurfaceModelVertices, FaceNormals) {
    SurfaceModel model;
    Mesh flat(4);
    // A flat grid must give exactly (0, 0, 1) for all eight normals, with no rounding.
    flat.build(model, gridRecord(3, 3, std::vector<double>(9, 2.5)), true, true);
    for (int64_t n = 0; n < 8; ++n) {
        EXPECT_EQ(flat.normals[n], glm::vec3(0, 0, 1));
    }

    // The plane z = x: both triangles lean towards -x.
    Mesh tilted(1);
    // Column 0 holds 0 and column 1 holds 0.001, with points 0.001 apart, so z rises exactly with
    // x and both normals are (−1, 0, 1)/√2.
    tilted.build(model, gridRecord(2, 2, {0.0, 0.001, 0.0, 0.001}), true, true);
    const float half = std::sqrt(0.5f);
    expectNear(tilted.normals[0], {-half, 0.0f, half});
    expectNear(tilted.normals[1], {-half, 0.0f, half});

    Mesh without(1);
    // The same model with normals off must leave the normal slots NaN.
    without.build(model, gridRecord(2, 2, {0, 1, 2, 3}), true, false);
    EXPECT_TRUE(std::isnan(without.normals[0].x));
    EXPECT_TRUE(std::isnan(without.normals[1].x));
}

TEST(SurfaceModelVertices, FilteredHeightsShapeTheMeshButNotTheStatistics) {
    const std::vector<double> filtered{10, 20, 30, 40};
    Mesh mesh(1);
    // The constructor that takes the arrays builds at once, so vertex 0 already holds the record's
    // height at (0, 0).
    SurfaceModel model(mesh.vertices.data(), mesh.colours.data(), mesh.normals.data(),
                       gridRecord(2, 2, {1, 2, 3, 4}), 1.0f, false, true, false);
    EXPECT_EQ(mesh.vertex(0).z, 1.0f);
    EXPECT_EQ(model.zMax, 4.0f);

    model.filteredHeights = filtered.data();
    // Rebuilds from filteredHeights: vertex 0 takes 10 and zMax becomes 40, but the mean stays the
    // record's 2.5.
    model.useFilteredHeights();
    EXPECT_TRUE(model.useFiltered);
    EXPECT_EQ(mesh.vertex(0).z, 10.0f);
    EXPECT_EQ(model.zMax, 40.0f);
    EXPECT_FLOAT_EQ(model.mean, 2.5f);
}

// --- colours ----------------------------------------------------------------------------------

TEST(HeatMapScale, ColoursAcrossTheRange) {
    struct Case {
        float z;
        glm::vec3 colour;
    };
    // Six stops over 0 to 100 make five bands 20 wide. A height of 10 lies halfway through the
    // first band, 50 lies halfway between stops 2 and 3, and 100 gives the last stop. Heights
    // outside the range, and NaN, give grey.
    const Case cases[] = {
        {0.0f, {0.6f, 0.4f, 1.0f}},   {10.0f, {0.3f, 0.2f, 1.0f}},  {50.0f, {0.5f, 1.0f, 0.0f}},
        {100.0f, {1.0f, 0.0f, 0.0f}}, {120.0f, zelvar::greyColour}, {-1.0f, zelvar::greyColour},
        {nan, zelvar::greyColour},
    };
    const zelvar::HeatMapScale scale(zelvar::heatMapStops, 0.0f, 100.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        expectNear(scale.colourOf(c.z), c.colour);
    }
    // A range of zero width and a reversed range both colour grey.
    expectNear(zelvar::HeatMapScale(zelvar::heatMapStops, 3.0f, 3.0f).colourOf(3.0f),
               zelvar::greyColour);
    expectNear(zelvar::HeatMapScale(zelvar::heatMapStops, 5.0f, 1.0f).colourOf(3.0f),
               zelvar::greyColour);
}

TEST(HeatMapScale, TheTopOfTheRangeGetsTheTopColourWhateverTheRounding) {
    // Ranges where the percentage of the top height rounds above 100, or that of the height
    // just below it rounds into a band past the last pair of stops.
    const float lo = -0x1.8fe894p+5f;
    const float hi = -0x1.29801cp+5f;
    EXPECT_EQ(zelvar::HeatMapScale(zelvar::heatMapStops, lo, hi).colourOf(hi),
              zelvar::heatMapStops.back());

    // Four stops give three bands, so the top-of-range check also covers a stop count other than
    // six.
    const std::array<glm::vec3, 4> fourStops{{{0, 0, 1}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}};
    const zelvar::HeatMapScale four(fourStops, -0x1.098798p+3f, 0x1.8dbf74p+5f);
    expectNear(four.colourOf(0x1.8dbf72p+5f), fourStops.back());
}

// The colour by the percentage of the range, computed directly for every height.
glm::vec3 colourByPercent(std::span<const glm::vec3> stops, float lo, float hi, float z) {
    // Example: six stops over 0 to 100 with z = 50 give 5 bands, step 20, percent 50 and band
    // floor(50 / 20) = 2. The colour is stops[2] + (stops[3] − stops[2]) / 20 × (50 − 40), halfway
    // between them. The min clamps percent 100 (band 5) into the last band, 4.
    const auto bands = static_cast<float>(stops.size() - 1);
    const float step = (hi - lo) / bands;
    const float percent = (z - lo) * 100.0f / (hi - lo);
    const auto band = std::min(static_cast<std::size_t>(std::floor(percent / (100.0f / bands))),
                               stops.size() - 2);
    const glm::vec3 a = stops[band];
    const glm::vec3 b = stops[band + 1];
    return (b - a) / step * (z - (lo + static_cast<float>(band) * step)) + a;
}

// Around every band edge, collects 48 consecutive floats starting 24 below the edge, so heights on
// both sides of any rounding are tried, plus 1001 evenly spaced heights. Each one inside [lo, hi)
// must match colourByPercent exactly.
TEST(HeatMapScale, BandEdgesFallWhereThePercentageOfTheRangePutsThem) {
    const std::array<glm::vec3, 4> fourStops{{{0, 0, 1}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}};
    const std::span<const glm::vec3> six = zelvar::heatMapStops;
    struct Case {
        std::span<const glm::vec3> stops;
        float lo;
        float hi;
    };
    const Case cases[] = {{six, 0.0f, 100.0f},
                          {six, -0x1.8fe894p+5f, -0x1.29801cp+5f},
                          {six, -3.7f, 12.9f},
                          {six, 1e-3f, 1.0001e-3f},
                          {fourStops, -0x1.098798p+3f, 0x1.8dbf74p+5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hi);
        const zelvar::HeatMapScale scale(c.stops, c.lo, c.hi);
        const float step = (c.hi - c.lo) / static_cast<float>(c.stops.size() - 1);
        std::vector<float> heights;
        for (std::size_t edge = 0; edge < c.stops.size(); ++edge) {
            float z = c.lo + static_cast<float>(edge) * step;
            for (int i = 0; i < 24; ++i) {
                // nextafter moves one representable float at a time, so 24 steps cover the floats
                // nearest the edge whatever the range's magnitude.
                z = std::nextafter(z, -INFINITY);
            }
            for (int i = 0; i < 48; ++i, z = std::nextafter(z, INFINITY)) {
                heights.push_back(z);
            }
        }
        for (int i = 0; i <= 1000; ++i) {
            heights.push_back(c.lo + (c.hi - c.lo) * static_cast<float>(i) / 1000.0f);
        }
        for (const float z : heights) {
            // The top height is left out here; the test above checks it.
            if (z >= c.lo && z < c.hi) {
                // glm's == compares floats exactly, so the scale must produce bit-for-bit the same
                // colour as the direct computation.
                ASSERT_EQ(scale.colourOf(z), colourByPercent(c.stops, c.lo, c.hi, z)) << z;
            }
        }
    }
}

TEST(SurfaceModelColours, HeatMapOverTheShownOrTheChosenRange) {
    SurfaceModel model;
    Mesh mesh(1);
    const float lo = -0x1.8fe894p+5f;
    const float hi = -0x1.29801cp+5f;
    // In row-major order this puts lo at (0,0) and (1,1) and hi at (1,0) and (0,1).
    mesh.build(model, gridRecord(2, 2, {lo, hi, hi, lo}), true, false);
    // The first two vertices lie on (0, 0) and (1, 1), the lowest height; the third and fifth
    // on (0, 1) and (1, 0), the highest.
    expectNear(mesh.colour(0), zelvar::heatMapStops.front());
    expectNear(mesh.colour(1), zelvar::heatMapStops.front());
    // The top must match the last stop exactly, while the bottom only needs to be near the first.
    EXPECT_EQ(mesh.colour(2), zelvar::heatMapStops.back());
    EXPECT_EQ(mesh.colour(4), zelvar::heatMapStops.back());

    model.useGlobalRange = true;
    // A global range of zero width makes all six vertices grey, like a zero-width HeatMapScale.
    model.globalMin = model.globalMax = -40.0f;
    mesh.build(model, gridRecord(2, 2, {-40, -40, -40, -40}), true, false);
    for (int64_t v = 0; v < 6; ++v) {
        EXPECT_EQ(mesh.colour(v), zelvar::greyColour);
    }
    EXPECT_TRUE(mesh.guardsIntact());
}

// Heights of any finite size keep the statistics, the range and the colours finite; heights the
// view cannot draw (NaN, infinities, beyond the float range) are left out and coloured grey.
TEST(SurfaceModelColours, HugeAndMissingHeightsStayFiniteAndCorrect) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::vector<double> ramp; // 3 x 2 grid, columns left to right, both rows alike
        float lowest;             // expected zMin (and trueMin)
        float highest;            // expected zMax (and trueMax)
    };
    const Case cases[] = {
        {"0 to 1e37", {0, 5e36, 1e37}, 0.0f, 1e37f},
        {"-1e37 to 1e37", {-1e37, 0, 1e37}, -1e37f, 1e37f},
        {"near the float limits", {-3e38, 0, 3e38}, -3e38f, 3e38f},
        {"NaN amid", {0, std::nan(""), 10}, 0.0f, 10.0f},
        {"infinities amid", {-inf, 0, 10}, 0.0f, 10.0f},
        {"beyond the float range", {1e300, 0, 10}, 0.0f, 10.0f},
        // So narrow that the colour change per unit of height overflows a float.
        {"a few of the smallest floats", {0, 5e-45, 1e-44}, 0.0f, 1e-44f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> heights = c.ramp;
        // Appends a copy of the ramp so both rows hold the same three heights.
        heights.insert(heights.end(), c.ramp.begin(), c.ramp.end());
        SurfaceModel model;
        Mesh mesh(2);
        mesh.build(model, gridRecord(3, 2, heights), true, true);
        // Each statistic must stay finite even when the heights' squares or differences exceed the
        // float range.
        for (const float value : {model.mean, model.variance, model.stdDev, model.autoScale}) {
            EXPECT_TRUE(std::isfinite(value)) << value;
        }
        EXPECT_GT(model.autoScale, 0.0f);
        EXPECT_FLOAT_EQ(model.zMin, c.lowest);
        EXPECT_FLOAT_EQ(model.zMax, c.highest);
        EXPECT_FLOAT_EQ(model.trueMin, c.lowest);
        EXPECT_FLOAT_EQ(model.trueMax, c.highest);
        // Cell 1 joins columns 1 and 2: its second vertex stands on the top of the range.
        const int64_t topVertex = 6 + 1;
        EXPECT_EQ(mesh.colour(topVertex), zelvar::heatMapStops.back());
        for (int64_t v = 0; v < 12; ++v) {
            const glm::vec3 colour = mesh.colour(v);
            const float z = mesh.vertex(v).z;
            // Only vertices whose z is not finite must be grey; every colour, grey or not, must
            // lie in [0, 1].
            if (!std::isfinite(z)) {
                EXPECT_EQ(colour, zelvar::greyColour) << v;
            }
            for (int i = 0; i < 3; ++i) {
                EXPECT_TRUE(colour[i] >= 0.0f && colour[i] <= 1.0f) << v << ' ' << colour[i];
            }
        }
        EXPECT_TRUE(mesh.guardsIntact());
    }
    // The spread of a ramp across the whole float range, measured in double.
    SurfaceModel wide;
    // Deviations of ±1e37 square to 1e74, past the float maximum, yet the standard deviation must
    // come out as 1e37.
    wide.res = gridRecord(2, 1, {-1e37, 1e37});
    wide.computeStatistics();
    EXPECT_NEAR(wide.mean, 0.0f, 1e30f); // float rounding of the first height
    EXPECT_FLOAT_EQ(wide.stdDev, 1e37f);
}

// An image of one byte value throughout.
testsupport::BmpImage uniformImage(int32_t width, int32_t height, uint16_t bits, uint8_t value) {
    testsupport::BmpImage image;
    image.width = width;
    image.height = height;
    image.bitsPerPixel = bits;
    // The byte count is width × height × bits / 8 with no row padding, so a 2 × 2 image at 24 bits
    // holds 12 bytes.
    image.pixels.assign(static_cast<std::size_t>(width * height * bits / 8), value);
    return image;
}

// A 3 x 2 image and grid: image row r (rows are stored bottom first) colours grid row r.
testsupport::BmpImage testImage(uint16_t bits) {
    testsupport::BmpImage image;
    image.width = 3;
    image.height = 2;
    image.bitsPerPixel = bits;
    for (uint8_t i = 0; i < 6 * bits / 8; ++i) {
        // Byte i is i × 40 + 15 reduced modulo 256 by the cast: i = 7 gives 295, stored as 39. An
        // 8-bit image holds 6 bytes and a 24-bit image 18.
        image.pixels.push_back(static_cast<uint8_t>(i * 40 + 15));
    }
    return image;
}

// The colour the grid point (column, row) must get from testImage(bits).
glm::vec3 expectedPixel(uint16_t bits, int64_t column, int64_t row) {
    const testsupport::BmpImage image = testImage(bits);
    // Grid row 0 therefore reads pixel row 1 of the array, and grid row 1 reads row 0.
    const int64_t drawnRow = image.height - 1 - row; // the image as drawn, top row first
    if (bits == 24) {
        // Three consecutive bytes are taken as red, green and blue and divided by 255; column 1 of
        // grid row 0 reads bytes 12 to 14.
        const auto* rgb = &image.pixels[static_cast<std::size_t>((drawnRow * 3 + column) * 3)];
        return glm::vec3(rgb[0], rgb[1], rgb[2]) / 255.0f;
    }
    // An 8-bit pixel is one byte used as a grey level and divided by 256, not 255, as the
    // white-pixel test also requires.
    return glm::vec3(image.pixels[static_cast<std::size_t>(drawnRow * 3 + column)] / 256.0f);
}

TEST(SurfaceModelColours, FolderImageColoursEachVertexFromItsPixel) {
    testsupport::TempFolder folder;
    for (const uint16_t bits : {8, 24}) {
        SCOPED_TRACE(bits);
        resFile record = gridRecord(3, 2, {0, 1, 2, 3, 4, 5});
        record.chosenBitmap = testsupport::writeBmpFile(folder.file("image.bmp"), testImage(bits));
        SurfaceModel model;
        model.bitmapColours = true;
        Mesh mesh(2);
        mesh.build(model, record, false, false);
        for (int64_t cell = 0; cell < 2; ++cell) {
            for (int v = 0; v < 6; ++v) {
                // The grid is 3 wide with both cells in one row, so the cell index is also its
                // starting column and the row comes from cornerRow alone.
                expectNear(mesh.colour(cell * 6 + v),
                           expectedPixel(bits, cell + cornerColumn[v], cornerRow[v]), 1e-7f);
            }
        }
        EXPECT_TRUE(mesh.guardsIntact());
    }
}

TEST(SurfaceModelColours, WhitePixelsGiveOneOr255Over256) {
    testsupport::TempFolder folder;
    for (const auto& [bits, level] :
         {std::pair{uint16_t{8}, 255.0f / 256.0f}, std::pair{uint16_t{24}, 1.0f}}) {
        const testsupport::BmpImage white = uniformImage(2, 2, bits, 255);
        resFile record = gridRecord(2, 2, {0, 0, 0, 0});
        record.chosenBitmap = testsupport::writeBmpFile(folder.file("white.bmp"), white);
        SurfaceModel model;
        model.bitmapColours = true;
        Mesh mesh(1);
        mesh.build(model, record, false, false);
        for (int64_t v = 0; v < 6; ++v) {
            EXPECT_EQ(mesh.colour(v), glm::vec3(level));
        }
    }
}

TEST(SurfaceModelColours, ImagesThatDoNotFitTheGridGiveGrey) {
    testsupport::TempFolder folder;
    const auto image = [](int32_t width, int32_t height, uint16_t bits) {
        return uniformImage(width, height, bits, 200);
    };
    struct Case {
        const char* name;
        testsupport::BmpImage image;
    };
    // Each image differs from the 3 × 2 grid in exactly one way: size, bit depth or row order.
    const Case cases[] = {
        {"narrower", image(2, 2, 24)},
        {"shorter", image(3, 1, 24)},
        {"larger", image(4, 3, 8)},
        {"32 bits", image(3, 2, 32)},
        {"top row first",
         [&] {
             auto topDown = image(3, 2, 24);
             topDown.topDown = true;
             return topDown;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resFile record = gridRecord(3, 2, {0, 1, 2, 3, 4, 5});
        record.chosenBitmap = testsupport::writeBmpFile(folder.file("image.bmp"), c.image);
        SurfaceModel model;
        model.bitmapColours = true;
        Mesh mesh(2);
        mesh.build(model, record, false, false);
        for (int64_t v = 0; v < 12; ++v) {
            EXPECT_EQ(mesh.colour(v), zelvar::greyColour);
        }
        EXPECT_TRUE(mesh.guardsIntact());
    }
}

TEST(SurfaceModelColours, AnImageThatFailsToReadGivesGreyEvenWithOldPixelsLeft) {
    testsupport::TempFolder folder;
    resFile record = gridRecord(3, 2, {0, 1, 2, 3, 4, 5});
    record.chosenBitmap = testsupport::writeBmpFile(folder.file("image.bmp"), testImage(24));
    // Reading the real image succeeds at 24 bits and leaves its pixels in the record before the
    // path is switched to a file that does not exist.
    ASSERT_EQ(record.readBitmap(), 24);
    record.chosenBitmap = folder.file("missing.bmp").string();
    SurfaceModel model;
    model.bitmapColours = true;
    Mesh mesh(2);
    mesh.build(model, record, false, false);
    EXPECT_EQ(mesh.colour(0), zelvar::greyColour);
    EXPECT_EQ(mesh.colour(11), zelvar::greyColour);
}

TEST(SurfaceModelColours, GreyWithoutHeatMapOrImage) {
    SurfaceModel model;
    Mesh mesh(2);
    // With neither the heat map nor bitmapColours set, every vertex is grey.
    mesh.build(model, gridRecord(3, 2, {0, 1, 2, 3, 4, 5}), false, false);
    for (int64_t v = 0; v < 12; ++v) {
        EXPECT_EQ(mesh.colour(v), zelvar::greyColour);
    }
    EXPECT_TRUE(mesh.guardsIntact());
}

// --- colour key and debugging output ---------------------------------------------------------

TEST(SurfaceModelKey, SixStopsGiveFiveQuadsFromTopToBottom) {
    std::array<glm::vec3, 6> stops = zelvar::heatMapStops;
    std::reverse(stops.begin(), stops.end()); // the key shows red at the top
    // Five quads × 6 vertices × 3 floats = 90 floats, followed by the guard.
    std::vector<float> keyVertices(90 + guardFloats, nan);
    std::vector<float> keyColours(90 + guardFloats, nan);
    SurfaceModel::buildKeyGeometry(stops, keyVertices.data(), keyColours.data(), 1.4f, 0.05f,
                                   {0.75f, 0.0f});
    for (int quad = 0; quad < 5; ++quad) {
        SCOPED_TRACE(quad);
        // Each quad is 1.4 / 5 = 0.28 high, and the key is centred on y 0, so it starts at 0.7;
        // the width 0.05 centred on x 0.75 spans 0.725 to 0.775. Quad 1 runs from 0.42 down to
        // 0.14.
        const float top = 0.7f - 0.28f * static_cast<float>(quad);
        const float bottom = top - 0.28f;
        const float corners[6][2] = {{0.725f, top}, {0.725f, bottom}, {0.775f, top},
                                     {0.775f, top}, {0.725f, bottom}, {0.775f, bottom}};
        for (int v = 0; v < 6; ++v) {
            const int64_t index = quad * 6 + v;
            expectNear(Mesh::at(keyVertices, index), {corners[v][0], corners[v][1], 0.0f});
            const bool atTop = corners[v][1] == top;
            // Top vertices take stops[quad] and bottom ones stops[quad + 1], so neighbouring quads
            // share the colour at their common edge.
            EXPECT_EQ(Mesh::at(keyColours, index), stops[quad + (atTop ? 0 : 1)]);
        }
    }
    EXPECT_TRUE(std::all_of(keyVertices.begin() + 90, keyVertices.end(),
                            [](float v) { return std::isnan(v); }));
    EXPECT_TRUE(std::all_of(keyColours.begin() + 90, keyColours.end(),
                            [](float v) { return std::isnan(v); }));

    // One stop has nothing to shade between: nothing is written.
    std::vector<float> untouched(18, nan);
    // The same buffer serves as both vertices and colours, and only its first float is checked.
    SurfaceModel::buildKeyGeometry(std::span(stops).first(1), untouched.data(), untouched.data(),
                                   1.4f, 0.05f, {0.75f, 0.0f});
    EXPECT_TRUE(std::isnan(untouched[0]));
}

TEST(SurfaceModelDebug, PrintBufferWritesAtMostTenValuesAndNoneBeyondTheArray) {
    std::ostringstream text;
    // Sends std::cout into the string stream and restores it before any expectation, so failure
    // messages still reach the console.
    std::streambuf* previous = std::cout.rdbuf(text.rdbuf());
    const std::vector<double> twelve(12, 1.5);
    SurfaceModel::printBuffer(twelve);
    SurfaceModel::printBuffer(std::span(twelve).first(2));
    std::cout.rdbuf(previous);
    const std::string out = text.str();
    // Ten lines from the twelve-value buffer plus two from the two-value buffer make twelve
    // newlines.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 12);
    // The output must end with this 20-character line, written for the short buffer's second
    // value.
    EXPECT_EQ(out.rfind(" BUFFER 1   === 1.5\n"), out.size() - 20);
}

} // namespace
