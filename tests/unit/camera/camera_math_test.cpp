/*
 * Checks the camera maths and mouse handling against an 800 x 600 viewport: arcball points,
 * rotation between directions, the window-to-NDC mapping, wheel zoom and its bounds, pick rays,
 * resets, frame matrices, and how presses, drags and releases become rotation, pan, zoom and pin
 * shifts. Most tests build a CameraState, pass it to computeFrame or handleMouse, and inspect the
 * fields or the MouseOutcome. Degenerate inputs must still give finite values.
 */
#include "view/camera/camera_math.h"
#include "view/camera/mouse_control.h"
#include "view/model/mesh_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace zelvar {
namespace {

// Absolute tolerance for unit-scale vectors and quaternions. Looser limits are passed where a
// result goes through several matrix products.
constexpr float tolerance = 1e-4f;
constexpr Viewport window{800, 600};

bool isFinite(glm::vec4 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

void expectNear(glm::vec3 actual, glm::vec3 expected, float tol = tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// pinHit marks a press that lands on a pin. handleMouse acts on it only when PinMode turns pins
// on.
MouseEvent push(MouseButton button, glm::vec2 at, bool pinHit = false) {
    MouseEvent e;
    e.kind = MouseEventKind::Push;
    e.button = button;
    e.position = at;
    e.pinHit = pinHit;
    return e;
}

// button is the last pressed button, while leftHeld and rightHeld say which buttons are down
// during the move; with both held, the drag zooms.
MouseEvent dragTo(MouseButton lastPressed, glm::vec2 at, bool leftHeld, bool rightHeld) {
    MouseEvent e;
    e.kind = MouseEventKind::Drag;
    e.button = lastPressed;
    e.position = at;
    e.leftHeld = leftHeld;
    e.rightHeld = rightHeld;
    return e;
}

// Wheel events carry their amount in wheelDy: a positive amount steps away, and zero or a negative
// amount steps closer, as the Zoom tests show.
MouseEvent eventOf(MouseEventKind kind, glm::vec2 at = {0.0f, 0.0f}, float wheelDy = 0.0f) {
    MouseEvent e;
    e.kind = kind;
    e.position = at;
    e.wheelDy = wheelDy;
    return e;
}

// A camera as the first draw of a 200 x 100 grid leaves it, looking straight down.
CameraState drawnCamera() {
    // Starts from default state; computeFrame fills the matrices and startOrientation with a
    // height scale of 1.
    CameraState camera;
    computeFrame(camera, window, 200, 100, 1.0f);
    return camera;
}

TEST(Arcball, PointsLieOnTheSphereOrItsRim) {
    const float r = std::sqrt(0.5f);
    struct Case {
        int x, y;
        glm::vec3 expected;
    };
    // Each axis is scaled by its half window size (400 px across, 300 px down), with y flipped.
    // Inside the unit disc z = sqrt(1 - x² - y²), so (600,300) gives x 0.5 and z sqrt(0.75).
    // Outside the disc (x, y) is normalised onto the rim, so corner (0,0), at (-1, 1), becomes
    // (-r, r, 0).
    const std::vector<Case> cases = {
        {400, 300, {0.0f, 0.0f, 1.0f}},             // centre: top of the ball
        {600, 300, {0.5f, 0.0f, std::sqrt(0.75f)}}, // inside, right
        {400, 150, {0.0f, 0.5f, std::sqrt(0.75f)}}, // inside, upwards is +y
        {800, 300, {1.0f, 0.0f, 0.0f}},             // on the rim
        {1600, 300, {1.0f, 0.0f, 0.0f}},            // outside: pulled onto the rim
        {0, 0, {-r, r, 0.0f}},                      // window corner, outside the ball
        {800, 600, {r, -r, 0.0f}},                  // opposite corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        const glm::vec3 p = arcballPoint(c.x, c.y, window);
        expectNear(p, c.expected);
        EXPECT_NEAR(glm::length(p), 1.0f, tolerance);
    }
}

TEST(Arcball, ZeroSizedWindowGivesFinitePoint) {
    const glm::vec3 p = arcballPoint(5, 5, Viewport{0, 0});
    EXPECT_TRUE(isFinite(glm::vec4{p, 1.0f}));
}

TEST(RotationOnto, CarriesFirstDirectionOntoSecond) {
    struct Case {
        const char* name;
        glm::vec3 a, b;
    };
    // Covers cases a single cross-product formula cannot handle: equal vectors, non-unit lengths,
    // and exact or near opposites, where the cross product vanishes or nearly does.
    const std::vector<Case> cases = {
        {"equal", {0.3f, 0.4f, 0.5f}, {0.3f, 0.4f, 0.5f}},
        {"quarter turn x to y", {1, 0, 0}, {0, 1, 0}},
        {"unnormalised", {3, 0, 0}, {0, 0, 0.5f}},
        {"opposite along x", {1, 0, 0}, {-1, 0, 0}},
        {"opposite along z", {0, 0, 1}, {0, 0, -1}},
        {"nearly opposite", {1, 0, 0}, {-1, 0.05f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::quat q = rotationOnto(c.a, c.b);
        EXPECT_TRUE(isFinite(glm::vec4{q.x, q.y, q.z, q.w}));
        EXPECT_NEAR(glm::length(q), 1.0f, tolerance);
        expectNear(q * glm::normalize(c.a), glm::normalize(c.b), 1e-3f);
    }
}

TEST(RotationOnto, EqualVectorsGiveIdentityAndOppositeAHalfTurnAboutAPerpendicular) {
    const glm::quat same = rotationOnto({0, 1, 0}, {0, 1, 0});
    EXPECT_NEAR(same.w, 1.0f, tolerance);

    // A half turn has w = 0, and its axis (x, y, z) must be perpendicular to the flipped
    // direction; any perpendicular axis passes.
    const glm::quat half = rotationOnto({1, 0, 0}, {-1, 0, 0});
    EXPECT_NEAR(half.w, 0.0f, tolerance);
    EXPECT_NEAR(glm::dot(glm::vec3{half.x, half.y, half.z}, glm::vec3{1, 0, 0}), 0.0f, tolerance);
}

TEST(RotationOnto, ZeroVectorGivesIdentityNotNaN) {
    const glm::quat q = rotationOnto({0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(q.w, 1.0f);
    EXPECT_EQ(q.x, 0.0f);
}

TEST(ToNDC, WindowCornersAndCentre) {
    struct Case {
        float x, y;
        glm::vec2 expected;
    };
    // x maps 0..800 onto -1..1 and y maps 0..600 onto 1..-1, because window y grows downward;
    // (400,300) is the origin.
    const std::vector<Case> cases = {
        {0, 0, {-1, 1}},     {800, 0, {1, 1}},   {0, 600, {-1, -1}},
        {800, 600, {1, -1}}, {400, 300, {0, 0}},
    };
    for (const Case& c : cases) {
        const glm::vec2 n = toNDC(c.x, c.y, window);
        EXPECT_FLOAT_EQ(n.x, c.expected.x);
        EXPECT_FLOAT_EQ(n.y, c.expected.y);
    }
    const glm::vec2 degenerate = toNDC(3, 3, Viewport{0, 0});
    EXPECT_TRUE(std::isfinite(degenerate.x) && std::isfinite(degenerate.y));
}

TEST(Zoom, WheelStepsAwayAndCloserAndPanAlongTheMouseRay) {
    CameraState camera;
    camera.mouseWorld = {0.6f, -0.8f, 0.0f};
    // Starts from the default zoom 3 and step 0.1. Stepping away adds the step (3.1), then grows
    // it by 1.03 (0.103). Pan moves by mouseWorld times the old step, 0.6 x 0.1 = 0.06 and -0.8 x
    // 0.1 = -0.08, and eye.z follows zoom.
    handleMouse(camera, eventOf(MouseEventKind::Wheel, {}, 1.0f), window, {});
    EXPECT_FLOAT_EQ(camera.zoom, 3.1f);
    EXPECT_FLOAT_EQ(camera.zoomStep, 0.1f * 1.03f);
    EXPECT_FLOAT_EQ(camera.eye.z, camera.zoom);
    EXPECT_NEAR(camera.panX, 0.06f, 1e-6f);
    EXPECT_NEAR(camera.panY, -0.08f, 1e-6f);

    // A horizontal wheel (no vertical amount) zooms closer, by the grown step.
    handleMouse(camera, eventOf(MouseEventKind::Wheel, {}, 0.0f), window, {});
    // Stepping closer subtracts the current step 0.103 and divides the step by 1.03, back to 0.1.
    // Pan moves the other way, by 0.6 x 0.103.
    EXPECT_NEAR(camera.zoom, 3.1f - 0.103f, 1e-5f);
    EXPECT_NEAR(camera.zoomStep, 0.1f, 1e-6f);
    EXPECT_NEAR(camera.panX, 0.06f - 0.6f * 0.103f, 1e-5f);
}

TEST(Zoom, RepeatedStepsCloserNeverReachTheSurface) {
    CameraState camera;
    resetCamera(camera, 100); // distance 1, step 0.04: unbounded steps would pass 0
    // 500 closer steps shrink the step geometrically, yet zoom must stop at minZoom rather than
    // pass it, and every step still asks for a redraw.
    for (int i = 0; i < 500; ++i) {
        const MouseOutcome out =
            handleMouse(camera, eventOf(MouseEventKind::Wheel, {}, -1.0f), window, {});
        EXPECT_TRUE(out.redrawView);
        ASSERT_GE(camera.zoom, minZoom);
        ASSERT_EQ(camera.eye.z, camera.zoom);
    }
    EXPECT_EQ(camera.zoom, minZoom);

    // Steps blocked at the bound do not wear the step down: the way back out is not crippled.
    const float stepAtBound = camera.zoomStep;
    handleMouse(camera, eventOf(MouseEventKind::Wheel, {}, 1.0f), window, {});
    EXPECT_FLOAT_EQ(camera.zoom, minZoom + stepAtBound);
    EXPECT_GT(stepAtBound, 0.0f);
}

TEST(Zoom, RepeatedStepsAwayStayFiniteAndBounded) {
    CameraState camera;
    // 5000 steps away would grow the step by 1.03^5000, about 1e64, far beyond float range. Zoom
    // must settle at maxZoom, and the step must stay finite.
    for (int i = 0; i < 5000; ++i) {
        stepZoom(camera, false);
    }
    EXPECT_EQ(camera.zoom, maxZoom);
    EXPECT_TRUE(std::isfinite(camera.zoomStep));
    // After a frame at maxZoom, the eye must still lie nearer than the far plane.
    computeFrame(camera, window, 10, 10, 1.0f);
    EXPECT_LT(camera.eye.z, farPlane);
}

TEST(Ray, ThroughTheWindowCentreHeadsForTheModelCentre) {
    CameraState camera;
    resetCamera(camera, 200);
    computeFrame(camera, window, 200, 100, 50.0f);

    const MouseRay ray = pressRay(camera, {400.0f, 300.0f}, window);
    expectNear(ray.dir, {0.0f, 0.0f, -1.0f});
    // Follow the ray to the plane z = 0: the world origin, which is the grid's centre.
    const float t = -ray.start.z / ray.dir.z;
    const glm::vec3 hit = glm::vec3{ray.start} + t * ray.dir;
    expectNear(hit, {0.0f, 0.0f, 0.0f});
    // worldToModel undoes the model matrix. The world origin is column 100, row 50 of the 200 x
    // 100 grid, which is 0.1 and 0.05 in view units (1000 columns per unit, as in the Frame test).
    const glm::vec4 model = worldToModel(camera, glm::vec4{hit, 1.0f});
    expectNear(glm::vec3{model} / model.w, {0.1f, 0.05f, 0.0f}, 1e-3f);

    // A Move event stores the ray direction in mouseWorld, which the wheel then uses to pan.
    handleMouse(camera, eventOf(MouseEventKind::Move, {400.0f, 300.0f}), window, {});
    expectNear(camera.mouseWorld, {0.0f, 0.0f, -1.0f});
}

TEST(Ray, PassesThroughTheWorldPointDrawnUnderThePixel) {
    CameraState camera = drawnCamera();
    const glm::vec3 world{0.2f, -0.1f, 0.3f};
    // Projects a known world point through the drawn camera to a pixel, flipping y as toNDC does,
    // so pressRay must give a line through that point.
    const glm::vec4 clip = camera.projectionMatrix * camera.viewMatrix * glm::vec4{world, 1.0f};
    const glm::vec2 ndc = glm::vec2{clip} / clip.w;
    const glm::vec2 pixel{(ndc.x + 1.0f) / 2.0f * 800.0f, (1.0f - ndc.y) / 2.0f * 600.0f};

    const MouseRay ray = pressRay(camera, pixel, window);
    const glm::vec3 toPoint = world - glm::vec3{ray.start};
    // Subtracting the part along the unit direction leaves the point's perpendicular distance from
    // the ray.
    const glm::vec3 offRay = toPoint - glm::dot(toPoint, ray.dir) * ray.dir;
    EXPECT_LT(glm::length(offRay), 1e-3f);
    EXPECT_NEAR(glm::length(ray.dir), 1.0f, tolerance);

    handleMouse(camera, eventOf(MouseEventKind::Move, pixel), window, {});
    expectNear(camera.mouseWorld, ray.dir, 1e-3f);
}

TEST(CameraReset, DistanceDependsOnGridWidth) {
    struct Case {
        int columns;
        float zoom, step;
    };
    // Only exactly 2064 columns resets to zoom 3 with step 0.1; wider and narrower grids get zoom
    // 1 and step 0.04. panX is kept, and the orientation is the same fixed quaternion in every
    // case.
    const std::vector<Case> cases = {
        {2064, 3.0f, 0.1f}, {2063, 1.0f, 0.04f}, {1032, 1.0f, 0.04f}, {4128, 1.0f, 0.04f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        CameraState camera;
        camera.zoom = 7.0f;
        camera.zoomStep = 0.5f;
        camera.panX = 0.25f;
        resetCamera(camera, c.columns);
        EXPECT_EQ(camera.zoom, c.zoom);
        EXPECT_EQ(camera.zoomStep, c.step);
        expectNear(camera.eye, {0.0f, 0.0f, c.zoom});
        EXPECT_EQ(camera.orientation, (glm::quat{0.786569f, -0.497528f, 0.220694f, 0.291666f}));
        EXPECT_EQ(camera.panX, 0.25f);

        // The next frame looks from that distance with the reset orientation.
        computeFrame(camera, window, c.columns, 10, 1.0f);
        EXPECT_EQ(camera.startOrientation, camera.orientation);
        const glm::vec4 eyeInWorld = glm::inverse(camera.viewMatrix) * glm::vec4{0, 0, 0, 1};
        expectNear(glm::vec3{eyeInWorld}, {0.0f, 0.0f, c.zoom});
    }
}

// The reset control looks straight down from zoom 1 whatever the camera was, also where a load's
// reset sees a 2064-column grid from 3: the surface's centre in the middle of the view, its
// sides alike, and the next wheel step 0.04.
TEST(CameraReset, TheResetControlLooksStraightDownAtZoomOneWhateverTheCameraWas) {
    struct Case {
        const char* what;
        int columns;
        void (*before)(CameraState&, int columns);
    };
    // The cases leave different cameras: a 2064-column reset at zoom 3, a camera turned, panned
    // and 200 steps closer, and one 50 steps further away.
    const Case cases[] = {
        {"a load's reset of 2064 columns", 2064,
         [](CameraState& c, int columns) { resetCamera(c, columns); }},
        {"turned, panned and zoomed close", 300,
         [](CameraState& c, int columns) {
             resetCamera(c, columns);
             c.orientation = glm::angleAxis(1.1f, glm::normalize(glm::vec3{1.0f, 2.0f, 0.5f}));
             c.panX = 0.3f;
             c.panY = -0.2f;
             for (int i = 0; i < 200; ++i) {
                 stepZoom(c, true);
             }
         }},
        {"zoomed far", 640,
         [](CameraState& c, int) {
             for (int i = 0; i < 50; ++i) {
                 stepZoom(c, false);
             }
         }},
    };
    constexpr int rows = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CameraState camera;
        c.before(camera, c.columns);
        lookStraightDown(camera);
        EXPECT_EQ(camera.orientation, (glm::quat{1.0f, 0.0f, 0.0f, 0.0f}));
        EXPECT_EQ(camera.zoom, 1.0f);
        EXPECT_EQ(camera.zoomStep, 0.04f);
        EXPECT_EQ(camera.eye, (glm::vec3{0.0f, 0.0f, 1.0f}));
        EXPECT_EQ(camera.panX, 0.0f);
        EXPECT_EQ(camera.panY, 0.0f);

        computeFrame(camera, window, c.columns, rows, 1.0f);
        // Projects a grid point, converted to view units, through axisMVP to NDC.
        const auto shown = [&](int column, int row) {
            const glm::vec4 clip = camera.axisMVP * glm::vec4{toViewUnits(int64_t{column}),
                                                              toViewUnits(int64_t{row}), 0, 1};
            return glm::vec2{clip} / clip.w;
        };
        const glm::vec2 centre = shown(c.columns / 2, rows / 2);
        EXPECT_NEAR(centre.x, 0.0f, tolerance);
        EXPECT_NEAR(centre.y, 0.0f, tolerance);
        // Mirror-equal first and last columns, and first and last rows, show the whole grid
        // centred, not just its middle point.
        EXPECT_NEAR(shown(0, 0).x, -shown(c.columns, 0).x, tolerance);
        EXPECT_NEAR(shown(0, 0).y, -shown(0, rows).y, tolerance);

        stepZoom(camera, true);
        // One step closer from zoom 1 lands on 0.96, which proves the step was reset to 0.04 as
        // well.
        EXPECT_FLOAT_EQ(camera.zoom, 0.96f);
    }
}

TEST(Frame, ModelMatrixCentresPansAndScalesHeights) {
    CameraState camera;
    camera.panX = 0.5f;
    camera.panY = -0.25f;
    const FrameTransforms frame = computeFrame(camera, window, 200, 100, 1000.0f);

    // Grid corner (column 200, row 100) at height 10, with identity orientation.
    const glm::vec4 corner = camera.modelMatrix * glm::vec4{0.2f, 0.1f, 10.0f, 1.0f};
    // The model matrix centres the grid (0.2 becomes 0.1 and 0.1 becomes 0.05, half of the 200 x
    // 100 grid), adds the pan, and scales heights by zScale times 2.7e-5, so 10 becomes 0.27.
    expectNear(glm::vec3{corner}, {0.1f + 0.5f, 0.05f - 0.25f, 10.0f * 1000.0f * 2.7e-5f});

    // The axis matrix is projection, view, pan, rotation and centring multiplied in that order; no
    // height scale appears in this product.
    const glm::mat4 expectedAxis = camera.projectionMatrix * camera.viewMatrix * frame.pan *
                                   camera.rotationMatrix * frame.centring;
    for (int col = 0; col < 4; ++col) {
        expectNear(glm::vec3{camera.axisMVP[col]}, glm::vec3{expectedAxis[col]});
    }
    EXPECT_EQ(camera.pinMVP, camera.axisMVP);
}

TEST(Mouse, PressDragReleaseRotatesAndReleaseFreezesTheRotation) {
    CameraState camera = drawnCamera();
    const glm::quat before = camera.orientation;

    // A left press off any pin starts rotation and reports the event consumed; the drag that
    // follows is not consumed.
    EXPECT_TRUE(handleMouse(camera, push(MouseButton::Left, {400, 300}), window, {}).consumed);
    EXPECT_TRUE(camera.rotating);
    const MouseOutcome out =
        handleMouse(camera, dragTo(MouseButton::Left, {550, 300}, true, false), window, {});
    EXPECT_TRUE(out.redrawView);
    EXPECT_FALSE(out.consumed);
    EXPECT_FALSE(out.pinDrag);
    computeFrame(camera, window, 200, 100, 1.0f);

    // The expected orientation is the arcball turn from the press point to the drag point,
    // multiplied on the left of the orientation at press time.
    const glm::quat expected =
        rotationOnto(arcballPoint(400, 300, window), arcballPoint(550, 300, window)) * before;
    EXPECT_NEAR(glm::dot(camera.orientation, expected), 1.0f, tolerance);
    EXPECT_LT(glm::dot(camera.orientation, before), 0.999f);

    handleMouse(camera, eventOf(MouseEventKind::Release, {550, 300}), window, {});
    EXPECT_FALSE(camera.rotating);
    const glm::quat released = camera.orientation;
    handleMouse(camera, eventOf(MouseEventKind::Move, {100, 50}), window, {});
    computeFrame(camera, window, 200, 100, 1.0f);
    EXPECT_EQ(camera.orientation, released);
    EXPECT_EQ(camera.panX, 0.0f);
}

TEST(Mouse, RightDragPansAndStopsALeftRotation) {
    CameraState camera = drawnCamera();
    // A right press during a left rotation ends the rotation and records the press position in
    // lastMouse, the origin of the pan.
    handleMouse(camera, push(MouseButton::Left, {400, 300}), window, {});
    handleMouse(camera, push(MouseButton::Right, {100, 200}), window, {});
    EXPECT_FALSE(camera.rotating);
    EXPECT_EQ(camera.lastMouse, (glm::vec2{100, 200}));

    handleMouse(camera, dragTo(MouseButton::Right, {150, 180}, false, true), window, {});
    // Pan is the pixel motion divided by 1000: 50 px right gives 0.05, and 20 px up gives +0.02
    // because window y is flipped. The next 10 px to the left brings panX back to 0.04.
    EXPECT_FLOAT_EQ(camera.panX, 0.05f);
    EXPECT_FLOAT_EQ(camera.panY, 0.02f);
    handleMouse(camera, dragTo(MouseButton::Right, {140, 180}, false, true), window, {});
    EXPECT_FLOAT_EQ(camera.panX, 0.04f);
}

TEST(Mouse, MiddleDragNeitherPansNorRotates) {
    CameraState camera = drawnCamera();
    const glm::quat before = camera.orientation;
    handleMouse(camera, push(MouseButton::Middle, {400, 300}), window, {});
    handleMouse(camera, dragTo(MouseButton::Middle, {500, 350}, false, false), window, {});
    computeFrame(camera, window, 200, 100, 1.0f);
    EXPECT_EQ(camera.panX, 0.0f);
    EXPECT_EQ(camera.panY, 0.0f);
    EXPECT_EQ(camera.orientation, before);
}

TEST(Mouse, BothButtonsZoomByVerticalMotionAndMoveNoPin) {
    CameraState camera = drawnCamera();
    const PinMode pins{true, false};
    handleMouse(camera, push(MouseButton::Right, {400, 300}, true), window, pins);
    EXPECT_TRUE(camera.pinGrabbed);
    camera.lastMouse = {400, 300};

    MouseOutcome out =
        handleMouse(camera, dragTo(MouseButton::Right, {400, 280}, true, true), window, pins);
    EXPECT_FLOAT_EQ(camera.zoom, 2.9f);
    EXPECT_FALSE(out.pinDrag);
    // 20 px up steps closer, from 3 to 2.9, and shrinks the step to 0.1/1.03. 20 px down then
    // steps back out by that smaller step, while a purely sideways move gives no step. A grabbed
    // pin yields no pinDrag while both buttons are held.
    const float afterDown = 2.9f + 0.1f / 1.03f;
    out = handleMouse(camera, dragTo(MouseButton::Right, {400, 300}, true, true), window, pins);
    EXPECT_NEAR(camera.zoom, afterDown, 1e-5f);
    out = handleMouse(camera, dragTo(MouseButton::Right, {420, 300}, true, true), window, pins);
    EXPECT_NEAR(camera.zoom, afterDown, 1e-5f); // sideways motion does not zoom
    EXPECT_FALSE(out.pinDrag);
    EXPECT_EQ(camera.panX, 0.0f);
}

TEST(Mouse, PinsAreGrabbedOnlyWhileTheProfileViewIsOn) {
    CameraState camera = drawnCamera();
    // With pins off, a press on a pin is treated as a plain left press: it starts rotation, and
    // its release asks for no profile redraw.
    handleMouse(camera, push(MouseButton::Left, {400, 300}, true), window, PinMode{false, false});
    EXPECT_FALSE(camera.pinGrabbed);
    EXPECT_TRUE(camera.rotating);
    const MouseOutcome released =
        handleMouse(camera, eventOf(MouseEventKind::Release), window, PinMode{false, false});
    EXPECT_FALSE(released.redrawProfile);
}

TEST(Mouse, GrabbedPinDragFollowsTheButtonAndReleaseRedrawsTheProfile) {
    struct Case {
        MouseButton button;
        bool moveBothPins;
        bool expectBoth;
    };
    // A left drag moves one pin unless moveBothPins is set; a right drag always moves both.
    const std::vector<Case> cases = {{MouseButton::Left, false, false},
                                     {MouseButton::Left, true, true},
                                     {MouseButton::Right, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button == MouseButton::Left ? "left" : "right");
        CameraState camera = drawnCamera();
        const PinMode pins{true, c.moveBothPins};
        handleMouse(camera, push(c.button, {400, 300}, true), window, pins);
        EXPECT_TRUE(camera.pinGrabbed);
        EXPECT_FALSE(camera.rotating);

        const bool left = c.button == MouseButton::Left;
        const MouseOutcome out =
            handleMouse(camera, dragTo(c.button, {440, 300}, left, !left), window, pins);
        ASSERT_TRUE(out.pinDrag);
        EXPECT_EQ(out.pinDrag->bothPins, c.expectBoth);
        EXPECT_TRUE(out.redrawProfile);
        // Looking straight down, a move to the right shifts the pins along +x only.
        EXPECT_GT(out.pinDrag->delta.x, 0.0f);
        EXPECT_NEAR(out.pinDrag->delta.y, 0.0f, 1e-6f);
        EXPECT_EQ(out.pinDrag->delta.z, 0.0f);
        EXPECT_EQ(camera.panX, 0.0f);

        const MouseOutcome released =
            handleMouse(camera, eventOf(MouseEventKind::Release), window, pins);
        EXPECT_TRUE(released.redrawProfile);
        EXPECT_FALSE(camera.pinGrabbed);
    }
}

TEST(Mouse, DegenerateHeightScaleGivesNoNaNPinShift) {
    // A zero height scale makes the model matrix singular, and infinity makes it non-finite;
    // unprojecting the drag must still give a finite pin shift.
    for (float zScale : {0.0f, std::numeric_limits<float>::infinity()}) {
        CameraState camera;
        computeFrame(camera, window, 200, 100, zScale);
        const PinMode pins{true, false};
        handleMouse(camera, push(MouseButton::Left, {400, 300}, true), window, pins);
        const MouseOutcome out =
            handleMouse(camera, dragTo(MouseButton::Left, {450, 320}, true, false), window, pins);
        ASSERT_TRUE(out.pinDrag);
        EXPECT_TRUE(isFinite(glm::vec4{out.pinDrag->delta, 0.0f}));
    }
}

TEST(Mouse, EventsBeforeTheFirstDrawReadDefinedState) {
    CameraState camera;
    // Before any computeFrame, the matrices are CameraState's defaults, yet a wheel step closer
    // must still take zoom from 3 to 2.9 without panning.
    handleMouse(camera, eventOf(MouseEventKind::Wheel, {}, -1.0f), window, {});
    EXPECT_EQ(camera.panX, 0.0f); // the start ray points straight ahead: no sideways shift
    EXPECT_EQ(camera.panY, 0.0f);
    EXPECT_FLOAT_EQ(camera.zoom, 2.9f);

    handleMouse(camera, push(MouseButton::Left, {10, 20}), window, {});
    // A press and a move before the first frame must still leave the start point, direction, drag
    // point and mouseWorld finite.
    EXPECT_TRUE(isFinite(camera.mouseStart));
    EXPECT_TRUE(isFinite(glm::vec4{camera.mouseDir, camera.dragPoint.x}));
    handleMouse(camera, eventOf(MouseEventKind::Move, {30, 40}), window, {});
    EXPECT_TRUE(isFinite(glm::vec4{camera.mouseWorld, 0.0f}));
}

} // namespace
} // namespace zelvar
