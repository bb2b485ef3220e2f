// A frame of a large mesh drawn in slices of whole cell rows, each about a set time of the
// renderer's work, so that the program can answer between them. The rate of the renderer is
// measured from each slice drawn; before any measurement it is taken from the software renderer.
// The cost of a row changes across the surface (rows nearer the camera cover more pixels), so
// each slice is sized from the slices just drawn rather than from the whole frame so far.
#pragma once

#include "view/model/cell_indices.h"

#include <cstdint>
#include <vector>

namespace zelvar {

// Milliseconds per cell of a full frame while nothing has been measured: a warm frame of a
// 2064 x 1544 grid (3.2 M cells) takes about 550 ms on the software renderer.
inline constexpr double assumedMsPerCell = 550.0 / 3'200'000.0;

// Cell rows [first, end) of the drawn grid.
struct RowSpan {
    int64_t first = 0;
    int64_t end = 0;

    int64_t rows() const { return end - first; }
    bool operator==(const RowSpan&) const = default;
};

// The renderer's measured speed: the time of the cells drawn so far.
class DrawRate {
  public:
    void add(int64_t cells, double ms);
    double msPerCell() const;
    double msFor(int64_t cells) const { return msPerCell() * static_cast<double>(cells); }
    bool measured() const { return cells_ > 0; }

  private:
    int64_t cells_ = 0;
    double ms_ = 0.0;
};

// Whether a frame of `cells` cells is drawn in slices: when it would take longer than `limitMs`.
inline bool drawnInSlices(int64_t cells, const DrawRate& rate, double limitMs) {
    return cells > 0 && rate.msFor(cells) > limitMs;
}

// Cell rows of `cellsPerRow` cells each that take about `targetMs` at `msPerCell`: at least one,
// one with no target, every row when drawing takes no measurable time.
int64_t rowsForTime(double msPerCell, int64_t cellsPerRow, double targetMs);

// The step of a coarser mesh, every step-th point of the drawn grid, whose frame takes about
// `targetMs` when the full mesh takes `fullMs`: cells fall with the square of the step. At
// least 2.
int64_t coarserStep(double fullMs, double targetMs);

// The slices of one frame: rows of each from the slower of the last two slices drawn in this
// frame (the first from the rate of the frames before), until every row is drawn or the frame
// is abandoned.
class SlicePlan {
  public:
    SlicePlan(int64_t cellRows, int64_t cellsPerRow, DrawRate before, double targetMs);
    // The rows the next slice draws; empty once the frame is finished or abandoned.
    RowSpan next() const;
    // The slice of `rows` took `ms`.
    void drawn(RowSpan rows, double ms);
    void abandon() { abandoned_ = true; }
    // Every row drawn and the frame not abandoned: it may be shown.
    bool complete() const { return !abandoned_ && drawnRows_ == cellRows_; }
    bool underWay() const { return !abandoned_ && drawnRows_ < cellRows_; }
    int slices() const { return slices_; }
    // The rate of every slice this frame drew, or the rate before while it drew none: the first
    // slice of the next frame is sized from it.
    const DrawRate& rate() const { return measured_.measured() ? measured_ : before_; }

  private:
    int64_t cellRows_;
    int64_t cellsPerRow_;
    DrawRate before_;
    DrawRate measured_;
    // Milliseconds per cell of the last two slices drawn, the last first; 0 before them.
    double lastMsPerCell_[2] = {0.0, 0.0};
    double targetMs_;
    int64_t drawnRows_ = 0;
    int slices_ = 0;
    bool abandoned_ = false;
};

// The draws of cell rows `rows` of cells laid out as `layout`, in the order one draw of every
// block would draw them.
std::vector<IndexBlock> rowDraws(const IndexLayout& layout, int64_t cellsPerRow, RowSpan rows);

} // namespace zelvar
