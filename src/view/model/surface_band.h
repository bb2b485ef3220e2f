// One vertex worker's share of the surface: the mesh cells of a band of grid rows, their triangle
// normals and the height extremes of the band's rows.
#pragma once

#include "view/model/mesh_layout.h"

#include <glm/vec3.hpp>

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
    int64_t firstRow = 0;
    int64_t endRow = 0;               // cells are built for rows [firstRow, endRow)
    int64_t endExaminedRow = 0;       // extremes are taken over rows [firstRow, endExaminedRow)
    float* vertices = nullptr;        // the whole mesh array
    glm::vec3* faceNormals = nullptr; // the whole normal array; null: no normals
    CropClamp crop;
};

// Writes the band's cells (and normals) into their slots of the shared arrays, touching no other
// slot, and returns the band's extremes.
HeightExtremes buildBand(const SurfaceBand& band);

} // namespace zelvar
