// Where a ray meets the surface mesh as the view draws it: the grid's two triangles per cell,
// the heights clamped by the crop and multiplied by the height exaggeration. The readout under
// the cursor finds its grid point with it, so it needs no depth buffer and is tested headless.
#pragma once

#include "view/model/surface_band.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>

namespace zelvar {

// The drawn surface in the view units of the grid's placement (the model matrix without the
// height scale): grid point (c, r) at (c / 1000, r / 1000, crop(height) * heightScale).
struct HeightField {
    const double* heights = nullptr; // columns x rows, row-major, micrometres
    int64_t columns = 0;
    int64_t rows = 0;
    float heightScale = 1.0f; // drawn units per micrometre
    CropClamp crop;
};

struct SurfaceHit {
    int64_t column = 0;
    int64_t row = 0;
    double height = 0.0; // the point's height as drawn, before the exaggeration (micrometres)
};

// The grid point nearest to where the ray from `origin` along `direction` (both in the units
// above) first meets the mesh: the vertex of the triangle it hits that lies nearest to the hit.
// Nothing when the ray passes the surface, where a missing height leaves a hole, or when that
// vertex has no height of its own (one beyond the float range, drawn at the crop's bound).
std::optional<SurfaceHit> firstHit(const HeightField& field, glm::dvec3 origin,
                                   glm::dvec3 direction);

} // namespace zelvar
