// The slices of a frame: rows per slice from the measured rate, the last slice, abandoning, and
// the draws of a slice's rows over the blocks of 16- and 32-bit indices; the step of a coarser
// mesh for a frame time.
#include "view/model/frame_slices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using zelvar::DrawRate;
using zelvar::RowSpan;
using zelvar::SlicePlan;

DrawRate rateOf(int64_t cells, double ms) {
    DrawRate rate;
    rate.add(cells, ms);
    return rate;
}

TEST(FrameSlices, RowsPerSliceComeFromTheMeasuredRate) {
    struct Case {
        double msPerCell;
        int64_t cellsPerRow;
        double targetMs;
        int64_t rows;
    };
    const Case cases[] = {
        {0.001, 1000, 75.0, 75}, // 1 ms a row
        {0.001, 1000, 74.9, 74}, // never over the target while a row fits
        {0.01, 1000, 75.0, 7},   // 10 ms a row
        {0.1, 1000, 75.0, 1},    // a row slower than the target is still drawn
        {0.001, 1000, 0.0, 1},   // no target: one row at a time
        {0.0, 1000, 0.0, 1},     {0.001, 0, 75.0, 75'000}, // a row of no cells counts as one
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zelvar::rowsForTime(c.msPerCell, c.cellsPerRow, c.targetMs), c.rows)
            << c.msPerCell << " ms a cell, " << c.cellsPerRow << " cells, " << c.targetMs;
    }
    // Nothing measured to take: every row in one slice.
    EXPECT_GT(zelvar::rowsForTime(0.0, 1000, 75.0), int64_t{1} << 40);
}

TEST(FrameSlices, TheRateIsTheTimeOfEveryCellMeasured) {
    DrawRate rate;
    EXPECT_FALSE(rate.measured());
    EXPECT_DOUBLE_EQ(rate.msPerCell(), zelvar::assumedMsPerCell);
    rate.add(1000, 10.0);
    rate.add(3000, 10.0);
    rate.add(0, 500.0); // a draw of nothing measures nothing
    EXPECT_TRUE(rate.measured());
    EXPECT_DOUBLE_EQ(rate.msPerCell(), 20.0 / 4000.0);
    EXPECT_DOUBLE_EQ(rate.msFor(2000), 10.0);
}

TEST(FrameSlices, OnlyFramesSlowerThanTheLimitAreSliced) {
    struct Case {
        int64_t cells;
        double msPerCell;
        double limitMs;
        bool sliced;
    };
    const Case cases[] = {
        {1000, 0.1, 100.0, false}, // 100 ms: at the limit
        {1001, 0.1, 100.0, true},
        {0, 0.1, 0.0, false}, // nothing to draw
        {1, 0.1, 0.0, true},  // a limit of 0 slices every mesh
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zelvar::drawnInSlices(c.cells, rateOf(1000, c.msPerCell * 1000), c.limitMs),
                  c.sliced)
            << c.cells << " cells at " << c.msPerCell;
    }
    // Before any measurement the grid of the instrument's camera is slow, a small grid is not.
    EXPECT_TRUE(zelvar::drawnInSlices(2063 * 1543, DrawRate{}, 100.0));
    EXPECT_FALSE(zelvar::drawnInSlices(399 * 299, DrawRate{}, 100.0));
}

// Draws the plan's slices, each taking `msPerCell` for its cells, and returns their rows.
std::vector<RowSpan> drawAll(SlicePlan& plan, int64_t cellsPerRow, double msPerCell) {
    std::vector<RowSpan> slices;
    while (plan.underWay()) {
        const RowSpan rows = plan.next();
        slices.push_back(rows);
        plan.drawn(rows, static_cast<double>(rows.rows() * cellsPerRow) * msPerCell);
    }
    return slices;
}

TEST(FrameSlices, SlicesFollowTheRateEachSliceMeasures) {
    struct Case {
        const char* name;
        int64_t cellRows;
        DrawRate before;
        double msPerCell; // what the slices measure
        std::vector<RowSpan> slices;
    };
    const Case cases[] = {
        // Rated at 1 ms a row, 10 ms a row measured: the first slice is too long, the rest
        // keep to the target, the last takes the rows left.
        {"slower than rated",
         40,
         rateOf(10, 1.0),
         1.0,
         {{0, 30}, {30, 33}, {33, 36}, {36, 39}, {39, 40}}},
        // Rated at 10 ms a row, 1 ms a row measured: slices grow to the target.
        {"faster than rated",
         100,
         rateOf(1, 1.0),
         0.1,
         {{0, 3}, {3, 33}, {33, 63}, {63, 93}, {93, 100}}},
        // The whole frame within one slice's time.
        {"one slice", 20, rateOf(10, 0.1), 0.01, {{0, 20}}},
        {"no rows", 0, rateOf(10, 0.1), 0.01, {}},
    };
    for (const Case& c : cases) {
        SlicePlan plan(c.cellRows, 10, c.before, 30.0);
        EXPECT_EQ(drawAll(plan, 10, c.msPerCell), c.slices) << c.name;
        EXPECT_TRUE(plan.complete()) << c.name;
        EXPECT_EQ(plan.slices(), static_cast<int>(c.slices.size())) << c.name;
        EXPECT_EQ(plan.next().rows(), 0) << c.name;
    }
}

// Rows nearer the camera cost more: each slice is sized from the slower of the last two, so a
// slice stays near its target when the cost of a row changes, and a single fast slice does not
// make the next one long.
TEST(FrameSlices, EachSliceIsSizedFromTheSlowerOfTheLastTwo) {
    struct Case {
        const char* name;
        std::vector<double> msPerRow; // the cost of each row, 10 cells a row
        std::vector<RowSpan> slices;
    };
    const std::vector<double> cheapThenDear = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                               1, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4};
    std::vector<double> fewCheapRows(30, 2.0);
    std::fill(fewCheapRows.begin() + 5, fewCheapRows.begin() + 10, 0.2);
    const Case cases[] = {
        // 15 rows at 1 ms, then at 4 ms: the slice that meets the dear rows takes 25 ms, the
        // next is sized from it, the ones after from the dear rows alone.
        {"dearer rows", cheapThenDear, {{0, 10}, {10, 20}, {20, 24}, {24, 26}, {26, 27}}},
        // A slice of cheap rows is outweighed by the one before it: the next does not take the
        // 40 ms of the rows left.
        {"one fast slice", fewCheapRows, {{0, 5}, {5, 10}, {10, 15}, {15, 20}, {20, 25}, {25, 30}}},
    };
    for (const Case& c : cases) {
        const auto rows = static_cast<int64_t>(c.msPerRow.size());
        SlicePlan plan(rows, 10, rateOf(10, c.msPerRow[0]), 10.0);
        std::vector<RowSpan> slices;
        while (plan.underWay()) {
            const RowSpan next = plan.next();
            double ms = 0.0;
            for (int64_t r = next.first; r < next.end; ++r) {
                ms += c.msPerRow[static_cast<size_t>(r)];
            }
            slices.push_back(next);
            plan.drawn(next, ms);
        }
        EXPECT_EQ(slices, c.slices) << c.name;
    }
}

TEST(FrameSlices, ACoarserMeshTakesAboutTheTargetTime) {
    struct Case {
        double fullMs;
        double targetMs;
        int64_t step;
    };
    const Case cases[] = {
        {4000.0, 40.0, 10}, // a hundredth of the cells
        {4001.0, 40.0, 11}, // never slower than the target
        {80.0, 40.0, 2},    // at least every other point
        {0.0, 40.0, 2},     {23000.0, 40.0, 24},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zelvar::coarserStep(c.fullMs, c.targetMs), c.step) << c.fullMs;
    }
    // No target, or no time, gives the coarsest mesh rather than none.
    EXPECT_GE(zelvar::coarserStep(100.0, 0.0), int64_t{1} << 16);
    EXPECT_GE(zelvar::coarserStep(std::numeric_limits<double>::quiet_NaN(), 40.0),
              int64_t{1} << 16);
}

TEST(FrameSlices, AnAbandonedFrameIsNeverComplete) {
    struct Case {
        const char* name;
        int slicesBefore; // drawn before it is abandoned
    };
    for (const Case& c : {Case{"before its first slice", 0}, Case{"half-way", 2},
                          Case{"before its last slice", 3}}) {
        SlicePlan plan(40, 10, rateOf(10, 1.0), 10.0); // ten rows a slice
        for (int i = 0; i < c.slicesBefore; ++i) {
            plan.drawn(plan.next(), 10.0);
        }
        plan.abandon();
        EXPECT_FALSE(plan.underWay()) << c.name;
        EXPECT_FALSE(plan.complete()) << c.name;
        EXPECT_EQ(plan.next().rows(), 0) << c.name;
        // A slice that was under way when the frame was abandoned draws nothing more.
        plan.drawn({c.slicesBefore * 10, 40}, 1.0);
        EXPECT_FALSE(plan.complete()) << c.name;
        EXPECT_EQ(plan.slices(), c.slicesBefore) << c.name;
    }
    // A slice reported out of order is not counted.
    SlicePlan plan(40, 10, rateOf(10, 1.0), 10.0);
    plan.drawn({10, 20}, 1.0);
    EXPECT_EQ(plan.next(), (RowSpan{0, 10}));
}

TEST(FrameSlices, ASlicesDrawsCoverItsRowsAcrossTheBlocksInOrder) {
    // 16-bit blocks of a grid 5 points wide (4 cells, 24 indices a row) and 9 rows high (8 cell
    // rows), each block reaching 15 points: two cell rows a block.
    const zelvar::IndexLayout blocks = zelvar::indexLayout(5, 9, 1, 15);
    ASSERT_EQ(blocks.blocks.size(), 4U);
    const zelvar::IndexLayout whole = zelvar::indexLayout(5, 9, 1, 5); // one 32-bit block
    ASSERT_EQ(whole.blocks.size(), 1U);
    struct Case {
        const zelvar::IndexLayout* layout;
        RowSpan rows;
        std::vector<zelvar::IndexBlock> draws;
    };
    const Case cases[] = {
        {&blocks, {0, 8}, blocks.blocks},
        {&blocks, {0, 1}, {{0, 24, 0}}},
        // Across a block's end: the rest of one block and the start of the next, each with its
        // own base point.
        {&blocks, {1, 4}, {{24, 24, 0}, {48, 48, 10}}},
        {&blocks, {7, 8}, {{168, 24, 30}}},
        {&blocks, {3, 3}, {}},
        {&whole, {2, 5}, {{48, 72, 0}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zelvar::rowDraws(*c.layout, 4, c.rows), c.draws)
            << c.rows.first << ".." << c.rows.end;
    }
    // The slices of a frame together draw every index once, in the order of one draw.
    std::vector<zelvar::IndexBlock> sliced;
    for (const RowSpan rows : {RowSpan{0, 3}, RowSpan{3, 6}, RowSpan{6, 8}}) {
        for (const zelvar::IndexBlock& draw : zelvar::rowDraws(blocks, 4, rows)) {
            if (!sliced.empty() && sliced.back().base == draw.base &&
                sliced.back().first + sliced.back().count == draw.first) {
                sliced.back().count += draw.count;
            } else {
                sliced.push_back(draw);
            }
        }
    }
    EXPECT_EQ(sliced, blocks.blocks);
}

} // namespace
