#include "view/model/frame_slices.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zelvar {

// Spans with no cells are ignored, and negative times count as 0.
void DrawRate::add(int64_t cells, double ms) {
    if (cells > 0) {
        cells_ += cells;
        ms_ += std::max(ms, 0.0);
    }
}

double DrawRate::msPerCell() const {
    // Until something is measured, the software renderer's assumed rate is used.
    return cells_ > 0 ? ms_ / static_cast<double>(cells_) : assumedMsPerCell;
}

int64_t rowsForTime(double msPerCell, int64_t cellsPerRow, double targetMs) {
    // This test is also true for a NaN target.
    if (!(targetMs > 0.0)) {
        return 1;
    }
    const double rowMs = msPerCell * static_cast<double>(std::max<int64_t>(cellsPerRow, 1));
    if (!(rowMs > 0.0)) {
        // Taking half the maximum means drawnRows_ + rows in next() cannot overflow. Other results
        // are capped at 1e12.
        return std::numeric_limits<int64_t>::max() / 2;
    }
    // For example, 0.0002 ms per cell, 2000 cells per row and a 50 ms target give 0.4 ms per row,
    // so 125 rows.
    const double rows = std::floor(targetMs / rowMs);
    return rows >= 1.0 ? static_cast<int64_t>(std::min(rows, 1e12)) : 1;
}

SlicePlan::SlicePlan(int64_t cellRows, int64_t cellsPerRow, DrawRate before, double targetMs)
    : cellRows_(std::max<int64_t>(cellRows, 0)), cellsPerRow_(cellsPerRow), before_(before),
      targetMs_(targetMs) {}

int64_t coarserStep(double fullMs, double targetMs) {
    // For example, 800 ms against a 50 ms target gives 16, so the step is 4. A target of 0 gives
    // infinity, and NaN fails the test; both give 1e6.
    const double slower = fullMs / targetMs;
    // A target of 0, or a time that is not a number, leaves the fewest cells.
    const double step = slower < 1e12 ? std::ceil(std::sqrt(std::max(slower, 0.0))) : 1e6;
    return std::max<int64_t>(2, static_cast<int64_t>(step));
}

RowSpan SlicePlan::next() const {
    if (!underWay()) {
        return {drawnRows_, drawnRows_};
    }
    const double msPerCell =
        slices_ == 0 ? before_.msPerCell() : std::max(lastMsPerCell_[0], lastMsPerCell_[1]);
    const int64_t rows = rowsForTime(msPerCell, cellsPerRow_, targetMs_);
    return {drawnRows_, std::min(cellRows_, drawnRows_ + rows)};
}

void SlicePlan::drawn(RowSpan rows, double ms) {
    // A span that does not begin where drawing stopped, or that is empty, is ignored, so a slice
    // cannot be counted twice.
    if (!underWay() || rows.first != drawnRows_ || rows.rows() <= 0) {
        return;
    }
    drawnRows_ = std::min(rows.end, cellRows_);
    const int64_t cells = rows.rows() * std::max<int64_t>(cellsPerRow_, 1);
    measured_.add(cells, ms);
    lastMsPerCell_[1] = lastMsPerCell_[0];
    lastMsPerCell_[0] = std::max(ms, 0.0) / static_cast<double>(cells);
    ++slices_;
}

std::vector<IndexBlock> rowDraws(const IndexLayout& layout, int64_t cellsPerRow, RowSpan rows) {
    std::vector<IndexBlock> draws;
    const int64_t rowIndices = cellsPerRow * verticesPerCell;
    if (rowIndices <= 0) {
        return draws;
    }
    // Row numbers are turned into index positions: each cell row takes cellsPerRow *
    // verticesPerCell indices.
    const int64_t first = rows.first * rowIndices;
    const int64_t end = rows.end * rowIndices;
    for (const IndexBlock& block : layout.blocks) {
        const int64_t from = std::max(first, block.first);
        const int64_t to = std::min(end, block.first + block.count);
        if (from < to) {
            // The part that overlaps each block keeps that block's base, so a span that crosses a
            // block edge becomes two draws.
            draws.push_back({from, to - from, block.base});
        }
    }
    return draws;
}

} // namespace zelvar
