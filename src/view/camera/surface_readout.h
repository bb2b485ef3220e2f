// The readout under the cursor: the grid point of the drawn surface under a window position,
// in millimetres from the grid's first column and row, with its height.
#pragma once

#include "view/camera/camera_math.h"
#include "view/model/height_field_ray.h"

#include <optional>
#include <string>

namespace zelvar {

struct SurfaceReadout {
    double xMillimetres = 0.0; // from column 0
    double yMillimetres = 0.0; // from row 0
    double heightMicrometres = 0.0;
};

// The point under `position` (pixels from the view's top-left corner) through the last frame's
// matrices (axisMVP: projection x view x the grid's placement), or nothing off the surface.
// `pixelSizeX` and `pixelSizeY` are the millimetres per column and per row.
std::optional<SurfaceReadout> readoutAt(const CameraState& camera, glm::vec2 position,
                                        Viewport viewport, const HeightField& field,
                                        double pixelSizeX, double pixelSizeY);

// "X: 1.25 mm", "Y: 0.5 mm" and "Z: 3.2 µm" on three lines; "" without a point.
std::string readoutText(const std::optional<SurfaceReadout>& readout);

} // namespace zelvar
