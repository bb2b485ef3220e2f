#include "view/model/cell_indices.h"
#include "view/model/heat_map.h"
#include "view/model/surface_band.h"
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

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr int64_t guardFloats = 36; // checked after the end of every output array

// Grid points of a cell's six vertices, as offsets from the cell's corner (c, r), as the
// six-slot mesh of earlier versions laid them out: the indices must keep that order.
constexpr int64_t cornerColumn[6] = {0, 1, 0, 0, 1, 1};
constexpr int64_t cornerRow[6] = {0, 1, 1, 0, 0, 1};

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

// The mesh of a record: a vertex and a colour per grid point, in arrays sized for exactly the
// record's points plus a guard zone, all NaN before the build, so a slot left unwritten or a
// write past the end shows; and the cells' indices into them. A vertex of the six-slot layout
// (slot v of cell k at index 6 k + v) is read through the indices, so the tests say what every
// drawn triangle's corners are.
struct Mesh {
    void size(const resFile& record) {
        points =
            record.heights ? int64_t{std::max(record.width, 0)} * std::max(record.height, 0) : 0;
        vertices.assign(static_cast<std::size_t>(points * 3 + guardFloats), nan);
        colours = vertices;
        const int64_t cells = zelvar::cellCount(record.width, record.height);
        indices.assign(static_cast<std::size_t>(std::max<int64_t>(cells, 0) * 6), 0);
        zelvar::writeCellIndices(indices.data(), record.width, record.height, 1);
    }

    void build(SurfaceModel& model, const resFile& record, bool heatMap, float scale = 1.0f) {
        size(record);
        model.setModelValues(vertices.data(), colours.data(), record, scale, false, heatMap);
    }

    bool guardsIntact() const {
        const auto untouched = [](auto first, auto last) {
            return std::all_of(first, last, [](float v) { return std::isnan(v); });
        };
        const auto tail = static_cast<std::ptrdiff_t>(points * 3);
        return untouched(vertices.begin() + tail, vertices.end()) &&
               untouched(colours.begin() + tail, colours.end());
    }

    // Slot `slot` of the six-slot layout.
    glm::vec3 vertex(int64_t slot) const { return at(vertices, pointOf(slot)); }
    glm::vec3 colour(int64_t slot) const { return at(colours, pointOf(slot)); }
    int64_t pointOf(int64_t slot) const { return indices[static_cast<std::size_t>(slot)]; }

    static glm::vec3 at(const std::vector<float>& array, int64_t index) {
        const auto i = static_cast<std::size_t>(index * 3);
        return {array[i], array[i + 1], array[i + 2]};
    }

    int64_t points = 0;
    std::vector<float> vertices;
    std::vector<float> colours;
    std::vector<uint32_t> indices;
};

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
        model.res = gridRecord(c.width, c.height, c.heights);
        model.computeStatistics();
        EXPECT_FLOAT_EQ(model.mean, c.mean);
        EXPECT_FLOAT_EQ(model.variance, c.variance);
        EXPECT_NEAR(model.stdDev, c.stdDev, 1e-6f);
        EXPECT_NEAR(model.autoScale, c.autoScale, 1e-4f);
        EXPECT_EQ(model.defaultAutoScale, model.autoScale);
        EXPECT_TRUE(std::isfinite(model.getAutoScale()));
    }
}

TEST(SurfaceModelStatistics, UseTheRecordsGridAndKeepAHandSetScale) {
    const std::vector<double> filtered{100, 200, 300, 400};
    SurfaceModel model;
    model.res = gridRecord(2, 2, {1, 2, 3, 4});
    model.filteredHeights = filtered.data();
    model.useFiltered = true;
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
    Mesh mesh;
    const resFile first = gridRecord(2, 2, {1, 2, 3, 4});
    model.res = first;
    model.computeStatistics(); // as a load does
    // Changed in place, the grid is still the one whose statistics are held: a rebuild that
    // computed them again would find another mean.
    first.heights[0] = 101.0;
    for (int rebuild = 0; rebuild < 2; ++rebuild) {
        mesh.build(model, first, true);
        EXPECT_FLOAT_EQ(model.mean, 2.5f);
    }
    // Another grid of the same values is another grid: its statistics are its own.
    mesh.build(model, gridRecord(2, 2, {5, 6, 7, 8}), true);
    EXPECT_FLOAT_EQ(model.mean, 6.5f);
}

// Every rebuild writes its steps in order, whether it computes the statistics or holds them,
// and whether it builds the vertices or keeps them (then the lines tell the extremes they hold).
TEST(SurfaceModelLog, EveryRebuildWritesItsStepsInOrder) {
    const std::string statistics = "Setting Mean...\nSetting Variance...\nSetting SD...\n";
    const std::string extremes = "Non-Detailed Rendering\nTrue Min: 1\nTrue Max: 4\nzMin: 1\n"
                                 "zMax: 4\ncropMin: -2\ncropMax: 9\n";
    struct Case {
        const char* name;
        bool newGrid;
        bool manualScale;
        MeshParts parts;
        std::string lines;
    };
    const Case cases[] = {
        {"a new grid", true, false, {}, statistics + "Setting AS...\n" + extremes},
        {"the grid again", false, false, {}, statistics + "Setting AS...\n" + extremes},
        {"a scale set by hand", false, true, {}, statistics + extremes},
        {"colours only", false, false, {false, true}, statistics + "Setting AS...\n" + extremes},
        {"neither", false, true, {false, false}, statistics + extremes},
    };
    SurfaceModel model;
    model.cropMin = -2.0f;
    model.cropMax = 9.0f;
    Mesh mesh;
    resFile record = gridRecord(2, 2, {1, 2, 3, 4});
    mesh.size(record);
    model.setModelValues(mesh.vertices.data(), mesh.colours.data(), record, 1.0f, false, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.newGrid) {
            record = gridRecord(2, 2, {1, 2, 3, 4});
        }
        testing::internal::CaptureStdout();
        model.setModelValues(mesh.vertices.data(), mesh.colours.data(), record, 1.0f, c.manualScale,
                             true, c.parts);
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(output.substr(0, c.lines.size()), c.lines) << output;
    }
}

// A million heights of a million micrometres, one up or down: a running float sum loses more
// of each height the larger it grows (near the end it holds multiples of 2^16), which put the
// mean at 996,426 and the deviation at 3,558.
TEST(SurfaceModelStatistics, KeepTheMeanAndDeviationOfAMillionHeightsFarFromZero) {
    constexpr int32_t side = 1000;
    std::vector<double> heights(static_cast<std::size_t>(side) * side);
    for (std::size_t i = 0; i < heights.size(); ++i) {
        heights[i] = 1e6 + (i % 2 == 0 ? 1.0 : -1.0);
    }
    heights[5] = std::nan(""); // a hole is left out, not counted as a height
    heights[6] = std::nan("");
    SurfaceModel model;
    model.res = gridRecord(side, side, heights);
    model.computeStatistics();
    EXPECT_FLOAT_EQ(model.mean, 1e6f);
    EXPECT_NEAR(model.variance, 1.0f, 1e-5f);
    EXPECT_NEAR(model.stdDev, 1.0f, 1e-5f);
}

// --- vertices, bands and extremes -------------------------------------------------------------

// A grid whose highest height lies in row 0 and whose lowest lies in column 0, away from the
// first height, so extremes that skip the first row or column miss them.
std::vector<double> bandTestGrid(int32_t width, int32_t height) {
    std::vector<double> heights;
    for (int32_t r = 0; r < height; ++r) {
        for (int32_t c = 0; c < width; ++c) {
            heights.push_back(((c * 7 + r * 13) % 17) - 8.0 + 0.25 * c);
        }
    }
    heights[static_cast<std::size_t>(std::min(2, width - 1))] = 100.0;
    heights[static_cast<std::size_t>((height - 1) * width)] = -100.0;
    return heights;
}

TEST(SurfaceModelVertices, EveryBandWritesEachOfItsCellsAndNothingElse) {
    constexpr int32_t width = 4;
    for (const int32_t height : {1, 2, 6, 7, 8, 13, 14, 15}) {
        SCOPED_TRACE("rows " + std::to_string(height));
        const std::vector<double> heights = bandTestGrid(width, height);
        const resFile record = gridRecord(width, height, heights);
        const int64_t cells = int64_t{width - 1} * (height - 1);
        SurfaceModel model;
        Mesh mesh;
        mesh.build(model, record, true);

        for (int64_t cell = 0; cell < cells; ++cell) {
            const int64_t c = cell % (width - 1);
            const int64_t r = cell / (width - 1);
            for (int v = 0; v < 6; ++v) {
                const int64_t column = c + cornerColumn[v];
                const int64_t row = r + cornerRow[v];
                const glm::vec3 expected{static_cast<float>(column) / 1000.0f,
                                         static_cast<float>(row) / 1000.0f,
                                         static_cast<float>(heights[row * width + column])};
                ASSERT_EQ(mesh.vertex(cell * 6 + v), expected) << "cell " << cell;
                ASSERT_FALSE(std::isnan(mesh.colour(cell * 6 + v).r)) << "cell " << cell;
            }
        }
        EXPECT_TRUE(mesh.guardsIntact());
        const auto [lowest, highest] = std::minmax_element(heights.begin(), heights.end());
        EXPECT_EQ(model.trueMax, static_cast<float>(*highest));
        EXPECT_EQ(model.trueMin, static_cast<float>(*lowest));
        EXPECT_EQ(model.zMax, model.trueMax);
        EXPECT_EQ(model.zMin, model.trueMin);
        EXPECT_EQ(model.res.zMax, model.zMax);
        EXPECT_EQ(model.res.zMin, model.zMin);

        // One worker builds exactly what seven build.
        Mesh single;
        single.size(record);
        model.vertices = single.vertices.data();
        model.colours = single.colours.data();
        model.buildGeometry(false, {}, 1);
        EXPECT_EQ(0, std::memcmp(single.vertices.data(), mesh.vertices.data(),
                                 mesh.vertices.size() * sizeof(float)));
    }
}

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
        for (const bool heatMap : {true, false}) {
            SurfaceModel model;
            model.bitmapColours = true; // a missing image: grey
            Mesh mesh;
            mesh.build(model, c.record, heatMap, true);
            EXPECT_EQ(mesh.indices.size(), 0U);
            EXPECT_TRUE(mesh.guardsIntact());
            EXPECT_EQ(model.trueMin, c.trueMin);
            EXPECT_EQ(model.trueMax, c.trueMax);
        }
    }
    SurfaceModel withoutArrays;
    withoutArrays.setModelValues(nullptr, nullptr, resFile(), 1.0f, false, true);
    EXPECT_EQ(withoutArrays.zMax, 0.0f);
    EXPECT_TRUE(std::isfinite(withoutArrays.autoScale));
}

TEST(SurfaceModelVertices, CropClampsEveryHeightTheFirstIncluded) {
    // The clamped height shows in all vertices of the point; the raw extremes stay.
    std::vector<double> heights(9, 0.0);
    heights[4] = 5.0; // (1, 1)
    SurfaceModel model;
    model.crop = true;
    model.cropMin = -1.0f;
    model.cropMax = 1.0f;
    Mesh mesh;
    mesh.build(model, gridRecord(3, 3, heights), true);
    int found = 0;
    for (int64_t v = 0; v < 24; ++v) {
        const glm::vec3 p = mesh.vertex(v);
        if (p.x == 0.001f && p.y == 0.001f) {
            EXPECT_EQ(p.z, 1.0f);
            ++found;
        }
    }
    EXPECT_EQ(found, 6);
    EXPECT_EQ(model.trueMax, 5.0f);
    EXPECT_EQ(model.zMax, 1.0f);

    // A first height above the crop range is clamped like any other.
    std::vector<double> firstHigh(9, 0.0);
    firstHigh[0] = 5.0;
    firstHigh[8] = -3.0;
    mesh.build(model, gridRecord(3, 3, firstHigh), true);
    EXPECT_EQ(mesh.vertex(0).z, 1.0f);
    EXPECT_EQ(model.trueMax, 5.0f);
    EXPECT_EQ(model.zMax, 1.0f);
    EXPECT_EQ(model.trueMin, -3.0f);
    EXPECT_EQ(model.zMin, -1.0f);
    EXPECT_TRUE(mesh.guardsIntact());
}

TEST(SurfaceModelVertices, ClampToCropClampsTheHeightOfEveryVertexOfTheCells) {
    SurfaceModel model;
    Mesh mesh;
    mesh.build(model, gridRecord(3, 2, {-5, 0.5, 5, 7, -0.25, -9}), true);
    const std::vector<float> built = mesh.vertices;
    model.cropMin = -1.0f;
    model.cropMax = 1.0f;
    model.clampToCrop(mesh.vertices.data());
    for (int64_t v = 0; v < 12; ++v) {
        const glm::vec3 before = Mesh::at(built, mesh.pointOf(v));
        EXPECT_EQ(mesh.vertex(v), glm::vec3(before.x, before.y, std::clamp(before.z, -1.f, 1.f)));
    }
    EXPECT_TRUE(mesh.guardsIntact());
}

TEST(SurfaceModelVertices, FilteredHeightsShapeTheMeshButNotTheStatistics) {
    const std::vector<double> filtered{10, 20, 30, 40};
    Mesh mesh;
    const resFile record = gridRecord(2, 2, {1, 2, 3, 4});
    mesh.size(record);
    SurfaceModel model(mesh.vertices.data(), mesh.colours.data(), record, 1.0f, false, true);
    EXPECT_EQ(mesh.vertex(0).z, 1.0f);
    EXPECT_EQ(model.zMax, 4.0f);

    model.filteredHeights = filtered.data();
    model.useFilteredHeights();
    EXPECT_TRUE(model.useFiltered);
    EXPECT_EQ(mesh.vertex(0).z, 10.0f);
    EXPECT_EQ(model.zMax, 40.0f);
    EXPECT_FLOAT_EQ(model.mean, 2.5f);
}

// --- the drawn subsample ----------------------------------------------------------------------

TEST(MeshLayout, TheSmallestStepBringsTheDrawnPointsWithinTheBudgetKeepingTheLastRowAndColumn) {
    constexpr int64_t budget = zelvar::drawnPointBudget;
    struct Case {
        int64_t width;
        int64_t height;
        int64_t step;
    };
    const Case cases[] = {
        {2, 2, 1},          {3, (budget - 1) / 3, 1}, // budget - 1 points
        {1, budget + 1, 2}, {2000, 2000, 1},          // the budget exactly
        {2001, 2000, 2},    {8193, 3, 1},
        {3, 8193, 1},       {2064, 1544, 1},
        {4096, 4096, 3},    {8192, 8192, 5},
        {46340, 46340, 24}, {2, budget * 1000, 2001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const int64_t step = zelvar::sampleStep(c.width, c.height);
        EXPECT_EQ(step, c.step);
        const int64_t columns = zelvar::sampledPoints(c.width, step);
        const int64_t rows = zelvar::sampledPoints(c.height, step);
        EXPECT_LE(columns * rows, budget);
        EXPECT_EQ(zelvar::sampledIndex(columns - 1, c.width, step), c.width - 1);
        EXPECT_EQ(zelvar::sampledIndex(rows - 1, c.height, step), c.height - 1);
        EXPECT_LT(zelvar::sampledIndex(columns - 2, c.width, step), c.width - 1);
        if (step > 1) {
            EXPECT_GT(zelvar::sampledPoints(c.width, step - 1) *
                          zelvar::sampledPoints(c.height, step - 1),
                      budget);
        }
    }
}

// The kept points of a side and the spans of points they stand for: each point goes to the
// nearest kept one (the later one when half-way), and the spans cover the side without overlap.
TEST(MeshLayout, EachKeptPointStandsForTheSpanOfPointsNearestToIt) {
    struct Case {
        int64_t n;
        int64_t step;
        std::vector<zelvar::PointSpan> spans;
    };
    const Case cases[] = {
        {1, 1, {{0, 1}}},
        {3, 1, {{0, 1}, {1, 2}, {2, 3}}},
        {5, 2, {{0, 1}, {1, 3}, {3, 5}}},
        {6, 2, {{0, 1}, {1, 3}, {3, 5}, {5, 6}}}, // kept 0, 2, 4 and the last, 5
        {7, 3, {{0, 2}, {2, 5}, {5, 7}}},
        {10, 4, {{0, 2}, {2, 6}, {6, 9}, {9, 10}}}, // kept 0, 4, 8 and the last, 9
        {4, 100, {{0, 2}, {2, 4}}},                 // a step beyond the side keeps its two ends
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + " at step " + std::to_string(c.step));
        std::vector<zelvar::PointSpan> spans;
        for (int64_t i = 0; i < zelvar::sampledPoints(c.n, c.step); ++i) {
            spans.push_back(zelvar::blockOf(i, c.n, c.step));
        }
        EXPECT_EQ(spans, c.spans);
    }
}

// The step a grid is drawn at: every point whenever its full mesh fits in the memory left,
// whatever its size; only a mesh that does not fit is drawn at a step, at least 2, within the
// point budget, and coarser still while that does not fit either.
TEST(MeshLayout, AGridIsDrawnInFullWheneverItsFullMeshFits) {
    // The view's buffers: positions, colours and normals per drawn point, the drawn cells'
    // indices.
    const auto meshBytes = [](int64_t width, int64_t height, int64_t step) {
        const int64_t columns = zelvar::sampledPoints(width, step);
        const int64_t rows = zelvar::sampledPoints(height, step);
        return 3 * zelvar::meshBufferBytes(columns * rows) + zelvar::indexBytesOf(columns, rows, 1);
    };
    constexpr int64_t gigabyte = int64_t{1} << 30;
    struct Case {
        const char* what;
        int64_t width;
        int64_t height;
        int64_t memoryLeft;
        int64_t step;
    };
    const int64_t spike = meshBytes(2500, 2000, 1);
    const Case cases[] = {
        {"above the budget, fits", 2500, 2000, 24 * gigabyte, 1},
        {"fits exactly", 2500, 2000, spike, 1},
        {"a byte short: the budget's step", 2500, 2000, spike - 1, 2},
        {"within the budget, does not fit: at least 2", 2000, 2000, meshBytes(2000, 2000, 1) - 1,
         2},
        {"8192 x 8192 in 5 GB", 8192, 8192, 5 * gigabyte, 1},
        {"8192 x 8192 in 1 GB", 8192, 8192, gigabyte, 5},
        {"24000 x 24000 in 17 GB", 24000, 24000, 17 * gigabyte, 13},
        {"the budget's mesh does not fit", 24000, 24000, meshBytes(24000, 24000, 13) - 1, 14},
        {"only the corners' mesh fits", 24000, 24000, meshBytes(24000, 24000, 23999), 23999},
        {"nothing fits: the corners", 24000, 24000, 0, 24000},
        {"3 x 3 that does not fit", 3, 3, meshBytes(3, 3, 2), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto fits = [&](int64_t step) {
            return meshBytes(c.width, c.height, step) <= c.memoryLeft;
        };
        EXPECT_EQ(zelvar::meshStep(c.width, c.height, fits), c.step);
    }
}

// What a kept point of a mesh drawn at a step carries: the height of its block farthest from
// the block's mean, so that a single-point peak or pit survives; missing heights are passed by.
TEST(BlockExtreme, KeepsTheSpikeOrPitOfTheBlock) {
    const double missing = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<double> block; // 3 x 3, row-major
        double extreme;
    };
    const Case cases[] = {
        {"spike", {0, 0, 0, 0, 0, 0, 0, 9, 0}, 9},
        {"pit", {1, 1, 1, 1, -7, 1, 1, 1, 1}, -7},
        // From the surface's mean (0) the plateau would be farther than the pit in it.
        {"pit in a plateau above the mean", {5, 5, 5, 5, 3, 5, 5, 5, 5}, 3},
        {"peak in a valley below the mean", {-5, -5, -5, -5, -5, -5, -5, -5, -2}, -2},
        {"the larger of a spike and a pit", {0, 6, 0, 0, 0, 0, -8, 0, 0}, -8},
        {"a tie goes to the first", {0, 0, 2, 0, 0, 0, -2, 0, 0}, 2},
        {"missing heights passed by", {missing, 0, 0, 0, 4, 0, 0, 0, missing}, 4},
        {"nothing but missing heights", std::vector<double>(9, missing), missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double z = zelvar::blockExtreme(c.block.data(), 3, {0, 3}, {0, 3});
        if (std::isnan(c.extreme)) {
            EXPECT_TRUE(std::isnan(z)) << z;
        } else {
            EXPECT_EQ(z, c.extreme);
        }
    }
    // A block within a larger grid reads its own rows and columns only.
    const std::vector<double> grid{0, 0, 0, 0, 50, //
                                   0, 0, 0, 0, 0,  //
                                   0, 0, 7, 1, 0};
    EXPECT_EQ(zelvar::blockExtreme(grid.data(), 5, {1, 3}, {1, 4}), 7.0);
}

TEST(SurfaceModelVertices, ASubsampleKeepsEveryPeakAndPitAndTakesTheExtremesOfAll) {
    // 5 x 3 at step 2: points at columns 0, 2, 4 of rows 0 and 2, standing for the columns
    // [0, 1), [1, 3), [3, 5) and the rows [0, 1), [1, 3). The extremes lie on points not kept.
    const std::vector<double> heights{1,  2,  3,  4,   5,  //
                                      6,  90, 8,  -70, 10, //
                                      11, 12, 13, 14,  15};
    const resFile record = gridRecord(5, 3, heights);
    SurfaceModel model;
    model.step = 2;
    std::vector<float> vertices(6 * 3 + guardFloats, nan);
    std::vector<float> colours = vertices;
    model.setModelValues(vertices.data(), colours.data(), record, 1.0f, false, true);
    EXPECT_EQ(model.pointCount(), 6);
    const int columns[] = {0, 2, 4};
    const int rows[] = {0, 2};
    // Each block's height farthest from its mean; on a tie the first.
    const float carried[2][3] = {{1, 2, 4}, {6, 90, -70}};
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            const glm::vec3 expected{static_cast<float>(columns[c]) / 1000.0f,
                                     static_cast<float>(rows[r]) / 1000.0f, carried[r][c]};
            EXPECT_EQ(Mesh::at(vertices, r * 3 + c), expected);
            EXPECT_FALSE(std::isnan(Mesh::at(colours, r * 3 + c).r));
        }
    }
    EXPECT_TRUE(
        std::all_of(vertices.begin() + 18, vertices.end(), [](float v) { return std::isnan(v); }));
    EXPECT_TRUE(
        std::all_of(colours.begin() + 18, colours.end(), [](float v) { return std::isnan(v); }));
    EXPECT_EQ(model.trueMax, 90.0f);
    EXPECT_EQ(model.trueMin, -70.0f);
    // Every point drawn at step 1: the mesh is the grid itself.
    model.step = 1;
    std::vector<float> full(15 * 3 + guardFloats, nan);
    std::vector<float> fullColours = full;
    model.setModelValues(full.data(), fullColours.data(), record, 1.0f, false, true);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(Mesh::at(full, i).z, static_cast<float>(heights[static_cast<size_t>(i)]));
    }
}

// --- colours ----------------------------------------------------------------------------------

TEST(HeatMapScale, ColoursAcrossTheRange) {
    struct Case {
        float z;
        glm::vec3 colour;
    };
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

    const std::array<glm::vec3, 4> fourStops{{{0, 0, 1}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}};
    const zelvar::HeatMapScale four(fourStops, -0x1.098798p+3f, 0x1.8dbf74p+5f);
    expectNear(four.colourOf(0x1.8dbf72p+5f), fourStops.back());
}

// The colour by the percentage of the range, computed directly for every height.
glm::vec3 colourByPercent(std::span<const glm::vec3> stops, float lo, float hi, float z) {
    const auto bands = static_cast<float>(stops.size() - 1);
    const float step = (hi - lo) / bands;
    const float percent = (z - lo) * 100.0f / (hi - lo);
    const auto band = std::min(static_cast<std::size_t>(std::floor(percent / (100.0f / bands))),
                               stops.size() - 2);
    const glm::vec3 a = stops[band];
    const glm::vec3 b = stops[band + 1];
    return (b - a) / step * (z - (lo + static_cast<float>(band) * step)) + a;
}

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
            if (z >= c.lo && z < c.hi) {
                ASSERT_EQ(scale.colourOf(z), colourByPercent(c.stops, c.lo, c.hi, z)) << z;
            }
        }
    }
}

TEST(SurfaceModelColours, HeatMapOverTheShownOrTheChosenRange) {
    SurfaceModel model;
    Mesh mesh;
    const float lo = -0x1.8fe894p+5f;
    const float hi = -0x1.29801cp+5f;
    mesh.build(model, gridRecord(2, 2, {lo, hi, hi, lo}), true);
    // The first two vertices lie on (0, 0) and (1, 1), the lowest height; the third and fifth
    // on (0, 1) and (1, 0), the highest.
    expectNear(mesh.colour(0), zelvar::heatMapStops.front());
    expectNear(mesh.colour(1), zelvar::heatMapStops.front());
    EXPECT_EQ(mesh.colour(2), zelvar::heatMapStops.back());
    EXPECT_EQ(mesh.colour(4), zelvar::heatMapStops.back());

    model.useGlobalRange = true;
    model.globalMin = model.globalMax = -40.0f;
    mesh.build(model, gridRecord(2, 2, {-40, -40, -40, -40}), true);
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
        heights.insert(heights.end(), c.ramp.begin(), c.ramp.end());
        SurfaceModel model;
        Mesh mesh;
        mesh.build(model, gridRecord(3, 2, heights), true);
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
    wide.res = gridRecord(2, 1, {-1e37, 1e37});
    wide.computeStatistics();
    EXPECT_FLOAT_EQ(wide.mean, 0.0f);
    EXPECT_FLOAT_EQ(wide.stdDev, 1e37f);
}

// An image of one byte value throughout.
testsupport::BmpImage uniformImage(int32_t width, int32_t height, uint16_t bits, uint8_t value) {
    testsupport::BmpImage image;
    image.width = width;
    image.height = height;
    image.bitsPerPixel = bits;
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
        image.pixels.push_back(static_cast<uint8_t>(i * 40 + 15));
    }
    return image;
}

// The colour the grid point (column, row) must get from testImage(bits).
glm::vec3 expectedPixel(uint16_t bits, int64_t column, int64_t row) {
    const testsupport::BmpImage image = testImage(bits);
    const int64_t drawnRow = image.height - 1 - row; // the image as drawn, top row first
    if (bits == 24) {
        const auto* rgb = &image.pixels[static_cast<std::size_t>((drawnRow * 3 + column) * 3)];
        return glm::vec3(rgb[0], rgb[1], rgb[2]) / 255.0f;
    }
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
        Mesh mesh;
        mesh.build(model, record, false);
        for (int64_t cell = 0; cell < 2; ++cell) {
            for (int v = 0; v < 6; ++v) {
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
        Mesh mesh;
        mesh.build(model, record, false);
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
        Mesh mesh;
        mesh.build(model, record, false);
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
    ASSERT_EQ(record.readBitmap(), 24);
    record.chosenBitmap = folder.file("missing.bmp").string();
    SurfaceModel model;
    model.bitmapColours = true;
    Mesh mesh;
    mesh.build(model, record, false);
    EXPECT_EQ(mesh.colour(0), zelvar::greyColour);
    EXPECT_EQ(mesh.colour(11), zelvar::greyColour);
}

TEST(SurfaceModelColours, GreyWithoutHeatMapOrImage) {
    SurfaceModel model;
    Mesh mesh;
    mesh.build(model, gridRecord(3, 2, {0, 1, 2, 3, 4, 5}), false);
    for (int64_t v = 0; v < 12; ++v) {
        EXPECT_EQ(mesh.colour(v), zelvar::greyColour);
    }
    EXPECT_TRUE(mesh.guardsIntact());
}

// --- colour key and debugging output ---------------------------------------------------------

TEST(SurfaceModelKey, SixStopsGiveFiveQuadsFromTopToBottom) {
    std::array<glm::vec3, 6> stops = zelvar::heatMapStops;
    std::reverse(stops.begin(), stops.end()); // the key shows red at the top
    std::vector<float> keyVertices(90 + guardFloats, nan);
    std::vector<float> keyColours(90 + guardFloats, nan);
    SurfaceModel::buildKeyGeometry(stops, keyVertices.data(), keyColours.data(), 1.4f, 0.05f,
                                   {0.75f, 0.0f});
    for (int quad = 0; quad < 5; ++quad) {
        SCOPED_TRACE(quad);
        const float top = 0.7f - 0.28f * static_cast<float>(quad);
        const float bottom = top - 0.28f;
        const float corners[6][2] = {{0.725f, top}, {0.725f, bottom}, {0.775f, top},
                                     {0.775f, top}, {0.725f, bottom}, {0.775f, bottom}};
        for (int v = 0; v < 6; ++v) {
            const int64_t index = quad * 6 + v;
            expectNear(Mesh::at(keyVertices, index), {corners[v][0], corners[v][1], 0.0f});
            const bool atTop = corners[v][1] == top;
            EXPECT_EQ(Mesh::at(keyColours, index), stops[quad + (atTop ? 0 : 1)]);
        }
    }
    EXPECT_TRUE(std::all_of(keyVertices.begin() + 90, keyVertices.end(),
                            [](float v) { return std::isnan(v); }));
    EXPECT_TRUE(std::all_of(keyColours.begin() + 90, keyColours.end(),
                            [](float v) { return std::isnan(v); }));

    // One stop has nothing to shade between: nothing is written.
    std::vector<float> untouched(18, nan);
    SurfaceModel::buildKeyGeometry(std::span(stops).first(1), untouched.data(), untouched.data(),
                                   1.4f, 0.05f, {0.75f, 0.0f});
    EXPECT_TRUE(std::isnan(untouched[0]));
}

TEST(SurfaceModelDebug, PrintBufferWritesAtMostTenValuesAndNoneBeyondTheArray) {
    std::ostringstream text;
    std::streambuf* previous = std::cout.rdbuf(text.rdbuf());
    const std::vector<double> twelve(12, 1.5);
    SurfaceModel::printBuffer(twelve);
    SurfaceModel::printBuffer(std::span(twelve).first(2));
    std::cout.rdbuf(previous);
    const std::string out = text.str();
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 12);
    EXPECT_EQ(out.rfind(" BUFFER 1   === 1.5\n"), out.size() - 20);
}

} // namespace
