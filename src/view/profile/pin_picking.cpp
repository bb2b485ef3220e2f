/*
 * Keeps a Bullet collision world whose two static boxes take the pins' drawn placements through
 * syncBodies and answer pickPin's closest-hit ray test. Every point, half extent and translation
 * handed to Bullet is first multiplied by pickingUnitsPerViewUnit, so the ray and the boxes share
 * one scale. The Bullet members sit behind a unique pointer, so the header only forward-declares
 * the debug drawer.
 */
#include "view/profile/pin_picking.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <array>

namespace zelvar {

namespace {

// The press ray reaches this far along its direction (view units), well past the far plane.
constexpr float rayLength = 1000.0f;

btVector3 toBullet(glm::vec3 v) {
    return {v.x, v.y, v.z};
}

btVector3 toBulletPoint(glm::vec3 viewPoint) {
    return toBullet(viewPoint * pickingUnitsPerViewUnit);
}

btTransform toTransform(const glm::mat4& placement) {
    btTransform transform;
    transform.setFromOpenGLMatrix(glm::value_ptr(placement));
    // A rotation and a translation: only the translation changes with the unit.
    transform.setOrigin(transform.getOrigin() * pickingUnitsPerViewUnit);
    return transform;
}

} // namespace

// Only collision detection is needed: no dynamics, no solver, no gravity.
struct PinPickingWorld::Bullet {
    // Members are built in declaration order, so configuration, dispatcher and broadphase exist
    // before the world takes pointers to them. Each body's user index is its slot in bodies, which
    // follows PinId order, so a hit maps back to its pin.
    explicit Bullet(glm::vec3 halfExtents)
        : dispatcher(&configuration), world(&dispatcher, &broadphase, &configuration),
          box(toBulletPoint(halfExtents)) {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            bodies[i].setCollisionShape(&box);
            bodies[i].setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            bodies[i].setUserIndex(static_cast<int>(i));
            world.addCollisionObject(&bodies[i]);
        }
    }
    // Bodies, declared last, are destroyed first, so they are taken out of the world here while
    // the world and the bodies both still exist.
    ~Bullet() {
        for (btCollisionObject& body : bodies) {
            world.removeCollisionObject(&body);
        }
    }
    Bullet(const Bullet&) = delete;
    Bullet& operator=(const Bullet&) = delete;

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btCollisionWorld world;
    btBoxShape box;
    // Indexed by PinId.
    std::array<btCollisionObject, 2> bodies;
};

PinPickingWorld::PinPickingWorld(glm::vec3 pinHalfExtents)
    : bullet(std::make_unique<Bullet>(pinHalfExtents)) {}

PinPickingWorld::~PinPickingWorld() = default;

void PinPickingWorld::syncBodies(const glm::mat4& redPlacement, const glm::mat4& bluePlacement) {
    bullet->bodies[static_cast<std::size_t>(PinId::Red)].setWorldTransform(
        toTransform(redPlacement));
    bullet->bodies[static_cast<std::size_t>(PinId::Blue)].setWorldTransform(
        toTransform(bluePlacement));
    // The world is never stepped, so the broadphase bounds are refreshed here; otherwise a ray
    // test would search by the boxes' old bounds.
    bullet->world.updateAabbs();
}

std::optional<PinId> PinPickingWorld::pickPin(glm::vec3 origin, glm::vec3 direction) const {
    const btVector3 from = toBulletPoint(origin);
    // The segment ends rayLength view units out, which assumes a unit direction; a longer
    // direction reaches proportionally farther.
    const btVector3 to = toBulletPoint(origin + direction * rayLength);
    btCollisionWorld::ClosestRayResultCallback hit(from, to);
    // Asks Bullet to use its GJK convex cast for the ray against the convex boxes.
    hit.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    bullet->world.rayTest(from, to, hit);
    if (!hit.hasHit()) {
        return std::nullopt;
    }
    // The user index set in the constructor is the body's position in bodies, so it casts straight
    // back to PinId.
    return static_cast<PinId>(hit.m_collisionObject->getUserIndex());
}

void PinPickingWorld::setDebugDrawer(btIDebugDraw* drawer) {
    bullet->world.setDebugDrawer(drawer);
}

glm::mat4 pinPlacement(const glm::mat4& gridModel, glm::vec3 pinPosition) {
    // translate post-multiplies, so the pin's position is applied in the grid's view units before
    // the grid's pan, rotation and centring.
    return glm::translate(gridModel, pinPosition);
}

} // namespace zelvar
