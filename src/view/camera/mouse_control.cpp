/*
 * Each event kind goes to one handler: a push to press, a release to release, a drag to drag, a
 * move to move, and a wheel turn to one zoom step. The state fields carry over between calls. A
 * press sets dragPoint, and a right press also sets lastMouse; later drags measure their pin
 * shifts and pan steps from these fields and update them each time. Release ends the rotation and
 * the pin grab begun by the press. The outcome only tells the window what to redraw or move;
 * picking and moving the pins happen in the window.
 */
#include "view/camera/mouse_control.h"

#include <cmath>

namespace zelvar {

namespace {

// The mouse's normalised coordinates taken as a point one unit in front of the eye, carried
// into model space; only x and y matter, the height is dropped.
glm::vec3 modelPointUnderMouse(const CameraState& camera, glm::vec2 ndc) {
    // The mouse is taken at clip depth -1, on the near plane, and carried through eye to world to
    // model space.
    glm::vec4 q = worldToModel(camera, eyeToWorld(camera, toClip(ndc, -1.0f)));
    // A degenerate model matrix can give w 0 here, so the point becomes infinite or NaN; drag
    // checks for that with isFinite.
    q /= q.w;
    return {q.x, q.y, 0.0f};
}

bool isFinite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void press(CameraState& camera, const MouseEvent& event, Viewport viewport, PinMode pins) {
    camera.pressMouse = event.position;
    camera.mouse = event.position;
    const MouseRay ray = pressRay(camera, event.position, viewport);
    camera.mouseStart = ray.start;
    camera.mouseEnd = ray.end;
    camera.mouseDir = ray.dir;
    camera.dragPoint =
        modelPointUnderMouse(camera, toNDC(event.position.x, event.position.y, viewport));

    // A pin counts as hit only while the profile view is shown; otherwise the press rotates or
    // pans as usual.
    const bool hit = pins.profilerShown && event.pinHit;
    if (event.button == MouseButton::Left) {
        if (hit) {
            camera.pinGrabbed = true;
        } else {
            // A left press off the pins starts the arcball rotation, which computeFrame updates
            // from pressMouse and mouse.
            camera.rotating = true;
        }
    } else if (event.button == MouseButton::Right) {
        if (hit) {
            camera.pinGrabbed = true;
        } else {
            // A right press off the pins stops any rotation and sets lastMouse to the press, so
            // the first pan step is measured from where the button went down.
            camera.rotating = false;
            camera.lastMouse = camera.mouse;
        }
    }
}

MouseOutcome release(CameraState& camera, PinMode pins) {
    MouseOutcome outcome;
    camera.rotating = false;
    // The orientation reached by this drag becomes the start of the next one, so a new rotation
    // continues from it and does not jump back.
    camera.startOrientation = camera.orientation;
    // The profile needs a redraw only when a pin was grabbed while it was shown.
    outcome.redrawProfile = pins.profilerShown && camera.pinGrabbed;
    camera.pinGrabbed = false;
    return outcome;
}

MouseOutcome drag(CameraState& camera, const MouseEvent& event, Viewport viewport, PinMode pins) {
    MouseOutcome outcome;
    camera.mouse = event.position;

    if (event.leftHeld && event.rightHeld) {
        // Dragging up brings the eye closer.
        const float d = camera.mouse.y - camera.lastMouse.y;
        // Each event moves one zoomStep whatever the size of d. Window y grows downwards, so d
        // below 0 means the mouse went up.
        if (d != 0.0f) {
            stepZoom(camera, d < 0.0f);
        }
    }

    const glm::vec3 point =
        modelPointUnderMouse(camera, toNDC(camera.mouse.x, camera.mouse.y, viewport));
    // A degenerate model matrix (a height scale of 0 or infinity) gives no usable point; the
    // pins then stay where they are rather than take NaN coordinates.
    glm::vec3 delta{0.0f};
    if (isFinite(point)) {
        delta = point - camera.dragPoint;
        camera.dragPoint = point;
    }

    const bool onlyLeft = event.button == MouseButton::Left && !event.rightHeld;
    const bool onlyRight = event.button == MouseButton::Right && !event.leftHeld;
    if (onlyLeft && camera.pinGrabbed) {
        // A left drag moves both pins only in the profile view's both-pins mode; a right drag
        // always moves both.
        outcome.pinDrag = PinDrag{delta, pins.moveBothPins};
        outcome.redrawProfile = true;
    } else if (onlyRight && camera.pinGrabbed) {
        outcome.pinDrag = PinDrag{delta, true};
        outcome.redrawProfile = true;
    } else if (onlyRight) {
        // The pan moves 1/1000 per pixel: 50 pixels to the right adds 0.05 to panX. y is
        // subtracted because window y grows downwards.
        camera.panX += (camera.mouse.x - camera.lastMouse.x) / 1000.0f;
        camera.panY -= (camera.mouse.y - camera.lastMouse.y) / 1000.0f;
    }

    // Updated on every drag, so the next pan or zoom step is measured from this position.
    camera.lastMouse = camera.mouse;
    outcome.redrawView = true;
    return outcome;
}

void move(CameraState& camera, const MouseEvent& event, Viewport viewport) {
    camera.mouse = event.position;
    const glm::vec2 n = toNDC(camera.mouse.x, camera.mouse.y, viewport);
    // Stores the world direction of the ray under the cursor, the last mouse ray along which
    // applyZoom shifts the pan.
    camera.mouseWorld = glm::vec3{eyeToWorld(camera, toEye(camera, toClip(n, -1.0f)))};
}

} // namespace

MouseRay pressRay(const CameraState& camera, glm::vec2 position, Viewport viewport) {
    const glm::vec2 n = toNDC(position.x, position.y, viewport);
    MouseRay ray;
    // Both points are divided by w to turn them from homogeneous form into world points before
    // their difference gives the direction.
    ray.start = clipToWorld(camera, toClip(n, -1.0f));
    ray.start /= ray.start.w;
    ray.end = clipToWorld(camera, toClip(n, 0.0f));
    ray.end /= ray.end.w;
    ray.dir = glm::normalize(glm::vec3{ray.end} - glm::vec3{ray.start});
    return ray;
}

MouseOutcome handleMouse(CameraState& camera, const MouseEvent& event, Viewport viewport,
                         PinMode pins) {
    switch (event.kind) {
    case MouseEventKind::Push: {
        press(camera, event, viewport, pins);
        MouseOutcome outcome;
        // Only a push is marked consumed; every other kind may still reach the base window.
        outcome.consumed = true;
        return outcome;
    }
    case MouseEventKind::Release:
        return release(camera, pins);
    case MouseEventKind::Drag:
        return drag(camera, event, viewport, pins);
    case MouseEventKind::Move:
        move(camera, event, viewport);
        return {};
    case MouseEventKind::Wheel: {
        // A wheel amount of 0 counts as a step closer.
        stepZoom(camera, event.wheelDy <= 0.0f);
        MouseOutcome outcome;
        outcome.redrawView = true;
        return outcome;
    }
    }
    // A kind outside the switch yields an outcome that asks for nothing.
    return {};
}

} // namespace zelvar
