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
// The surface is centred; the colour key takes the right of the view from clip x 0.725, so
// the surface keeps within this share of each half of the view's width.
constexpr float clearOfKey = 0.7f;
// The smallest grid extent framed, so an empty or one-point grid still gives a finite distance.
constexpr float smallestExtent = 1e-3f;

} // namespace

float framingDistance(int gridColumns, int gridRows, Viewport viewport) {
    const float halfWidth =
        std::max(toViewUnits(int64_t{std::max(gridColumns, 1)}), smallestExtent) / 2.0f;
    const float halfHeight =
        std::max(toViewUnits(int64_t{std::max(gridRows, 1)}), smallestExtent) / 2.0f;
    const float aspect = static_cast<float>(std::max(viewport.width, 1)) /
                         static_cast<float>(std::max(viewport.height, 1));
    const float tanHalfView = std::tan(glm::radians(fieldOfViewDegrees) / 2.0f);
    const float forWidth = rulerRoom * halfWidth / (tanHalfView * aspect * clearOfKey);
    const float forHeight = rulerRoom * halfHeight / tanHalfView;
    return std::min(std::max(forWidth, forHeight), maxZoom);
}

} // namespace zelvar
