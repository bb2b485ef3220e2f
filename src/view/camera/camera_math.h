// Camera of the 3D view: arcball rotation, pan, zoom by eye distance and the matrices of a
// frame. Plain data and functions only, so the view's window code calls them and tests run
// them without a display.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace zelvar {

// Size of the view in pixels.
struct Viewport {
    int width = 1;
    int height = 1;
};

// Nearest and farthest eye distances the zoom allows. The lower bound keeps the eye off the
// surface (at distance 0 the view matrix is undefined, below it the surface is seen from
// beneath); the upper bound keeps the growing step finite and the surface inside the far plane.
inline constexpr float minZoom = 0.1f;
inline constexpr float maxZoom = 90.0f;

// Fixed projection of the view.
inline constexpr float fieldOfViewDegrees = 45.0f;
inline constexpr float nearPlane = 0.05f;
inline constexpr float farPlane = 100.0f;

// Every field starts defined, so events that arrive before the first draw read sane values:
// the matrices start as identity, the rays point straight ahead.
struct CameraState {
    glm::vec2 lastMouse{0.0f};
    glm::vec2 mouse{0.0f};
    glm::vec2 pressMouse{0.0f};

    glm::mat4 projectionMatrix{1.0f};
    glm::mat4 viewMatrix{1.0f};
    glm::mat4 modelMatrix{1.0f};
    glm::mat4 pinMVP{1.0f};
    glm::mat4 axisMVP{1.0f};
    glm::mat4 scaleMatrix{1.0f};
    glm::mat4 rotationMatrix{1.0f};

    bool rotating = false;
    glm::vec3 arcballStart{1.0f};
    glm::vec3 arcballCurrent{1.0f};
    glm::quat startOrientation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat dragRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat orientation{1.0f, 0.0f, 0.0f, 0.0f};

    float zoomStep = 0.1f;
    float zoom = 3.0f;
    glm::vec3 mouseWorld{0.0f, 0.0f, -1.0f};
    glm::vec3 eye{0.0f, 0.0f, 3.0f};
    glm::vec3 centre{0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    float panX = 0.0f;
    float panY = 0.0f;
    glm::vec3 dragPoint{0.0f};

    bool pinGrabbed = false;
    glm::vec4 mouseStart{0.0f, 0.0f, -1.0f, 1.0f};
    glm::vec4 mouseEnd{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec3 mouseDir{0.0f, 0.0f, 1.0f};
};

// Window pixels (from the top-left corner) to normalised device coordinates.
glm::vec2 toNDC(float x, float y, Viewport viewport);
glm::vec4 toClip(glm::vec2 ndc, float depth);
// Direction in eye space (w 0) of the ray through a clip point.
glm::vec4 toEye(const CameraState& camera, glm::vec4 clip);
glm::vec4 clipToWorld(const CameraState& camera, glm::vec4 clip);
glm::vec4 worldToModel(const CameraState& camera, glm::vec4 world);
// Eye-space point or direction to world space, normalised as a 4-vector.
glm::vec4 eyeToWorld(const CameraState& camera, glm::vec4 eyePoint);

// Point on the unit sphere over the window (on its rim outside the ball).
glm::vec3 arcballPoint(int x, int y, Viewport viewport);
// Shortest rotation that carries the direction of a onto that of b.
glm::quat rotationOnto(glm::vec3 a, glm::vec3 b);

// Moves the eye to the new zoom and shifts the pan along the last mouse ray, so the zoom heads
// towards the point under the mouse.
void applyZoom(CameraState& camera, float oldZoom);
// One zoom step towards (closer) or away from the surface, within [minZoom, maxZoom]. The step
// shrinks by 1.03 with each step closer and grows with each step away; a step blocked by a bound
// leaves zoom and step as they are.
void stepZoom(CameraState& camera, bool closer);

// Default orientation and distance for a newly loaded grid of the given column count.
void resetCamera(CameraState& camera, int gridColumns);

// The view from straight above the surface at zoom 1, centred: the reset control's camera.
void lookStraightDown(CameraState& camera);

// Translations of a frame that the state does not keep; the pins' window needs them.
struct FrameTransforms {
    glm::mat4 pan{1.0f};
    glm::mat4 centring{1.0f};
};

// Builds the projection, view and model matrices of one frame and updates the arcball
// rotation from the press and current mouse positions.
FrameTransforms computeFrame(CameraState& camera, Viewport viewport, int gridColumns, int gridRows,
                             float zScale);

} // namespace zelvar
