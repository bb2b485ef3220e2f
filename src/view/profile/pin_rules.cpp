/*
 * Implements the pin rules on a grid whose extent in view units runs from 0 to its last column and
 * row. dragPins either clamps one pin or, for both pins, drops any move component that would take
 * either pin to a side.
 */
#include "view/profile/pin_rules.h"

#include "view/model/mesh_layout.h"

#include <algorithm>

namespace zelvar {

namespace {

float lastIndexInViewUnits(int32_t count) {
    // One column or none gives extent 0, which holds pins at x = 0; 1001 columns give
    // toViewUnits(1000).
    return count > 1 ? toViewUnits(int64_t{count} - 1) : 0.0f;
}

bool reachesSide(float coordinate, float extent) {
    // Reaching counts: with extent 1.0, a pin at 0.9 moved by 0.1 lands at 1.0, and the pair's x
    // move is dropped.
    return coordinate >= extent || coordinate <= 0.0f;
}

} // namespace

glm::vec2 gridExtent(GridSize grid) {
    return {lastIndexInViewUnits(grid.width), lastIndexInViewUnits(grid.height)};
}

bool leavesGridX(glm::vec3 position, glm::vec3 move, GridSize grid) {
    return reachesSide(position.x + move.x, gridExtent(grid).x);
}

bool leavesGridY(glm::vec3 position, glm::vec3 move, GridSize grid) {
    return reachesSide(position.y + move.y, gridExtent(grid).y);
}

glm::vec3 clampToGrid(glm::vec3 position, GridSize grid) {
    const glm::vec2 extent = gridExtent(grid);
    return {std::clamp(position.x, 0.0f, extent.x), std::clamp(position.y, 0.0f, extent.y),
            position.z};
}

glm::vec3 moveClamped(glm::vec3 position, glm::vec3 move, GridSize grid) {
    return clampToGrid(position + glm::vec3{move.x, move.y, 0.0f}, grid);
}

PinPair dragPins(PinPair pins, PinId picked, glm::vec3 move, bool both, GridSize grid) {
    if (!both) {
        glm::vec3& pin = picked == PinId::Red ? pins.red : pins.blue;
        pin = moveClamped(pin, move, grid);
        return pins;
    }
    // The test uses the unclamped targets of both pins. x and y are judged apart, so a diagonal
    // drag into one side still slides the pair along it.
    const bool leavesX = leavesGridX(pins.red, move, grid) || leavesGridX(pins.blue, move, grid);
    const bool leavesY = leavesGridY(pins.red, move, grid) || leavesGridY(pins.blue, move, grid);
    const glm::vec3 kept{leavesX ? 0.0f : move.x, leavesY ? 0.0f : move.y, 0.0f};
    pins.red = moveClamped(pins.red, kept, grid);
    pins.blue = moveClamped(pins.blue, kept, grid);
    return pins;
}

} // namespace zelvar
