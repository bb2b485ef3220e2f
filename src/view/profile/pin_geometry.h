// Shapes of the profile pins and of the line between them in the 3D view, in view units. The
// pins and the line are boxes: the cube with corners at +-1, scaled and placed by a matrix.
#pragma once

#include "view/profile/pin_rules.h"

#include <glm/glm.hpp>

namespace zelvar {

// Pins stand with their centre this high above the grid's plane.
inline constexpr float pinHeight = 0.05f;

// Half extents of the pins and the z half extent of the line, by the grid's width: wide grids
// are seen from farther away and get larger pins.
struct PinSize {
    glm::vec3 halfExtents{0.0f};
    float lineHeight = 0.0f;
};
PinSize pinSizeFor(GridSize grid);

// The profile starts as the grid's first column: red on row 0, blue on the last row.
PinPair startPins(GridSize grid);

// translate(position) x scale(halfExtents): the pin's box in the grid's view units.
glm::mat4 pinModelMatrix(glm::vec3 position, glm::vec3 halfExtents);

// A thin box from the red pin's foot to the blue pin's in the plane z = pinHeight: the cube's y
// axis runs from one pin to the other, x is the line's half width, z its half height. Pins on
// the same spot give a box of no length.
glm::mat4 pinLineMatrix(glm::vec3 red, glm::vec3 blue, float lineHeight);

// Distance between the pins in the grid's plane, in view units.
float pinDistance(glm::vec3 red, glm::vec3 blue);

} // namespace zelvar
