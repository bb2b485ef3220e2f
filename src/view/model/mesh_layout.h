// How the surface mesh lays out a height grid, and the conversions between grid indices, view
// units, millimetres and drawn heights. The model, the camera, the axes, the pins, the picking
// and the profile all place things on the same grid, so they take these from here.
#pragma once

#include "data/statistics/areal_statistics.h"

#include <cstdint>

namespace zelvar {

// A grid of W columns and H rows has (W - 1) x (H - 1) cells in row-major order; each cell is
// drawn as two triangles, six vertices of three floats, in the slots below.
inline constexpr int64_t verticesPerCell = 6;
inline constexpr int64_t floatsPerVertex = 3;
inline constexpr int64_t floatsPerCell = verticesPerCell * floatsPerVertex;
inline constexpr int64_t normalsPerCell = 2; // one per triangle

// Grid points of a cell's six vertices, as (column, row) offsets from the cell's corner (c, r):
// the triangles (c, r), (c + 1, r + 1), (c, r + 1) and (c, r), (c + 1, r), (c + 1, r + 1).
inline constexpr int64_t cornerColumn[verticesPerCell] = {0, 1, 0, 0, 1, 1};
inline constexpr int64_t cornerRow[verticesPerCell] = {0, 1, 1, 0, 0, 1};

// Cells of a width x height grid: each joins two neighbouring columns and rows.
inline constexpr int64_t cellCount(int64_t width, int64_t height) {
    return width > 0 && height > 0 ? (width - 1) * (height - 1) : 0;
}

// Bytes of one of the mesh's buffers (its positions, colours or normals) for `cells` cells.
inline constexpr int64_t meshBufferBytes(int64_t cells) {
    return cells * floatsPerCell * static_cast<int64_t>(sizeof(float));
}

// Index of cell (c, r) in a grid of `width` columns.
inline constexpr int64_t cellIndex(int64_t c, int64_t r, int64_t width) {
    return r * (width - 1) + c;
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
