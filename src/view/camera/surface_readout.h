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

// The decimals of each line of the readout, kept while the pointer moves: X and Y tell
// neighbouring grid points apart, Z shows the colour key's range with about four significant
// digits.
struct ReadoutDecimals {
    int x = 0;
    int y = 0;
    int z = 0;
};
ReadoutDecimals readoutDecimals(double pixelSizeX, double pixelSizeY, double keyMin, double keyMax);

// "X: 1.25 mm", "Y: 0.50 mm" and "Z: 3.200 µm" on three lines, in fixed notation with the
// decimals; "" without a point.
std::string readoutText(const std::optional<SurfaceReadout>& readout,
                        const ReadoutDecimals& decimals);

} // namespace zelvar
