/*
 * Checks the pin rules on a 1000 x 500 grid whose points lie 0.001 apart, so the last column and
 * row sit at 0.999 and 0.499. leavesGridX and leavesGridY say whether a move puts a pin on or past
 * a side. moveClamped keeps x and y inside the grid and leaves z alone. dragPins builds on these
 * to move one pin, or the pair without changing the gap between them. The geometry tests cover
 * where startPins places the pins, the size switch in pinSizeFor, and the box that pinLineMatrix
 * stretches from one pin to the other.
 */
#include "view/profile/pin_geometry.h"
#include "view/profile/pin_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zelvar {
namespace {

// 1000 x 500: x within [0, 0.999], y within [0, 0.499].
constexpr GridSize grid{1000, 500};
// The last of 1000 columns is (1000 - 1) / 1000; likewise the last of 500 rows is 0.499.
constexpr float maxX = 0.999f;
constexpr float maxY = 0.499f;

// A pin already on a side counts as leaving even with a zero move, and only a move pointing back
// inward clears it. From 0.9 a move of 0.098 ends at 0.998, just below 0.999, so it stays; a move
// of 0.2 reaches 1.1 and leaves.
TEST(PinRules, LeavingCountsReachingASide) {
    struct Case {
        const char* name;
        glm::vec3 position;
        glm::vec3 move;
        bool leavesX;
        bool leavesY;
    };
    const std::vector<Case> cases = {
        {"inside, small move", {0.5f, 0.2f, 0.05f}, {0.01f, -0.01f, 0}, false, false},
        {"on the low sides, no move", {0, 0, 0.05f}, {0, 0, 0}, true, true},
        {"on the low sides, moving in", {0, 0, 0.05f}, {0.001f, 0.001f, 0}, false, false},
        {"on the low sides, moving out", {0, 0, 0.05f}, {-0.001f, -0.001f, 0}, true, true},
        {"on the high sides, no move", {maxX, maxY, 0.05f}, {0, 0, 0}, true, true},
        {"crossing the high sides", {0.9f, 0.4f, 0.05f}, {0.2f, 0.2f, 0}, true, true},
        {"just short of the high sides", {0.9f, 0.4f, 0.05f}, {0.098f, 0.098f, 0}, false, false},
        {"x crosses, y stays", {0.5f, 0.2f, 0.05f}, {0.6f, 0.1f, 0}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The axes are judged apart: in "x crosses, y stays", 0.5 + 0.6 = 1.1 passes 0.999 while
        // 0.2 + 0.1 = 0.3 stays inside.
        EXPECT_EQ(leavesGridX(c.position, c.move, grid), c.leavesX);
        EXPECT_EQ(leavesGridY(c.position, c.move, grid), c.leavesY);
    }
}

TEST(PinRules, MoveClampedRestsOnTheSidesAndKeepsItsHeight) {
    struct Case {
        const char* name;
        glm::vec3 position;
        glm::vec3 move;
        glm::vec3 expected;
    };
    const std::vector<Case> cases = {
        {"far below", {0.3f, 0.2f, 0.05f}, {-5, -5, 0}, {0, 0, 0.05f}},
        {"far above", {0.3f, 0.2f, 0.05f}, {5, 5, 0}, {maxX, maxY, 0.05f}},
        {"inside", {0.3f, 0.2f, 0.05f}, {0.1f, -0.1f, 0}, {0.4f, 0.1f, 0.05f}},
        {"z of the move is ignored", {0.3f, 0.2f, 0.05f}, {0, 0, 7}, {0.3f, 0.2f, 0.05f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each axis is clamped on its own, so -5 rests on 0 and +5 rests on the last column and
        // row.
        const glm::vec3 moved = moveClamped(c.position, c.move, grid);
        EXPECT_FLOAT_EQ(moved.x, c.expected.x);
        EXPECT_FLOAT_EQ(moved.y, c.expected.y);
        // z is compared exactly because it must come from the position unchanged; the move's z of
        // 7 never reaches it.
        EXPECT_EQ(moved.z, c.expected.z);
    }
    // A one-column, one-row grid has room only for the origin; an empty grid likewise.
    for (const GridSize tiny : {GridSize{1, 1}, GridSize{0, 0}}) {
        // With one column, (1 - 1) / 1000 leaves only x = 0, and the empty grid must give that
        // same origin rather than a point past it.
        EXPECT_EQ(moveClamped({0.3f, 0.2f, 0.05f}, {0.1f, 0.1f, 0}, tiny), glm::vec3(0, 0, 0.05f));
    }
}

TEST(PinRules, DragMovesThePickedPinOrThePairWithoutSqueezingIt) {
    // middle has room on every side, onBottom puts red on y = 0, and onBottomAndRight also puts
    // blue on the last column.
    const PinPair middle{{0.3f, 0.1f, 0.05f}, {0.6f, 0.3f, 0.05f}};
    const PinPair onBottom{{0.3f, 0.0f, 0.05f}, {0.6f, 0.3f, 0.05f}};
    const PinPair onBottomAndRight{{0.3f, 0.0f, 0.05f}, {maxX, 0.3f, 0.05f}};
    struct Case {
        const char* name;
        PinPair pins;
        PinId picked;
        glm::vec3 move;
        bool both;
        PinPair expected;
    };
    // Applied to middle, d moves red from (0.3, 0.1) to (0.35, 0.12).
    const glm::vec3 d{0.05f, 0.02f, 0};
    // A lone pin is clamped: blue at 0.6 moved by 1 stops at maxX. A pair drops any axis on which
    // either pin would leave, so its offset stays (0.3, 0.2). Red on y = 0 moving down loses y and
    // moves only in x. Blue at 0.6 + 0.5 = 1.1 loses x and moves only in y. With red on y = 0 and
    // blue on maxX, neither axis is left.
    const std::vector<Case> cases = {
        {"red alone", middle, PinId::Red, d, false, {{0.35f, 0.12f, 0.05f}, middle.blue}},
        {"blue alone", middle, PinId::Blue, d, false, {middle.red, {0.65f, 0.32f, 0.05f}}},
        {"one pin stops at the side",
         middle,
         PinId::Blue,
         {1, 0, 0},
         false,
         {middle.red, {maxX, 0.3f, 0.05f}}},
        {"pair", middle, PinId::Red, d, true, {{0.35f, 0.12f, 0.05f}, {0.65f, 0.32f, 0.05f}}},
        {"pair on y = 0, moving down: only x",
         onBottom,
         PinId::Red,
         {0.05f, -0.02f, 0},
         true,
         {{0.35f, 0.0f, 0.05f}, {0.65f, 0.3f, 0.05f}}},
        {"pair on y = 0, no y motion: only x",
         onBottom,
         PinId::Blue,
         {0.05f, 0, 0},
         true,
         {{0.35f, 0.0f, 0.05f}, {0.65f, 0.3f, 0.05f}}},
        {"pair on y = 0 and x = max: no move",
         onBottomAndRight,
         PinId::Red,
         {0.05f, -0.02f, 0},
         true,
         onBottomAndRight},
        {"pair whose blue pin would cross x: only y",
         middle,
         PinId::Red,
         {0.5f, 0.02f, 0},
         true,
         {{0.3f, 0.12f, 0.05f}, {0.6f, 0.32f, 0.05f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In these cases a pair moves together whichever pin was picked.
        const PinPair moved = dragPins(c.pins, c.picked, c.move, c.both, grid);
        for (const auto& [actual, expected] :
             {std::pair{moved.red, c.expected.red}, std::pair{moved.blue, c.expected.blue}}) {
            // The 1e-6 tolerance absorbs float rounding in sums such as 0.3 + 0.05; z must match
            // exactly.
            EXPECT_NEAR(actual.x, expected.x, 1e-6f);
            EXPECT_NEAR(actual.y, expected.y, 1e-6f);
            EXPECT_EQ(actual.z, expected.z);
        }
    }
}

// Red starts at the grid's origin and blue at the top of the first column, (0, maxY), both at
// pinHeight.
TEST(PinGeometry, PinsStartOnTheFirstColumnAndGrowOnWideGrids) {
    const PinPair start = startPins(grid);
    EXPECT_EQ(start.red, glm::vec3(0, 0, pinHeight));
    EXPECT_EQ(start.blue, glm::vec3(0, maxY, pinHeight));
    // The size switches between 754 and 755 columns: the narrower grid gets half-extent 0.0075 and
    // line height 0.1, the wider one 0.05 and 0.5.
    EXPECT_FLOAT_EQ(pinSizeFor({754, 10}).halfExtents.x, 0.0075f);
    EXPECT_FLOAT_EQ(pinSizeFor({754, 10}).lineHeight, 0.1f);
    EXPECT_FLOAT_EQ(pinSizeFor({755, 10}).halfExtents.x, 0.05f);
    EXPECT_FLOAT_EQ(pinSizeFor({755, 10}).lineHeight, 0.5f);
}

// pinLineMatrix maps the box of +-1 so that its y = -1 and y = +1 faces land on the two pins.
TEST(PinGeometry, TheLineBoxRunsFromPinToPin) {
    const std::vector<std::pair<glm::vec3, glm::vec3>> pairs = {
        {{0.1f, 0.1f, 0.05f}, {0.1f, 0.4f, 0.05f}},  // straight up a column
        {{0.1f, 0.4f, 0.05f}, {0.1f, 0.1f, 0.05f}},  // down it
        {{0.5f, 0.2f, 0.05f}, {0.1f, 0.2f, 0.05f}},  // leftward along a row
        {{0.1f, 0.3f, 0.05f}, {0.6f, 0.05f, 0.05f}}, // down and right
        {{0.6f, 0.3f, 0.05f}, {0.2f, 0.45f, 0.05f}}, // up and left
    };
    for (const auto& [red, blue] : pairs) {
        SCOPED_TRACE(std::to_string(red.x) + "," + std::to_string(red.y) + " to " +
                     std::to_string(blue.x) + "," + std::to_string(blue.y));
        const glm::mat4 line = pinLineMatrix(red, blue, 0.1f);
        const glm::vec3 ends[2] = {glm::vec3{line * glm::vec4{0, -1, 0, 1}},
                                   glm::vec3{line * glm::vec4{0, 1, 0, 1}}};
        // The box's y ends sit on the two pins (in some order) at the pins' height.
        const bool forward = glm::distance(ends[0], red) < glm::distance(ends[1], red);
        EXPECT_LT(glm::distance(ends[forward ? 0 : 1], glm::vec3(red.x, red.y, pinHeight)), 1e-5f);
        EXPECT_LT(glm::distance(ends[forward ? 1 : 0], glm::vec3(blue.x, blue.y, pinHeight)),
                  1e-5f);
        // Its half width and half height stay those of the line.
        EXPECT_NEAR(glm::length(glm::vec3{line * glm::vec4{1, 0, 0, 0}}), 0.00377f, 1e-6f);
        EXPECT_NEAR(glm::length(glm::vec3{line * glm::vec4{0, 0, 1, 0}}), 0.1f, 1e-6f);
        // pinDistance measures only in the x-y plane, ignoring z.
        EXPECT_NEAR(pinDistance(red, blue), glm::distance(glm::vec2{red}, glm::vec2{blue}), 1e-6f);
    }
    // Pins on one spot: a finite box of no length.
    const glm::mat4 none = pinLineMatrix({0.2f, 0.2f, 0.05f}, {0.2f, 0.2f, 0.05f}, 0.1f);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            EXPECT_TRUE(std::isfinite(none[i][j]));
        }
    }
    EXPECT_EQ(glm::length(glm::vec3{none * glm::vec4{0, 1, 0, 0}}), 0.0f);
}

} // namespace
} // namespace zelvar
