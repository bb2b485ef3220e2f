// The cells' indices: their order, and the 16-bit blocks that hold them.
#include "view/model/cell_indices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

TEST(CellIndices, CellIndicesJoinTheDrawnPointsInTheSixSlotOrder) {
    struct Case {
        int64_t columns;
        int64_t rows;
        int64_t step;
        std::vector<uint32_t> indices;
    };
    const Case cases[] = {
        {2, 2, 1, {0, 3, 2, 0, 1, 3}},
        {3, 3, 2, {0, 8, 6, 0, 2, 8}},
        // Columns 0, 2 and the last, 3; rows 0 and the last, 2.
        {4, 3, 2, {0, 10, 8, 0, 2, 10, 2, 11, 10, 2, 3, 11}},
        {3, 1, 1, {}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> indices(c.indices.size() + 1, 99);
        zelvar::writeCellIndices(indices.data(), c.columns, c.rows, c.step);
        EXPECT_EQ(indices.back(), 99U); // nothing past the cells
        indices.pop_back();
        EXPECT_EQ(indices, c.indices) << c.columns << " x " << c.rows << " at " << c.step;
    }
}

TEST(CellIndices, BlocksOf16BitIndicesNameTheSameCornersAsTheWholeRun) {
    struct Case {
        int64_t columns;
        int64_t rows;
        int64_t step;
        int64_t span;
        int64_t size; // bytes per index
        size_t blocks;
    };
    const Case cases[] = {
        {2, 2, 1, zelvar::shortIndexSpan, 2, 1},
        // Two cell rows (three point rows, 21 points) per block.
        {7, 9, 1, 21, 2, 4},
        // Point rows 0, 2, 4, 6, 8: each cell row reaches three point rows, a block's whole span.
        {7, 9, 2, 21, 2, 4},
        // Point rows 0, 3, 6 and the last, 7: the short last cell row joins the one before.
        {7, 8, 3, 35, 2, 2},
        // Not even one cell row within the span: 32-bit indices from point 0.
        {11, 4, 1, 21, 4, 1},
        {32768, 3, 1, zelvar::shortIndexSpan, 2, 2},
        {32769, 3, 1, zelvar::shortIndexSpan, 4, 1},
        // No cells.
        {5, 1, 1, zelvar::shortIndexSpan, 2, 0},
        {1, 5, 1, zelvar::shortIndexSpan, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows) + " at " +
                     std::to_string(c.step) + ", span " + std::to_string(c.span));
        const zelvar::IndexLayout layout = zelvar::indexLayout(c.columns, c.rows, c.step, c.span);
        EXPECT_EQ(layout.size, c.size);
        EXPECT_EQ(layout.blocks.size(), c.blocks);
        const int64_t cells = zelvar::cellCount(zelvar::sampledPoints(c.columns, c.step),
                                                zelvar::sampledPoints(c.rows, c.step));
        ASSERT_EQ(layout.count(), cells * zelvar::verticesPerCell);
        EXPECT_EQ(layout.bytes(), zelvar::indexBytesOf(c.columns, c.rows, c.step, c.span));

        std::vector<uint32_t> whole(static_cast<size_t>(layout.count()));
        zelvar::writeCellIndices(whole.data(), c.columns, c.rows, c.step);
        // One spare index past the end shows a write beyond the layout.
        std::vector<uint8_t> bytes(static_cast<size_t>(layout.bytes() + layout.size), 0xAB);
        zelvar::writeCellIndices(bytes.data(), layout, c.columns, c.rows, c.step);
        for (int64_t k = 0; k < layout.size; ++k) {
            EXPECT_EQ(bytes[static_cast<size_t>(layout.bytes() + k)], 0xAB);
        }
        int64_t next = 0;
        for (const zelvar::IndexBlock& block : layout.blocks) {
            EXPECT_EQ(block.first, next); // the blocks follow each other in cell order
            next = block.first + block.count;
            for (int64_t i = block.first; i < next; ++i) {
                const auto at = static_cast<size_t>(i);
                const int64_t index = layout.size == 2
                                          ? reinterpret_cast<const uint16_t*>(bytes.data())[at]
                                          : reinterpret_cast<const uint32_t*>(bytes.data())[at];
                ASSERT_LT(index, c.span > 0 && layout.size == 2 ? c.span : INT64_MAX);
                ASSERT_EQ(block.base + index, int64_t{whole[at]}) << "index " << i;
            }
        }
    }
}

} // namespace
