#include "view/profile/pin_geometry.h"
#include "view/profile/pin_picking.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace zelvar {
namespace {

// The view's placement of a 40 x 30 grid: pan x rotation (the default oblique view) x centring.
glm::mat4 gridModel() {
    const glm::mat4 pan = glm::translate(glm::mat4{1.0f}, glm::vec3{0.01f, -0.02f, 0.0f});
    const glm::mat4 rotation =
        glm::mat4_cast(glm::quat{0.786569f, -0.497528f, 0.220694f, 0.291666f});
    const glm::mat4 centring = glm::translate(glm::mat4{1.0f}, glm::vec3{-0.02f, -0.015f, 0.0f});
    return pan * rotation * centring;
}

const glm::vec3 halfExtents = pinSizeFor({40, 30}).halfExtents;
const PinPair pins{{0.010f, 0.008f, pinHeight}, {0.030f, 0.022f, pinHeight}};

struct Ray {
    glm::vec3 origin;
    glm::vec3 direction;
};

// Entry distance of the ray into the pin's box as the view draws it (gridModel x pinModel over
// the cube of +-1), scaled by `grow`; none when it misses. A slab test in the box's own frame.
std::optional<float> boxEntry(const Ray& ray, glm::vec3 pin, float grow = 1.0f) {
    const glm::mat4 toBox = glm::inverse(gridModel() * pinModelMatrix(pin, halfExtents * grow));
    const glm::vec3 o{toBox * glm::vec4{ray.origin, 1.0f}};
    const glm::vec3 d{toBox * glm::vec4{ray.direction, 0.0f}};
    float enter = 0.0f;
    float leave = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 3; ++axis) {
        if (d[axis] == 0.0f) {
            if (o[axis] < -1.0f || o[axis] > 1.0f) {
                return std::nullopt;
            }
            continue;
        }
        float t0 = (-1.0f - o[axis]) / d[axis];
        float t1 = (1.0f - o[axis]) / d[axis];
        enter = std::max(enter, std::min(t0, t1));
        leave = std::min(leave, std::max(t0, t1));
    }
    if (enter > leave) {
        return std::nullopt;
    }
    return enter;
}

// The pin a ray through the drawn boxes reaches first.
std::optional<PinId> frontPin(const Ray& ray, float grow = 1.0f) {
    const std::optional<float> red = boxEntry(ray, pins.red, grow);
    const std::optional<float> blue = boxEntry(ray, pins.blue, grow);
    if (red && (!blue || *red < *blue)) {
        return PinId::Red;
    }
    if (blue) {
        return PinId::Blue;
    }
    return std::nullopt;
}

class PinPickingTest : public testing::Test {
  protected:
    void SetUp() override {
        world.syncBodies(pinPlacement(gridModel(), pins.red), pinPlacement(gridModel(), pins.blue));
    }
    // A ray from the eye at (0, 0, 1) through a point given in the grid's view units.
    static Ray fromEye(glm::vec3 gridPoint) {
        const glm::vec3 eye{0.0f, 0.0f, 1.0f};
        const glm::vec3 target{gridModel() * glm::vec4{gridPoint, 1.0f}};
        return {eye, glm::normalize(target - eye)};
    }

    PinPickingWorld world{halfExtents};
};

TEST_F(PinPickingTest, PicksExactlyThePinsAsTheyAreDrawn) {
    // Rays from the eye through a lattice of points around each pin, out to twice its size. Rays
    // within 3 % of a box's outline are left out: the pick is exact only to Bullet's tolerance.
    int hits = 0;
    int misses = 0;
    for (const glm::vec3 pin : {pins.red, pins.blue}) {
        for (float u = -2.0f; u <= 2.0f; u += 0.1f) {
            for (float v = -2.0f; v <= 2.0f; v += 0.1f) {
                for (const float w : {-1.0f, 0.0f, 1.0f}) {
                    const Ray ray = fromEye(pin + halfExtents * glm::vec3{u, v, w});
                    const std::optional<PinId> expected = frontPin(ray);
                    if (frontPin(ray, 0.97f) != expected || frontPin(ray, 1.03f) != expected) {
                        continue;
                    }
                    (expected ? hits : misses) += 1;
                    EXPECT_EQ(world.pickPin(ray.origin, ray.direction), expected)
                        << u << ' ' << v << ' ' << w;
                }
            }
        }
    }
    // Both outcomes were tried many times.
    EXPECT_GT(hits, 300);
    EXPECT_GT(misses, 300);
}

TEST_F(PinPickingTest, TheFrontPinWinsAndAPressBesideAPinMisses) {
    const glm::mat4 model = gridModel();
    // Along the grid's plane through both pins' boxes, from either end.
    const glm::vec3 onLine = pins.blue - pins.red;
    for (const auto& [from, expected] :
         {std::pair{pins.red - onLine, PinId::Red}, std::pair{pins.blue + onLine, PinId::Blue}}) {
        const glm::vec3 towards = (expected == PinId::Red ? onLine : -onLine);
        const Ray ray{glm::vec3{model * glm::vec4{from, 1.0f}},
                      glm::normalize(glm::vec3{model * glm::vec4{towards, 0.0f}})};
        ASSERT_TRUE(boxEntry(ray, pins.red) && boxEntry(ray, pins.blue));
        EXPECT_EQ(world.pickPin(ray.origin, ray.direction), expected);
    }
    // Straight down onto the grid, just inside and just beside the red pin.
    const glm::vec3 down = glm::normalize(glm::vec3{model * glm::vec4{0, 0, -1, 0}});
    const auto rayAbove = [&](float offset) {
        const glm::vec3 above = pins.red + glm::vec3{offset * halfExtents.x, 0.0f, 1.0f};
        return Ray{glm::vec3{model * glm::vec4{above, 1.0f}}, down};
    };
    EXPECT_EQ(world.pickPin(rayAbove(0.9f).origin, down), PinId::Red);
    EXPECT_EQ(world.pickPin(rayAbove(1.1f).origin, down), std::nullopt);
    EXPECT_EQ(world.pickPin(rayAbove(-1.1f).origin, down), std::nullopt);
}

TEST_F(PinPickingTest, BodiesFollowThePinsAfterASync) {
    const Ray atRed = fromEye(pins.red);
    ASSERT_EQ(world.pickPin(atRed.origin, atRed.direction), PinId::Red);
    // The red pin moves away: its old place no longer picks it, its new place does.
    const glm::vec3 moved = pins.red + glm::vec3{0.0f, 0.005f * 4, 0.0f};
    world.syncBodies(pinPlacement(gridModel(), moved), pinPlacement(gridModel(), pins.blue));
    EXPECT_NE(world.pickPin(atRed.origin, atRed.direction), PinId::Red);
    const Ray atMoved = fromEye(moved);
    EXPECT_EQ(world.pickPin(atMoved.origin, atMoved.direction), PinId::Red);
}

} // namespace
} // namespace zelvar
