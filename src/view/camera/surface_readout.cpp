/*
 * Takes a window position through the inverse of the last frame's axisMVP to find the points on
 * the near and far clip planes in grid space. It then casts the ray between them into the height
 * field, and turns the grid point it hits into millimetres. readoutDecimals fixes the decimals
 * once per key range, and readoutText formats a readout with them.
 */
#include "view/camera/surface_readout.h"

#include "data/ticks/ticks.h"
#include "view/model/mesh_layout.h"

#include <glm/gtc/matrix_inverse.hpp>

namespace zelvar {

std::optional<SurfaceReadout> readoutAt(const CameraState& camera, glm::vec2 position,
                                        Viewport viewport, const HeightField& field,
                                        double pixelSizeX, double pixelSizeY) {
    const glm::vec2 ndc = toNDC(position.x, position.y, viewport);
    // The matrix is widened to double before it is inverted.
    const glm::dmat4 toGrid = glm::inverse(glm::dmat4(camera.axisMVP));
    glm::dvec4 near = toGrid * glm::dvec4(ndc.x, ndc.y, -1.0, 1.0);
    glm::dvec4 far = toGrid * glm::dvec4(ndc.x, ndc.y, 1.0, 1.0);
    // A w of 0 is a point at infinity, from a degenerate matrix, and gives no readout.
    if (near.w == 0.0 || far.w == 0.0) {
        return std::nullopt;
    }
    near /= near.w;
    far /= far.w;
    const std::optional<SurfaceHit> hit =
        firstHit(field, glm::dvec3(near), glm::dvec3(far) - glm::dvec3(near));
    if (!hit) {
        return std::nullopt;
    }
    // The hit's column and row become millimetres through the per-column and per-row pixel sizes.
    return SurfaceReadout{toMillimetres(static_cast<double>(hit->column), pixelSizeX),
                          toMillimetres(static_cast<double>(hit->row), pixelSizeY), hit->height};
}

ReadoutDecimals readoutDecimals(double pixelSizeX, double pixelSizeY, double keyMin,
                                double keyMax) {
    return {stepDecimals(pixelSizeX), stepDecimals(pixelSizeY), fittedDecimals(keyMin, keyMax)};
}

std::string readoutText(const std::optional<SurfaceReadout>& readout,
                        const ReadoutDecimals& decimals) {
    if (!readout) {
        return "";
    }
    return "X: " + fixedText(readout->xMillimetres, decimals.x) +
           " mm\nY: " + fixedText(readout->yMillimetres, decimals.y) +
           " mm\nZ: " + fixedText(readout->heightMicrometres, decimals.z) + " \xC2\xB5m";
}

} // namespace zelvar
