// The index buffer of the drawn cells: six indices per cell, in cell and slot order
// (mesh_layout.h). Indices are 16-bit where they can be, half the memory of 32-bit ones: the
// cells are drawn in blocks of whole cell rows whose points lie within 65536 of the block's first
// point, each index counted from that point. A grid too wide for one cell row in such a block
// keeps 32-bit indices, in one block.
#pragma once

#include "view/model/mesh_layout.h"

#include <cstdint>
#include <vector>

namespace zelvar {

// Points a block of 16-bit indices reaches from its base point.
inline constexpr int64_t shortIndexSpan = 65536;

// Bytes per index for the cells joining every `step`-th point of a grid `columns` wide: a cell
// row joins two point rows at most step rows apart, all columns of both in reach.
inline constexpr int64_t indexSize(int64_t columns, int64_t step, int64_t span = shortIndexSpan) {
    return (step + 1) * columns <= span ? 2 : 4;
}

// Bytes of the indices of those cells, over a grid `rows` high.
inline constexpr int64_t indexBytesOf(int64_t columns, int64_t rows, int64_t step,
                                      int64_t span = shortIndexSpan) {
    return cellCount(sampledPoints(columns, step), sampledPoints(rows, step)) * verticesPerCell *
           indexSize(columns, step, span);
}

// One draw: `count` indices from index `first` of the buffer, each counted from point `base`.
struct IndexBlock {
    int64_t first = 0;
    int64_t count = 0;
    int64_t base = 0;

    bool operator==(const IndexBlock&) const = default;
};

struct IndexLayout {
    int64_t size = 4; // bytes per index
    std::vector<IndexBlock> blocks;

    int64_t count() const { return blocks.empty() ? 0 : blocks.back().first + blocks.back().count; }
    int64_t bytes() const { return count() * size; }

    bool operator==(const IndexLayout&) const = default;
};

// The blocks of the cells joining every `step`-th point of a `columns` x `rows` grid.
IndexLayout indexLayout(int64_t columns, int64_t rows, int64_t step, int64_t span = shortIndexSpan);

// Writes those cells' indices as `layout` lays them out; `out` holds layout.bytes().
void writeCellIndices(void* out, const IndexLayout& layout, int64_t columns, int64_t rows,
                      int64_t step);

// The same indices counted from point 0, 32-bit, in one run: the layout of the cells itself.
void writeCellIndices(uint32_t* out, int64_t columns, int64_t rows, int64_t step);

} // namespace zelvar
