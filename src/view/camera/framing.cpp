#include "view/camera/framing.h"

#include "view/model/mesh_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/trigonometric.hpp>

namespace zelvar {

namespace {

// Room on each side of the grid for the ruler ticks and labels, as a share of the grid's size.
constexpr float rulerRoom = 1.3f;
// The colour key takes the right of the view from clip x 0.725; the surface is centred in the
// part left of it.
constexpr float keyLeftClip = 0.725f;
// The smallest grid extent framed, so a one-point grid still gives a finite distance.
constexpr float smallestExtent = 1e-3f;

float extentOf(int gridPoints) {
    return std::max(toViewUnits(int64_t{std::max(gridPoints - 1, 0)}), smallestExtent);
}

} // namespace

Framing frameGrid(int gridColumns, int gridRows, Viewport viewport) {
    const float aspect = static_cast<float>(std::max(viewport.width, 1)) /
                         static_cast<float>(std::max(viewport.height, 1));
    const float tanHalfView = std::tan(glm::radians(fieldOfViewDegrees) / 2.0f);
    const float freeHalfWidth = (keyLeftClip + 1.0f) / 2.0f;
    const float forWidth =
        rulerRoom * extentOf(gridColumns) / 2.0f / (tanHalfView * aspect * freeHalfWidth);
    const float forHeight = rulerRoom * extentOf(gridRows) / 2.0f / tanHalfView;
    Framing framing;
    framing.distance = std::min(std::max(forWidth, forHeight), maxZoom);
    // The frame centres the grid's W x H points on W / 2 and H / 2 grid steps, half a step
    // beyond their middle; the pan brings the middle to the centre of the free part.
    const float freeCentreClip = (keyLeftClip - 1.0f) / 2.0f;
    framing.pan = {toViewUnits(0.5f) + freeCentreClip * framing.distance * tanHalfView * aspect,
                   toViewUnits(0.5f)};
    return framing;
}

} // namespace zelvar
