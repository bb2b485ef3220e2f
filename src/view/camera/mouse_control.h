// Mouse handling of the 3D view as computation on the camera state: the window translates its
// toolkit events into MouseEvent values and carries out what the outcome asks for (pin picks,
// pin drags, redraws), so this logic runs without a display.
#pragma once

#include "view/camera/camera_math.h"

#include <optional>

namespace zelvar {

enum class MouseEventKind { Push, Release, Drag, Move, Wheel };

enum class MouseButton { None, Left, Middle, Right };

struct MouseEvent {
    MouseEventKind kind = MouseEventKind::Move;
    glm::vec2 position{0.0f}; // pixels from the view's top-left corner
    // Push: the button pressed. Drag: the button pressed last.
    MouseButton button = MouseButton::None;
    // Drag: the buttons held now.
    bool leftHeld = false;
    bool rightHeld = false;
    // Wheel: vertical amount; above 0 moves away from the surface, 0 or below closer.
    float wheelDy = 0.0f;
    // Push: the press ray (pressRay) hit a pin while the profile view is on.
    bool pinHit = false;
};

// Ray of a press, in world space: from the near plane towards clip depth 0.
struct MouseRay {
    glm::vec4 start{0.0f};
    glm::vec4 end{0.0f};
    glm::vec3 dir{0.0f};
};

// Model-space shift of the grabbed pins during a drag.
struct PinDrag {
    glm::vec3 delta{0.0f};
    bool bothPins = false;
};

struct MouseOutcome {
    // The event is fully handled and must not reach the base window.
    bool consumed = false;
    bool redrawView = false;
    bool redrawProfile = false;
    std::optional<PinDrag> pinDrag;
};

// The profile view's settings that the mouse logic reads.
struct PinMode {
    bool profilerShown = false;
    bool moveBothPins = false;
};

// The ray under a window position through the last frame's matrices; the window picks pins
// with it before it hands the press to handleMouse.
MouseRay pressRay(const CameraState& camera, glm::vec2 position, Viewport viewport);

MouseOutcome handleMouse(CameraState& camera, const MouseEvent& event, Viewport viewport,
                         PinMode pins);

} // namespace zelvar
