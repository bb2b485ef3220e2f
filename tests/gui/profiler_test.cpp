// The profile view with the real 3D view in a GL context (Xvfb, Mesa): the pins drawn into the
// view and picked and dragged with the mouse, the curve, end bars, height lines and texts of the
// profile window, swapping, cropping, a smaller file after a larger one, and closing and
// reopening without leaking GL objects.
// gtest first: the X11 headers, which some toolkit headers pull in, define None and Status.
#include <gtest/gtest.h>

#include "tests/gui/settle.h"
#include "tests/gui/view_picture.h"
#include "tests/support/temp_folder.h"
#include "view/gl/gl_objects.h"
#include "view/gl_view/gl_window.h"
#include "view/gl_view/profiler.h"
#include "view/profile/pin_geometry.h"
#include "view/profile/profile_graph.h"
#include "view/profile/profile_texts.h"

#include <FL/Fl.H>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using shelltest::settle;
using viewtest::closeTo;
using viewtest::Picture;
using viewtest::writeGrid;

constexpr int viewWidth = 400;
constexpr int viewHeight = 300;
constexpr int profileWidth = 800;
constexpr int profileHeight = 250;
constexpr int gridColumns = 200;
constexpr int gridRows = 150;
// From this distance the grid covers about half the view's width.
constexpr float closeUp = 0.4f;

const glm::vec3 white{1.0f};
const glm::vec3 red{1.0f, 0.0f, 0.0f};
const glm::vec3 blue{0.0f, 0.0f, 1.0f};
const glm::vec3 black{0.0f};

// Rises along the first column from -74.5 to 74.5: the start profile is a straight rising line
// over the whole height of the graph.
constexpr float halfRise = (gridRows - 1) / 2.0f;
double rising(int column, int row) {
    return row - halfRise + 0.001 * column;
}
// R of the graph: the largest height, at the last row and column.
constexpr float risingRange = halfRise + 0.001f * (gridColumns - 1);

// Profile window pixel (bottom-up rows) of a clip-space point.
glm::ivec2 profilePixel(glm::vec2 clip) {
    return {static_cast<int>((clip.x + 1.0f) / 2.0f * profileWidth),
            static_cast<int>((clip.y + 1.0f) / 2.0f * profileHeight)};
}

// Where sample i of n with height v lands in a graph of range r.
glm::ivec2 samplePixel(int i, int n, float v, float r) {
    return profilePixel(
        {-0.75f + 1.71f * static_cast<float>(i) / static_cast<float>(n), 0.1f + 0.85f * v / r});
}

bool colourNear(const Picture& picture, glm::ivec2 p, glm::vec3 colour, int radius = 2) {
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            if (closeTo(picture.at(p.x + dx, p.y + dy), colour, 0.15f)) {
                return true;
            }
        }
    }
    return false;
}

// Pixels of text (dark on the white ground) in a box of the profile window, bottom-up rows.
long textPixels(const Picture& picture, glm::ivec2 from, glm::ivec2 to) {
    long dark = 0;
    for (int y = from.y; y < to.y; ++y) {
        for (int x = from.x; x < to.x; ++x) {
            dark += glm::all(glm::lessThan(picture.at(x, y), glm::vec3{0.5f})) ? 1 : 0;
        }
    }
    return dark;
}

// Pixels of text in the box a text covers.
long textPixels(const Picture& picture, const zelvar::PixelBox& box) {
    return textPixels(picture, glm::ivec2{glm::floor(box.min)},
                      glm::min(glm::ivec2{glm::ceil(box.max)}, {picture.width, picture.height}));
}

// Where the distance along the bottom edge stands.
const glm::ivec2 distanceFrom{static_cast<int>(0.8f * profileWidth), 2};
const glm::ivec2 distanceTo{profileWidth, 28};

// The graph's own texts for the start profile of the rising grid: the five height labels from
// -R up to R, the line's length and the curve's extremes.
const std::vector<std::string> risingTexts = {"-74.70\xB5m",
                                              "-37.35\xB5m",
                                              "0.00\xB5m",
                                              "37.35\xB5m",
                                              "74.70\xB5m",
                                              "Distance: 1.49mm",
                                              "Local min | max:  -74.500000 | 73.500000\xB5m"};

std::vector<int64_t> liveObjects() {
    return {zelvar::liveGlObjects(zelvar::GlKind::Buffer),
            zelvar::liveGlObjects(zelvar::GlKind::VertexArray),
            zelvar::liveGlObjects(zelvar::GlKind::Program),
            zelvar::liveGlObjects(zelvar::GlKind::Texture)};
}

class ProfilerTest : public testing::Test {
  protected:
    void SetUp() override {
        before = liveObjects();
        view = std::make_unique<GLWindow>(0, 0, viewWidth, viewHeight, "profile view test");
        view->setBaseDirectory(ZELVAR_RESOURCE_ROOT);
        profiler = view->profiler;
        profiler->resize(0, viewHeight + 40, profileWidth, profileHeight);
        view->show();
        settle();
        ASSERT_TRUE(view->shown());
    }
    void TearDown() override {
        view.reset();
        settle();
        EXPECT_EQ(liveObjects(), before);
    }

    // What the open action does after its checks.
    void open(const std::filesystem::path& path) {
        testing::internal::CaptureStdout();
        view->loadResFile(path.c_str());
        view->modelBound = false;
        view->redraw();
        settle();
        testing::internal::GetCapturedStdout();
    }
    void openRising() {
        open(writeGrid(folder.file("rising.res"), gridColumns, gridRows, rising));
        view->camera.zoom = closeUp;
        view->camera.eye = {0.0f, 0.0f, closeUp};
        view->redraw();
        settle();
    }
    void openProfile() {
        testing::internal::CaptureStdout();
        view->openProfile();
        settle();
        testing::internal::GetCapturedStdout();
    }
    void closeProfile() {
        view->closeProfile();
        settle();
    }

    // Window position (from the top left) where the view last drew a pin's centre.
    glm::ivec2 onScreen(const Pin& pin) const {
        const glm::vec4 clip = view->camera.pinMVP * glm::vec4{pin.getPosition(), 1.0f};
        const glm::vec2 ndc = glm::vec2{clip} / clip.w;
        return {static_cast<int>((ndc.x + 1.0f) / 2.0f * viewWidth),
                static_cast<int>((1.0f - ndc.y) / 2.0f * viewHeight)};
    }

    int mouse(int event, glm::ivec2 at, int button, int state) {
        testing::internal::CaptureStdout();
        const int handled = viewtest::sendMouse(*view, event, at.x, at.y, button, state);
        testing::internal::GetCapturedStdout();
        return handled;
    }

    // The profile as the window draws it now, the view not drawn in between.
    Picture profile() { return viewtest::capture(*profiler); }

    testsupport::TempFolder folder;
    std::vector<int64_t> before;
    std::unique_ptr<GLWindow> view;
    Profiler* profiler = nullptr;
};

TEST_F(ProfilerTest, StaysBlankUntilTheViewHasPlacedPins) {
    openRising();
    profiler->show();
    settle();
    const Picture blank = profile();
    EXPECT_EQ(blank.countUnlike(black, 0.0f), 0);
    EXPECT_FALSE(profiler->hasPins());
}

TEST_F(ProfilerTest, DrawsTheStartProfileInItsFrame) {
    openRising();
    openProfile();
    ASSERT_TRUE(profiler->enabled);
    EXPECT_EQ(profiler->redPin->getPosition(), glm::vec3(0, 0, zelvar::pinHeight));
    EXPECT_EQ(profiler->bluePin->getPosition(),
              glm::vec3(0, (gridRows - 1) / 1000.0f, zelvar::pinHeight));
    const Picture picture = profile();
    const int n = gridRows - 1;
    ASSERT_EQ(profiler->sampleCount, n);
    // The red curve through every sample, rising from the bottom line.
    for (int i = 0; i < n; i += 3) {
        EXPECT_TRUE(colourNear(picture, samplePixel(i, n, i - halfRise, risingRange), red)) << i;
    }
    // Red and blue bars at the curve's two ends, half-way up.
    EXPECT_TRUE(
        closeTo(picture.at(profilePixel({-0.75f, 0.3f}).x, profilePixel({0, 0.3f}).y), red));
    EXPECT_TRUE(
        closeTo(picture.at(profilePixel({0.96f, -0.3f}).x, profilePixel({0, -0.3f}).y), blue));
    // Five black lines at -R, -R / 2, 0, R / 2 and R across the graph where the curve is not,
    // white between them, and the texts in their boxes.
    for (int j = 0; j < zelvar::heightLineCount; ++j) {
        const float y = -0.75f + 0.425f * static_cast<float>(j);
        for (const float x : {-0.7f, 0.0f, 0.9f}) {
            if (std::abs(y - (0.1f + 0.85f * ((x + 0.75f) / 1.71f * n - halfRise) / risingRange)) >
                0.1f) {
                EXPECT_TRUE(colourNear(picture, profilePixel({x, y}), black, 1)) << j << " " << x;
            }
        }
    }
    EXPECT_TRUE(
        closeTo(picture.at(profilePixel({0.9f, 0.3f}).x, profilePixel({0, 0.3f}).y), white));
    const std::vector<zelvar::PlacedText> texts = profiler->texts();
    ASSERT_GT(texts.size(), risingTexts.size());
    for (std::size_t k = 0; k < texts.size(); ++k) {
        if (k < risingTexts.size()) {
            EXPECT_EQ(texts[k].text, risingTexts[k]);
        }
        EXPECT_GT(textPixels(picture, zelvar::placedBounds(texts[k], profiler->glyphs())), 20)
            << texts[k].text;
    }
    // Distance ticks on the bottom line (those at the ends stand in the bars).
    for (const zelvar::AxisTick& tick : zelvar::distanceTicks(n, 0.01)) {
        const double share = tick.value / (n * 0.01);
        if (share < 0.02 || share > 0.98) {
            continue;
        }
        const float x = -0.75f + 1.71f * static_cast<float>(share);
        EXPECT_TRUE(colourNear(picture, profilePixel({x, -0.73f}), black, 1)) << tick.text;
    }
}

// The height labels and the two texts along the bottom edge stand where they always do; the
// figures and the distance labels beside them cover none of them at any width: every pixel of
// text below the graph lies in the box of one text, and no box of a fitted text meets another.
TEST_F(ProfilerTest, FittedTextsCoverNoneOfTheGraphsTextsAtAnyWidth) {
    openRising();
    openProfile();
    struct Case {
        int width;
        bool figures;
    };
    for (const Case c : {Case{530, false}, Case{800, true}, Case{910, true}, Case{1130, true}}) {
        SCOPED_TRACE(c.width);
        profiler->resize(profiler->x(), profiler->y(), c.width, profileHeight);
        settle();
        const Picture picture = profile();
        const std::vector<zelvar::PlacedText> texts = profiler->texts();
        ASSERT_GT(texts.size(), risingTexts.size());
        std::vector<zelvar::PixelBox> boxes;
        for (std::size_t k = 0; k < texts.size(); ++k) {
            const zelvar::PixelBox box = zelvar::placedBounds(texts[k], profiler->glyphs());
            if (k < risingTexts.size()) {
                EXPECT_EQ(texts[k].text, risingTexts[k]);
            } else {
                EXPECT_GE(box.min.x, 0.0f) << texts[k].text;
                EXPECT_LE(box.max.x, static_cast<float>(c.width)) << texts[k].text;
                EXPECT_LT(box.max.y, zelvar::bottomLineY(profileHeight)) << texts[k].text;
                for (const zelvar::PixelBox& other : boxes) {
                    EXPECT_TRUE(box.max.x < other.min.x || other.max.x < box.min.x ||
                                box.max.y < other.min.y || other.max.y < box.min.y)
                        << texts[k].text;
                }
            }
            EXPECT_GE(box.min.y, 0.0f) << texts[k].text;
            EXPECT_GT(textPixels(picture, box), 20) << texts[k].text;
            boxes.push_back(box);
        }
        EXPECT_EQ(texts[risingTexts.size()].text.starts_with("Pa "), c.figures);
        const auto below = static_cast<int>(zelvar::bottomLineY(profileHeight)) - 1;
        long astray = 0;
        for (int y = 0; y < below; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const glm::vec2 at{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                const bool inBox = std::ranges::any_of(boxes, [at](const zelvar::PixelBox& box) {
                    return glm::all(glm::greaterThanEqual(at, box.min - 1.0f)) &&
                           glm::all(glm::lessThanEqual(at, box.max + 1.0f));
                });
                astray += !inBox && textPixels(picture, {x, y}, {x + 1, y + 1}) > 0 ? 1 : 0;
            }
        }
        EXPECT_EQ(astray, 0);
    }
}

TEST_F(ProfilerTest, DraggedPinsMoveAndTheProfileFollowsThemAtItsNextDraw) {
    struct Case {
        const char* name;
        int button;
        int state;
        bool moveBothPins;
        bool blueMoves;
    };
    const std::vector<Case> cases = {
        {"left, one pin", FL_LEFT_MOUSE, FL_BUTTON1, false, false},
        {"left, both pins", FL_LEFT_MOUSE, FL_BUTTON1, true, true},
        {"right, always both", FL_RIGHT_MOUSE, FL_BUTTON3, false, true},
    };
    openRising();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openProfile();
        view->setMoveBothPins(c.moveBothPins);
        // Move the pair off the grid's sides first, where a drag of both may move in x and y.
        const glm::vec3 inside{0.05f, 0.02f, zelvar::pinHeight};
        profiler->redPin->setPosition(inside);
        profiler->bluePin->setPosition(inside + glm::vec3{0.05f, 0.08f, 0.0f});
        view->redraw();
        settle();
        const Picture before = profile();
        const glm::vec3 red0 = profiler->redPin->getPosition();
        const glm::vec3 blue0 = profiler->bluePin->getPosition();

        const glm::ivec2 at = onScreen(*profiler->redPin);
        EXPECT_EQ(mouse(FL_PUSH, at, c.button, c.state), 1);
        EXPECT_TRUE(view->camera.pinGrabbed);
        EXPECT_FALSE(view->camera.rotating);
        mouse(FL_DRAG, at + glm::ivec2{15, -5}, c.button, c.state);

        // The profile window is drawn before the view in the same round: it reads the pins as
        // they are now, not as the view last drew them.
        const glm::vec3 red1 = profiler->redPin->getPosition();
        const glm::vec3 blue1 = profiler->bluePin->getPosition();
        EXPECT_GT(glm::distance(red0, red1), 0.005f);
        EXPECT_EQ(blue1 != blue0, c.blueMoves);
        const Picture after = profile();
        const float distance = zelvar::pinDistance(red1, blue1);
        EXPECT_FLOAT_EQ(profiler->pinDistance, distance);
        EXPECT_EQ(profiler->sampleCount, std::lround(distance * 1000.0f));
        EXPECT_GT(after.countDiffering(before), 50);
        // The distance shown is that of the pins now.
        long changed = 0;
        for (int y = distanceFrom.y; y < distanceTo.y; ++y) {
            for (int x = distanceFrom.x; x < distanceTo.x; ++x) {
                changed += closeTo(after.at(x, y), before.at(x, y)) ? 0 : 1;
            }
        }
        EXPECT_GT(changed, 10);

        mouse(FL_RELEASE, at + glm::ivec2{15, -5}, c.button, 0);
        EXPECT_FALSE(view->camera.pinGrabbed);
        settle();
        // Where the view drew the pin now, a press grabs it again.
        EXPECT_EQ(mouse(FL_PUSH, onScreen(*profiler->redPin), FL_LEFT_MOUSE, FL_BUTTON1), 1);
        EXPECT_TRUE(view->camera.pinGrabbed);
        mouse(FL_RELEASE, onScreen(*profiler->redPin), FL_LEFT_MOUSE, 0);
        closeProfile();
    }
}

TEST_F(ProfilerTest, APressBesideThePinsTurnsTheViewAndAClosedProfileGrabsNothing) {
    openRising();
    openProfile();
    const glm::ivec2 pin = onScreen(*profiler->redPin);
    const glm::ivec2 beside = pin + glm::ivec2{-20, 0};
    mouse(FL_PUSH, beside, FL_LEFT_MOUSE, FL_BUTTON1);
    EXPECT_FALSE(view->camera.pinGrabbed);
    EXPECT_TRUE(view->camera.rotating);
    mouse(FL_RELEASE, beside, FL_LEFT_MOUSE, 0);
    closeProfile();
    mouse(FL_PUSH, pin, FL_LEFT_MOUSE, FL_BUTTON1);
    EXPECT_FALSE(view->camera.pinGrabbed);
    mouse(FL_RELEASE, pin, FL_LEFT_MOUSE, 0);
}

TEST_F(ProfilerTest, SwappingThePinsReversesTheCurve) {
    openRising();
    openProfile();
    view->swapPins();
    settle();
    const Picture swapped = profile();
    const int n = gridRows - 1;
    ASSERT_EQ(profiler->sampleCount, n);
    // Read from the last row down to the first: falling from the top line.
    for (int i = 1; i < n; i += 3) {
        EXPECT_TRUE(colourNear(swapped, samplePixel(i, n, halfRise - i, risingRange), red)) << i;
    }
    EXPECT_FALSE(colourNear(swapped, samplePixel(n / 4, n, n / 4 - halfRise, risingRange), red));
}

TEST_F(ProfilerTest, CroppingLimitsTheProfileToTheCroppedRange) {
    openRising();
    openProfile();
    const float highest = rising(0, gridRows - 2);
    EXPECT_FLOAT_EQ(profiler->localMax, highest);
    view->document.setCrop({true, -1.0f, 1.0f});
    settle();
    profile();
    EXPECT_FLOAT_EQ(profiler->localMax, 1.0f);
    EXPECT_FLOAT_EQ(profiler->localMin, -1.0f);
    view->document.setCrop({false, -1.0f, 1.0f});
    settle();
    profile();
    EXPECT_FLOAT_EQ(profiler->localMax, highest);
}

TEST_F(ProfilerTest, ASmallerFileIsReadWithinItsGridAndGetsNewPins) {
    openRising();
    openProfile();
    profiler->bluePin->setPosition({0.199f, 0.149f, zelvar::pinHeight});
    // The new file reaches the profile window before the view has built its pins.
    testing::internal::CaptureStdout();
    view->loadResFile(writeGrid(folder.file("small.res"), 6, 4, rising).c_str());
    testing::internal::GetCapturedStdout();
    view->modelBound = false;
    profile();
    EXPECT_LE(profiler->bluePin->getPosition().x, 0.005f);
    EXPECT_LE(profiler->bluePin->getPosition().y, 0.003f);
    view->redraw();
    settle();
    EXPECT_EQ(profiler->bluePin->getPosition(), glm::vec3(0, 0.003f, zelvar::pinHeight));
    profile();
    EXPECT_EQ(profiler->sampleCount, 3);
}

TEST_F(ProfilerTest, AFlatZeroSurfaceGivesAFlatCurveOnTheMiddleLine) {
    open(writeGrid(folder.file("flat.res"), gridColumns, gridRows, [](int, int) { return 0.0; }));
    openProfile();
    const Picture picture = profile();
    const int n = gridRows - 1;
    for (int i = 0; i < n; i += 10) {
        EXPECT_TRUE(colourNear(picture, samplePixel(i, n, 0.0f, 1.0f), red)) << i;
    }
}

TEST_F(ProfilerTest, PinsOnOneSpotDrawTheFrameAndTextsWithoutACurve) {
    openRising();
    openProfile();
    const glm::vec3 spot{0.05f, 0.02f, zelvar::pinHeight};
    profiler->redPin->setPosition(spot);
    profiler->bluePin->setPosition(spot);
    profiler->profileCached = false;
    const Picture picture = profile();
    ASSERT_EQ(profiler->sampleCount, 0);
    EXPECT_FLOAT_EQ(profiler->localMin, static_cast<float>(rising(50, 20)));
    EXPECT_FLOAT_EQ(profiler->localMax, static_cast<float>(rising(50, 20)));
    // No red between the end bars, the bars and the texts as ever.
    long curve = 0;
    const glm::ivec2 from = profilePixel({-0.7f, -0.75f});
    const glm::ivec2 to = profilePixel({0.9f, 0.95f});
    for (int y = from.y; y < to.y; ++y) {
        for (int x = from.x; x < to.x; ++x) {
            curve += closeTo(picture.at(x, y), red, 0.15f) ? 1 : 0;
        }
    }
    EXPECT_EQ(curve, 0);
    EXPECT_TRUE(
        closeTo(picture.at(profilePixel({-0.75f, 0.3f}).x, profilePixel({0, 0.3f}).y), red));
    EXPECT_TRUE(
        closeTo(picture.at(profilePixel({0.96f, -0.3f}).x, profilePixel({0, -0.3f}).y), blue));
    const std::vector<zelvar::PlacedText> texts = profiler->texts();
    ASSERT_GE(texts.size(), risingTexts.size());
    for (const zelvar::PlacedText& text : texts) {
        EXPECT_GT(textPixels(picture, zelvar::placedBounds(text, profiler->glyphs())), 20)
            << text.text;
    }
    EXPECT_EQ(texts[5].text, "Distance: 0.00mm");
    EXPECT_EQ(texts[6].text, "Local min | max:  -54.450001 | -54.450001\xB5m");
}

TEST_F(ProfilerTest, TheDebugDrawerLoadsTheCameraAndDrawsItsLinesInIt) {
    openRising();
    openProfile();
    // A frame with the profile on ends with the camera loaded for the debug lines.
    viewtest::capture(*view);
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(program, 0);

    BulletDebugDrawer_DeprecatedOpenGL drawer;
    drawer.setDebugMode(0);
    EXPECT_EQ(drawer.getDebugMode(), 3);
    // Looking down -z from z = 1: a line across the middle of the view.
    const glm::mat4 camera = glm::translate(glm::mat4{1.0f}, glm::vec3{0.0f, 0.0f, -1.0f});
    drawer.loadMatrices(camera, glm::ortho(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 10.0f));
    glDisable(GL_DEPTH_TEST);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    drawer.drawLine({-0.5f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    const Picture lines = viewtest::readBack(view->pixel_w(), view->pixel_h());
    EXPECT_TRUE(colourNear(lines, {viewWidth / 2, viewHeight / 2}, red, 1));
    EXPECT_TRUE(colourNear(lines, {viewWidth * 2 / 7, viewHeight / 2}, red, 1));
    EXPECT_TRUE(closeTo(lines.at(viewWidth / 8, viewHeight / 2), white));
    EXPECT_TRUE(closeTo(lines.at(viewWidth / 2, viewHeight / 4), white));
}

TEST_F(ProfilerTest, ClosingAndReopeningLeaksNoGlObjectsAndDrawsTheSame) {
    openRising();
    openProfile();
    const Picture first = profile();
    const std::vector<int64_t> open = liveObjects();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        closeProfile();
        EXPECT_FALSE(profiler->shown());
        openProfile();
        EXPECT_EQ(liveObjects(), open);
        EXPECT_EQ(profile().countDiffering(first), 0);
        // A new size lays the texts out again with the glyphs already held.
        profiler->resize(profiler->x(), profiler->y(), profileWidth + 40, profileHeight);
        settle();
        EXPECT_TRUE(profiler->frameReady);
        profiler->resize(profiler->x(), profiler->y(), profileWidth, profileHeight);
        settle();
        EXPECT_EQ(liveObjects(), open);
    }
    // Hiding the view takes the pins' objects from its context too; showing it makes them again.
    view->hide();
    settle();
    view->show();
    settle();
    EXPECT_EQ(liveObjects(), open);
    closeProfile();
}

} // namespace
