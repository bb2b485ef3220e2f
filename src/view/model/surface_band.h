// One vertex worker's share of the surface: the mesh vertices of a band of grid rows and the
// height extremes of the band's rows. A mesh drawn at a step above 1 gives each kept point the
// extreme height of the block of points it stands for, so that no peak or pit vanishes from it.
#pragma once

#include "view/model/mesh_layout.h"

#include <cstdint>
#include <limits>

namespace zelvar {

// The clamp of the crop control: above `max` gives `max`, else below `min` gives `min`.
struct CropClamp {
    bool on = false;
    float min = 0.0f;
    float max = 0.0f;

    float apply(float z) const {
        if (!on) {
            return z;
        }
        if (z > max) {
            return max;
        }
        return z < min ? min : z;
    }
};

// Lowest and highest raw heights (`trueMin`, `trueMax`) and heights after the crop clamp
// (`zMin`, `zMax`). Empty (min above max) until a height has been taken in; NaN heights are
// never taken in.
struct HeightExtremes {
    float trueMin = std::numeric_limits<float>::infinity();
    float trueMax = -std::numeric_limits<float>::infinity();
    float zMin = std::numeric_limits<float>::infinity();
    float zMax = -std::numeric_limits<float>::infinity();

    bool empty() const { return !(trueMin <= trueMax); }
    void merge(const HeightExtremes& other);
};

struct SurfaceBand {
    const double* heights = nullptr; // the whole grid, row-major
    int64_t width = 0;
    int64_t height = 0;
    int64_t firstRow = 0;
    int64_t endRow = 0;        // rows [firstRow, endRow) are examined, and written where drawn
    int64_t step = 1;          // every step-th row and column is kept, and the last ones
    float* vertices = nullptr; // the positions of all drawn points; null: extremes only
    CropClamp crop;
};

// The height a kept point carries for its block, rows `rows` and columns `columns` of a grid
// `width` wide: of the block's drawable heights, the one farthest from their mean (the first in
// row order on a tie); NaN when none is drawable. Measured from the block's own mean, a peak or a
// pit stands out wherever it lies: measured from the surface's mean, a pit in a plateau above
// that mean would lose to the plateau around it.
double blockExtreme(const double* heights, int64_t width, PointSpan rows, PointSpan columns);

// Writes the positions of the band's drawn points into their slots of the shared array,
// touching no other slot, and returns the extremes of the heights it read: of all heights of the
// band's rows, or, when it writes a mesh at a step above 1, of the blocks of its kept points
// (the blocks of all bands together cover the grid once).
HeightExtremes buildBand(const SurfaceBand& band);

} // namespace zelvar
