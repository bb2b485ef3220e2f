#include "view/profile/pin_geometry.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace zelvar {

namespace {

// Grids wider than this get the large pins.
constexpr int32_t smallPinColumns = 754;
constexpr float lineHalfWidth = 0.00377f;

} // namespace

PinSize pinSizeFor(GridSize grid) {
    if (grid.width > smallPinColumns) {
        return {{0.05f, 0.05f, 0.1f}, 0.5f};
    }
    return {{0.0075f, 0.0075f, 0.1f}, 0.1f};
}

PinPair startPins(GridSize grid) {
    return {{0.0f, 0.0f, pinHeight}, {0.0f, gridExtent(grid).y, pinHeight}};
}

glm::mat4 pinModelMatrix(glm::vec3 position, glm::vec3 halfExtents) {
    return glm::scale(glm::translate(glm::mat4{1.0f}, position), halfExtents);
}

float pinDistance(glm::vec3 red, glm::vec3 blue) {
    return glm::length(glm::vec2{blue} - glm::vec2{red});
}

glm::mat4 pinLineMatrix(glm::vec3 red, glm::vec3 blue, float lineHeight) {
    const glm::vec2 along = glm::vec2{blue} - glm::vec2{red};
    const glm::vec2 middle = (glm::vec2{red} + glm::vec2{blue}) / 2.0f;
    // The angle that turns the y axis onto the line; any angle serves for a line of no length.
    const float angle = std::atan2(-along.x, along.y);
    const glm::mat4 placed = glm::translate(glm::mat4{1.0f}, glm::vec3{middle, pinHeight});
    const glm::mat4 turned = glm::rotate(placed, angle, glm::vec3{0.0f, 0.0f, 1.0f});
    return glm::scale(turned, glm::vec3{lineHalfWidth, glm::length(along) / 2.0f, lineHeight});
}

} // namespace zelvar
