/*
 * Converts mouse positions between window pixels, normalised device coordinates, clip, eye, world
 * and model space, and keeps the CameraState up to date. computeFrame rebuilds the projection,
 * view, model and MVP matrices each frame from the state's zoom, pan, orientation and mouse
 * fields, and the conversion functions invert those stored matrices. Conversions therefore use the
 * matrices of the last computeFrame. The arcball, zoom and reset functions change only the state
 * that the next computeFrame reads.
 */
#include "view/camera/camera_math.h"

#include "view/model/mesh_layout.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace zelvar {

namespace {

// A zero-sized window (possible while it is being laid out) must not divide by zero.
float safeExtent(int pixels) {
    return static_cast<float>(std::max(pixels, 1));
}

constexpr float zoomStepFactor = 1.03f;

} // namespace

glm::vec2 toNDC(float x, float y, Viewport viewport) {
    const float w = safeExtent(viewport.width);
    const float h = safeExtent(viewport.height);
    // The y result is negated because pixel rows grow downward. In an 800×600 viewport, (400, 0)
    // becomes (0, 1), the top centre.
    return {2.0f * x / w - 1.0f, -(2.0f * y / h - 1.0f)};
}

glm::vec4 toClip(glm::vec2 ndc, float depth) {
    return {ndc.x, ndc.y, depth, 1.0f};
}

glm::vec4 toEye(const CameraState& camera, glm::vec4 clip) {
    const glm::vec4 e = glm::inverse(camera.projectionMatrix) * clip;
    // Keeps x and y, sets z to -1 and w to 0, which turns the result into a direction into the
    // screen rather than a point.
    return {e.x, e.y, -1.0f, 0.0f};
}

glm::vec4 clipToWorld(const CameraState& camera, glm::vec4 clip) {
    return glm::inverse(camera.projectionMatrix * camera.viewMatrix) * clip;
}

glm::vec4 worldToModel(const CameraState& camera, glm::vec4 world) {
    return glm::inverse(camera.modelMatrix) * world;
}

glm::vec4 eyeToWorld(const CameraState& camera, glm::vec4 eyePoint) {
    return glm::normalize(glm::inverse(camera.viewMatrix) * eyePoint);
}

glm::vec3 arcballPoint(int x, int y, Viewport viewport) {
    const double w = safeExtent(viewport.width);
    const double h = safeExtent(viewport.height);
    // Pixels are mapped to -1..1, and y is then flipped so that up is positive.
    glm::vec3 p{static_cast<float>(x / w * 2.0 - 1.0), static_cast<float>(y / h * 2.0 - 1.0), 0.0f};
    p.y = -p.y;
    const float s = p.x * p.x + p.y * p.y;
    // Points inside the unit disc are lifted onto the sphere at z = sqrt(1 - s). Those outside are
    // pulled onto its rim with z = 0. The centre of the viewport gives (0, 0, 1).
    if (s <= 1.0f) {
        p.z = std::sqrt(1.0f - s);
    } else {
        p = glm::normalize(p);
    }
    return p;
}

glm::quat rotationOnto(glm::vec3 a, glm::vec3 b) {
    // A zero vector has no direction; normalising it would spread NaN into the orientation.
    if (glm::dot(a, a) == 0.0f || glm::dot(b, b) == 0.0f) {
        return glm::quat{1.0f, 0.0f, 0.0f, 0.0f};
    }
    a = glm::normalize(a);
    b = glm::normalize(b);
    const float c = glm::dot(a, b);
    // Near -1, s approaches zero and the division would blow up, so the half-turn case takes over
    // first.
    if (c < -0.999f) {
        // Opposite vectors: any axis perpendicular to a gives the half turn.
        glm::vec3 axis = glm::cross(glm::vec3{0.0f, 0.0f, 1.0f}, a);
        // If a lies almost along z, crossing it with z gives almost nothing, so the x axis is used
        // instead.
        if (glm::dot(axis, axis) < 0.01f) {
            axis = glm::cross(glm::vec3{1.0f, 0.0f, 0.0f}, a);
        }
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    const glm::vec3 axis = glm::cross(a, b);
    const float s = std::sqrt((1.0f + c) * 2.0f);
    // s = sqrt(2(1+c)) gives w = cos(θ/2), and the cross product divided by s gives sin(θ/2) along
    // the axis. Equal vectors give c = 1, s = 2 and the identity.
    return glm::quat{s * 0.5f, axis.x / s, axis.y / s, axis.z / s};
}

void applyZoom(CameraState& camera, float oldZoom) {
    const float d = camera.zoom - oldZoom;
    camera.eye = {0.0f, 0.0f, camera.zoom};
    // Pan moves by the world point under the mouse times the change in zoom.
    camera.panX += camera.mouseWorld.x * d;
    camera.panY += camera.mouseWorld.y * d;
}

void stepZoom(CameraState& camera, bool closer) {
    const float oldZoom = camera.zoom;
    if (closer) {
        // Zoom is clamped to minZoom..maxZoom. At a bound nothing changes, and the early return
        // leaves the step and the pan alone.
        camera.zoom = std::max(camera.zoom - camera.zoomStep, minZoom);
    } else {
        camera.zoom = std::min(camera.zoom + camera.zoomStep, maxZoom);
    }
    if (camera.zoom == oldZoom) {
        return;
    }
    if (closer) {
        // Each step closer divides the step by 1.03 (0.04 becomes about 0.0388), and each step
        // away multiplies it.
        camera.zoomStep /= zoomStepFactor;
    } else {
        camera.zoomStep *= zoomStepFactor;
    }
    applyZoom(camera, oldZoom);
}

void resetCamera(CameraState& camera, int gridColumns) {
    // The instrument's full-resolution grid is 2064 columns wide and is seen from farther away.
    if (gridColumns == 2064) {
        camera.zoom = 3.0f;
        camera.zoomStep = 0.1f;
    } else {
        camera.zoom = 1.0f;
        camera.zoomStep = 0.04f;
    }
    camera.eye = {0.0f, 0.0f, camera.zoom};
    camera.orientation = glm::quat{0.786569f, -0.497528f, 0.220694f, 0.291666f};
}

void lookStraightDown(CameraState& camera) {
    camera.orientation = glm::quat{1.0f, 0.0f, 0.0f, 0.0f};
    camera.zoom = 1.0f;
    camera.zoomStep = 0.04f;
    camera.eye = {0.0f, 0.0f, 1.0f};
    camera.panX = 0.0f;
    camera.panY = 0.0f;
}

FrameTransforms computeFrame(CameraState& camera, Viewport viewport, int gridColumns, int gridRows,
                             float zScale) {
    // safeExtent keeps the aspect ratio finite while the viewport is zero-sized.
    const float aspect = safeExtent(viewport.width) / safeExtent(viewport.height);
    camera.projectionMatrix =
        glm::perspective(glm::radians(fieldOfViewDegrees), aspect, nearPlane, farPlane);
    camera.viewMatrix = glm::lookAt(camera.eye, camera.centre, camera.up);

    FrameTransforms frame;
    // Moves the grid's middle to the origin, so the rotation turns it about its centre.
    frame.centring =
        glm::translate(glm::mat4{1.0f}, glm::vec3{-toViewUnits(int64_t{gridColumns}) / 2.0f,
                                                  -toViewUnits(int64_t{gridRows}) / 2.0f, 0.0f});
    frame.pan = glm::translate(glm::mat4{1.0f}, glm::vec3{camera.panX, camera.panY, 0.0f});
    camera.scaleMatrix =
        glm::scale(glm::mat4{1.0f}, glm::vec3{1.0f, 1.0f, drawnHeightScale(zScale)});

    // The rotation follows the mouse from the press point while the left button is down.
    camera.arcballStart = arcballPoint(static_cast<int>(camera.pressMouse.x),
                                       static_cast<int>(camera.pressMouse.y), viewport);
    camera.arcballCurrent =
        arcballPoint(static_cast<int>(camera.mouse.x), static_cast<int>(camera.mouse.y), viewport);
    camera.dragRotation = rotationOnto(camera.arcballStart, camera.arcballCurrent);
    // While not rotating, startOrientation follows orientation, so the next drag starts from the
    // current pose.
    if (camera.rotating) {
        camera.orientation = camera.dragRotation * camera.startOrientation;
    } else {
        camera.startOrientation = camera.orientation;
    }

    camera.rotationMatrix = glm::mat4_cast(camera.orientation);
    // Scale is applied first and excluded from placement, so axisMVP and pinMVP do not take the
    // height scale.
    const glm::mat4 placement = frame.pan * camera.rotationMatrix * frame.centring;
    camera.modelMatrix = placement * camera.scaleMatrix;
    camera.axisMVP = camera.projectionMatrix * camera.viewMatrix * placement;
    camera.pinMVP = camera.axisMVP;
    return frame;
}

} // namespace zelvar
