// How the surface mesh lays out a height grid, and the conversions between grid indices, view
// units, millimetres and drawn heights. The model, the camera, the axes, the pins, the picking
// and the profile all place things on the same grid, so they take these from here.
#pragma once

#include "data/statistics/areal_statistics.h"

#include <cstdint>

namespace zelvar {

// A grid of W columns and H rows has (W - 1) x (H - 1) cells in row-major order; each cell is
// drawn as two triangles, six vertices in the slots below. The mesh holds one vertex (position,
// colour, normal: three floats each) per grid point, and each cell six indices of its points.
inline constexpr int64_t verticesPerCell = 6;
inline constexpr int64_t floatsPerVertex = 3;
inline constexpr int64_t normalsPerCell = 2; // one per triangle

// Grid points of a cell's six vertices, as (column, row) offsets from the cell's corner (c, r):
// the triangles (c, r), (c + 1, r + 1), (c, r + 1) and (c, r), (c + 1, r), (c + 1, r + 1).
inline constexpr int64_t cornerColumn[verticesPerCell] = {0, 1, 0, 0, 1, 1};
inline constexpr int64_t cornerRow[verticesPerCell] = {0, 1, 1, 0, 0, 1};

// Cells of a width x height grid: each joins two neighbouring columns and rows.
inline constexpr int64_t cellCount(int64_t width, int64_t height) {
    return width > 0 && height > 0 ? (width - 1) * (height - 1) : 0;
}

// Bytes of one of the mesh's vertex buffers (its positions, colours or normals) for `points`
// grid points.
inline constexpr int64_t meshBufferBytes(int64_t points) {
    return points * floatsPerVertex * static_cast<int64_t>(sizeof(float));
}

// Index of cell (c, r) in a grid of `width` columns.
inline constexpr int64_t cellIndex(int64_t c, int64_t r, int64_t width) {
    return r * (width - 1) + c;
}

// A side of `n` grid points drawn at every `step`-th point keeps points 0, step, 2 step, ...
// and always the last one, so the drawn surface spans the whole grid.
inline constexpr int64_t sampledPoints(int64_t n, int64_t step) {
    return n <= 1 ? (n > 0 ? n : 0) : (n - 2) / step + 2;
}
inline constexpr int64_t sampledIndex(int64_t i, int64_t n, int64_t step) {
    return i * step < n - 1 ? i * step : n - 1;
}

// The grid points a kept point stands for along a side of `n` points drawn at every `step`-th
// point: those nearer to it than to the kept points beside it, a point half-way between two going
// to the later one. The spans of a side's kept points follow one another and cover the side.
struct PointSpan {
    int64_t first = 0;
    int64_t end = 0; // one past the last

    bool operator==(const PointSpan&) const = default;
};
inline constexpr int64_t blockStart(int64_t i, int64_t n, int64_t step) {
    return i == 0 ? 0 : (sampledIndex(i - 1, n, step) + sampledIndex(i, n, step) + 1) / 2;
}
inline constexpr PointSpan blockOf(int64_t i, int64_t n, int64_t step) {
    return {blockStart(i, n, step),
            i + 1 < sampledPoints(n, step) ? blockStart(i + 1, n, step) : n};
}

// Most grid points of a mesh drawn at a step above 1. Such a mesh stays small: its frames take
// about half a second on the software renderer, and its buffers a few hundred megabytes.
inline constexpr int64_t drawnPointBudget = 4'000'000;

// The GL driver's work memory for drawing a large mesh: the software renderer bins its triangles
// into several scenes of about 36 MB at once (the peak grows in such steps), plus vertex batches.
inline constexpr int64_t drawWorkBytes = 112 * 1024 * 1024;

// The smallest step at which a width x height grid's drawn points stay within `budget`; a grid
// no step brings under it (a budget below four points) gets the step that draws its corners.
inline constexpr int64_t sampleStep(int64_t width, int64_t height,
                                    int64_t budget = drawnPointBudget) {
    // The drawn points only fall as the step grows: a binary search over [1, longest side].
    int64_t low = 1;
    int64_t high = width > height ? width : height;
    while (low < high) {
        const int64_t step = low + (high - low) / 2;
        if (sampledPoints(width, step) * sampledPoints(height, step) > budget) {
            low = step + 1;
        } else {
            high = step;
        }
    }
    return low < 1 ? 1 : low;
}

// The step a width x height grid is drawn at, `fits(step)` telling whether the mesh drawn at a
// step fits in the memory left: every point (1) whenever the full mesh fits; else the smallest
// step of at least 2 that keeps the drawn points within `budget` and whose mesh fits, or, when
// none does, the step that draws only the corners. A mesh that fits at one step must fit at
// every larger one.
template <typename Fits>
int64_t meshStep(int64_t width, int64_t height, Fits fits, int64_t budget = drawnPointBudget) {
    if (fits(int64_t{1})) {
        return 1;
    }
    const int64_t budgetStep = sampleStep(width, height, budget);
    int64_t low = budgetStep > 2 ? budgetStep : 2;
    const int64_t longest = width > height ? width : height;
    int64_t high = longest > low ? longest : low;
    while (low < high) {
        const int64_t step = low + (high - low) / 2;
        if (fits(step)) {
            high = step;
        } else {
            low = step + 1;
        }
    }
    return low;
}

// View (model) units: a vertex of column c and row r lies at (c / 1000, r / 1000), whatever
// the pixel size, so a grid is W / 1000 wide in the view. Divisions are in float.
inline constexpr float gridStepsPerViewUnit = 1000.0f;

inline float toViewUnits(float gridSteps) {
    return gridSteps / gridStepsPerViewUnit;
}
inline float toViewUnits(int64_t gridSteps) {
    return toViewUnits(static_cast<float>(gridSteps));
}
inline float toGridSteps(float viewUnits) {
    return viewUnits * gridStepsPerViewUnit;
}

// Millimetres spanned by `gridSteps` steps of `pixelSize` millimetres (the record's pixelSizeX
// for columns, pixelSizeY for rows), in double.
inline double toMillimetres(double gridSteps, double pixelSize) {
    return gridSteps * pixelSize;
}

// Heights are micrometres; the view draws them multiplied by the height exaggeration zScale
// times this unit, the product taken in double and used as a float.
inline constexpr double heightUnit = 2.7e-5;

inline float drawnHeightScale(float zScale) {
    return static_cast<float>(static_cast<double>(zScale) * heightUnit);
}

} // namespace zelvar
