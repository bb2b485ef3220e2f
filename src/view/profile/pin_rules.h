// Where the two profile pins may stand and how a drag moves them. Pins stand on the grid in view
// units (column / 1000, row / 1000); these rules keep them on it.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>

namespace zelvar {

// Columns and rows of the grid the pins stand on.
struct GridSize {
    int32_t width = 0;
    int32_t height = 0;
};

// Largest x and y a pin may take: the last column and row in view units (0 for an empty grid).
glm::vec2 gridExtent(GridSize grid);

// Whether a pin at `position` moved by `move` would reach or cross a side of the grid. Reaching
// counts, so that a pair of pins is never squeezed against an edge by a drag of both.
bool leavesGridX(glm::vec3 position, glm::vec3 move, GridSize grid);
bool leavesGridY(glm::vec3 position, glm::vec3 move, GridSize grid);

// The pin's position within the grid: x and y clamped into [0, extent], z kept.
glm::vec3 clampToGrid(glm::vec3 position, GridSize grid);
// `position` moved by the move's x and y, then clamped: a single pin may rest on a side.
glm::vec3 moveClamped(glm::vec3 position, glm::vec3 move, GridSize grid);

enum class PinId { Red, Blue };

struct PinPair {
    glm::vec3 red{0.0f};
    glm::vec3 blue{0.0f};
};

// One drag step. Without `both` the picked pin moves, clamped to the grid. With `both` the pair
// keeps its shape: a component of the move that would take either pin to or over a side is
// dropped for both pins.
PinPair dragPins(PinPair pins, PinId picked, glm::vec3 move, bool both, GridSize grid);

} // namespace zelvar
