// The picking world of the profile pins: a Bullet collision world holding one static box per
// pin, placed where the 3D view drew the pin, and a closest-hit ray test that finds the pin under
// the mouse. The world is never stepped; nothing in it moves except by syncBodies.
#pragma once

#include "view/model/mesh_layout.h"
#include "view/profile/pin_rules.h"

#include <glm/glm.hpp>

#include <memory>
#include <optional>

class btIDebugDraw;

namespace zelvar {

// Bullet's ray test is exact to about a thousandth of its unit, a tenth of a small pin in view
// units. Its world is therefore kept in grid steps, where that is far below a pixel; the scale is
// the same in every direction, so the same pin is hit.
inline constexpr float pickingUnitsPerViewUnit = gridStepsPerViewUnit;

class PinPickingWorld {
  public:
    // Both pins are boxes of these half extents (view units).
    explicit PinPickingWorld(glm::vec3 pinHalfExtents);
    ~PinPickingWorld();
    PinPickingWorld(const PinPickingWorld&) = delete;
    PinPickingWorld& operator=(const PinPickingWorld&) = delete;

    // Places the pins' boxes: each matrix carries a pin's centre from the grid's view units into
    // world space (the view's pan x rotation x centring, then the pin's translation). Called
    // after every redraw of the view, so a press picks the pins where they were last drawn.
    void syncBodies(const glm::mat4& redPlacement, const glm::mat4& bluePlacement);

    // The pin whose box the ray from `origin` along the unit `direction` hits first, if any.
    std::optional<PinId> pickPin(glm::vec3 origin, glm::vec3 direction) const;

    // Bullet's debug drawing hook; the world is never asked to draw.
    void setDebugDrawer(btIDebugDraw* drawer);

  private:
    struct Bullet;
    std::unique_ptr<Bullet> bullet;
};

// Where a pin's box stands in the world: the grid's placement (pan x rotation x centring, without
// the height scale, which pins do not take) times the pin's translation.
glm::mat4 pinPlacement(const glm::mat4& gridModel, glm::vec3 pinPosition);

} // namespace zelvar
