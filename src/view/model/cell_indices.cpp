/*
 * Builds and writes the triangle indices for a sampled grid mesh. indexLayout plans the draw
 * blocks first: a single 32-bit block, or 16-bit blocks of whole cell rows. writeCellIndices then
 * fills a buffer of layout.bytes() to match that plan, so it needs the same columns, rows and
 * step. The blocks lie end to end, so the rows can be written in order across them.
 */
#include "view/model/cell_indices.h"

namespace zelvar {

namespace {

// The indices of cell row r of the drawn grid, each less `base`.
template <typename Index>
Index* writeCellRow(Index* out, int64_t r, int64_t columns, int64_t rows, int64_t step,
                    int64_t base) {
    const int64_t drawnColumns = sampledPoints(columns, step);
    for (int64_t c = 0; c + 1 < drawnColumns; ++c) {
        for (int64_t v = 0; v < verticesPerCell; ++v) {
            const int64_t row = sampledIndex(r + cornerRow[v], rows, step);
            const int64_t column = sampledIndex(c + cornerColumn[v], columns, step);
            *out++ = static_cast<Index>(row * columns + column - base);
        }
    }
    return out;
}

} // namespace

IndexLayout indexLayout(int64_t columns, int64_t rows, int64_t step, int64_t span) {
    const int64_t drawnRows = sampledPoints(rows, step);
    const int64_t rowIndices = (sampledPoints(columns, step) - 1) * verticesPerCell;
    IndexLayout layout;
    layout.size = indexSize(columns, step, span);
    const int64_t cellRows = drawnRows - 1;
    // With fewer than two drawn rows or columns there are no cells, so the layout has no blocks
    // and its count() is 0.
    if (cellRows <= 0 || rowIndices <= 0) {
        return layout;
    }
    // 32-bit indices reach every point, so all cell rows go in one block counted from point 0.
    if (layout.size == 4) {
        layout.blocks.push_back({0, cellRows * rowIndices, 0});
        return layout;
    }
    // Each block takes cell rows while the last point of its last row is within reach.
    IndexBlock block{0, 0, 0};
    for (int64_t r = 0; r < cellRows; ++r) {
        const int64_t lowerRow = sampledIndex(r, rows, step);
        // This is one past the last point of the cell row's upper point row. For example, with
        // base 0, 1000 columns and a span of 65536, rows stay in the block while that upper point
        // row is at most 64.
        const int64_t reach = (sampledIndex(r + 1, rows, step) + 1) * columns;
        if (block.count > 0 && reach - block.base > span) {
            layout.blocks.push_back(block);
            // The new block begins at the lower point row of row r, so it can reach this row's
            // points.
            block = {block.first + block.count, 0, lowerRow * columns};
        }
        block.count += rowIndices;
    }
    layout.blocks.push_back(block);
    return layout;
}

void writeCellIndices(void* out, const IndexLayout& layout, int64_t columns, int64_t rows,
                      int64_t step) {
    if (layout.size == 4) {
        writeCellIndices(static_cast<uint32_t*>(out), columns, rows, step);
        return;
    }
    auto* next = static_cast<uint16_t*>(out);
    const int64_t rowIndices = (sampledPoints(columns, step) - 1) * verticesPerCell;
    int64_t r = 0;
    for (const IndexBlock& block : layout.blocks) {
        for (int64_t written = 0; written < block.count; written += rowIndices) {
            // Every block count is a whole number of cell rows, so r keeps running on from block
            // to block.
            next = writeCellRow(next, r++, columns, rows, step, block.base);
        }
    }
}

void writeCellIndices(uint32_t* out, int64_t columns, int64_t rows, int64_t step) {
    const int64_t drawnRows = sampledPoints(rows, step);
    for (int64_t r = 0; r + 1 < drawnRows; ++r) {
        out = writeCellRow(out, r, columns, rows, step, 0);
    }
}

} // namespace zelvar
