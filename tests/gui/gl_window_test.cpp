// The 3D view in a real GL context (Xvfb, Mesa): what it draws before and after a load, the
// colours of the mesh in each colouring mode, its shading by the surface's normals, the camera
// driven by the toolkit's mouse events, and the line that reports each frame shown.
// gtest first: the X11 headers, which some toolkit headers pull in, define None and Status.
#include <gtest/gtest.h>

#include "bench/six_vertex_frame.h"
#include "tests/gui/settle.h"
#include "tests/gui/view_picture.h"
#include "tests/support/address_space_limit.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/hang_guard.h"
#include "tests/support/temp_folder.h"
#include "view/gl_view/gl_window.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using shelltest::settle;
using viewtest::closeTo;
using viewtest::HeightOf;
using viewtest::Picture;
using viewtest::writeGrid;

constexpr int viewWidth = 320;
constexpr int viewHeight = 240;
constexpr int gridColumns = 40;
constexpr int gridRows = 30;
// From this distance the grid covers about a third of the view's width.
constexpr float closeUp = 0.12f;

const glm::vec3 sky{0.65f, 0.86f, 1.0f};

// Low, middle and high thirds of the grid from left to right.
double steps(int column, int) {
    return column < gridColumns / 3 ? 0.0 : column < 2 * gridColumns / 3 ? 0.5 : 1.0;
}

// Columns in the middle of each third, where the mesh is flat.
constexpr int sampleColumns[3] = {gridColumns / 6, gridColumns / 2, 5 * gridColumns / 6};
constexpr int sampleRow = gridRows / 2;

// A vertex colour c under a uniform light is drawn as c times one factor, each channel clipped
// at 1. Returns that factor when the pixel is such a colour.
std::optional<float> lightFactor(glm::vec3 drawn, glm::vec3 c) {
    constexpr float clipped = 0.97f;
    std::optional<float> factor;
    for (int i = 0; i < 3; ++i) {
        if (c[i] > 0.0f && drawn[i] < clipped) {
            factor = drawn[i] / c[i];
        }
    }
    const float k = factor.value_or(1.0f);
    for (int i = 0; i < 3; ++i) {
        const float expected = std::min(c[i] * k, 1.0f);
        if (std::abs(drawn[i] - expected) > 0.04f) {
            return std::nullopt;
        }
    }
    return factor.value_or(0.0f);
}

class GLWindowTest : public testing::Test {
  protected:
    void SetUp() override { makeView(); }
    // A shown view in place of the one before.
    void makeView() {
        view.reset();
        view = std::make_unique<GLWindow>(0, 0, viewWidth, viewHeight, "view test");
        // Frames of the sanitized build on a busy machine are slow: only the test of the moving
        // frames asks for them.
        view->movingFrameThresholdMs = std::numeric_limits<long long>::max();
        view->show();
        settle();
        ASSERT_TRUE(view->shown());
    }
    void TearDown() override {
        view.reset();
        settle();
    }

    void open(const std::filesystem::path& path) { viewtest::openInView(*view, path); }
    std::filesystem::path openSteps(const char* name = "steps.res") {
        const auto path = writeGrid(folder.file(name), gridColumns, gridRows, steps);
        open(path);
        return path;
    }

    Picture capture() { return viewtest::drawAndRead(*view); }

    // Moves the eye as the shell's reset control does.
    void lookFrom(float distance) {
        view->camera.zoom = distance;
        view->camera.eye = {0.0f, 0.0f, distance};
    }

    // Where a grid point (column, row, height) of the open result lands in the last frame,
    // in the bottom-up pixel rows of a Picture.
    glm::ivec2 pixelOf(int column, int row, double height) const {
        const zelvar::CameraState& c = view->camera;
        const glm::vec4 clip =
            c.projectionMatrix * c.viewMatrix * c.modelMatrix *
            glm::vec4(column / 1000.0f, row / 1000.0f, static_cast<float>(height), 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return {static_cast<int>((ndc.x + 1.0f) / 2.0f * static_cast<float>(view->pixel_w())),
                static_cast<int>((ndc.y + 1.0f) / 2.0f * static_cast<float>(view->pixel_h()))};
    }

    // Sends a mouse event through the toolkit's dispatcher, as the X event handler does.
    int mouse(int event, int x, int y, int button, int state, int dy = 0, bool thenSettle = true) {
        testing::internal::CaptureStdout();
        const int handled = viewtest::sendMouse(*view, event, x, y, button, state, dy);
        printed += testing::internal::GetCapturedStdout();
        if (thenSettle) {
            settle();
        }
        return handled;
    }
    void leftDrag(glm::ivec2 from, glm::ivec2 to) {
        mouse(FL_PUSH, from.x, from.y, FL_LEFT_MOUSE, FL_BUTTON1);
        mouse(FL_DRAG, (from.x + to.x) / 2, (from.y + to.y) / 2, FL_LEFT_MOUSE, FL_BUTTON1);
        mouse(FL_DRAG, to.x, to.y, FL_LEFT_MOUSE, FL_BUTTON1);
        mouse(FL_RELEASE, to.x, to.y, FL_LEFT_MOUSE, 0);
    }

    // What the screen shows of the view: its front buffer, which slices under way never touch.
    Picture shownPicture() {
        view->make_current();
        glReadBuffer(GL_FRONT);
        Picture picture = viewtest::readBack(view->pixel_w(), view->pixel_h());
        glReadBuffer(GL_BACK);
        return picture;
    }
    // The view as the toolkit captures it for fl_read_image.
    std::vector<unsigned char> capturedBytes() {
        // The toolkit's window, not the view's context: the capture starts from its drawable.
        view->Fl_Window::make_current();
        const std::unique_ptr<unsigned char[]> data(
            fl_read_image(nullptr, 0, 0, view->w(), view->h()));
        return {data.get(), data.get() + static_cast<size_t>(view->w() * view->h() * 3)};
    }
    // Every full frame in slices of one cell row.
    void sliceEveryRow() {
        view->frameSliceMs = 0.0;
        view->sliceTargetMs = 0.0;
    }
    // Asks for a frame and flushes it; returns what the view wrote.
    std::string flushFrame() {
        testing::internal::CaptureStdout();
        view->redraw();
        Fl::flush();
        return testing::internal::GetCapturedStdout();
    }
    // Runs the event loop until the frame under way in slices is shown; returns what the view
    // wrote meanwhile.
    std::string finishSlices() {
        const testsupport::HangGuard guard(60);
        testing::internal::CaptureStdout();
        // A turn of the loop that draws no slice would wait for an event.
        while (view->slicesUnderWay()) {
            Fl::check();
        }
        settle();
        return testing::internal::GetCapturedStdout();
    }
    // The screen after a frame drawn in one call.
    Picture oneCallPicture() {
        const double slice = view->frameSliceMs;
        view->frameSliceMs = std::numeric_limits<double>::infinity();
        const std::string lines = flushFrame();
        EXPECT_FALSE(view->slicesUnderWay());
        EXPECT_EQ(lines.find("Frame drawn in"), std::string::npos) << lines;
        view->frameSliceMs = slice;
        return shownPicture();
    }

    testsupport::TempFolder folder;
    std::unique_ptr<GLWindow> view;
    std::string printed; // standard output of the mouse events
};

size_t countOf(const std::string& text, const std::string& line) {
    size_t count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
        ++count;
    }
    return count;
}

// The default oblique orientation of a newly loaded surface.
const glm::quat defaultOrientation{0.786569f, -0.497528f, 0.220694f, 0.291666f};

bool sameOrientation(glm::quat a, glm::quat b) {
    return std::abs(glm::dot(a, b)) > 0.99999f;
}

TEST_F(GLWindowTest, IsBlackBeforeALoadAndMakesNoGlObjects) {
    const Picture picture = capture();
    EXPECT_EQ(picture.countUnlike(glm::vec3{0.0f}, 0.0f), 0);
    EXPECT_TRUE(view->buffersPending);
    EXPECT_EQ(view->drawnMesh().program().id(), 0u);
}

TEST_F(GLWindowTest, MeshShowsTheColoursOfTheModelsColouringMode) {
    struct Mode {
        const char* name;
        std::function<void(GLWindow&)> set; // as the shell's colouring controls do
        glm::vec3 expected[3];              // model colours of the three thirds
    };
    const glm::vec3 lilac{0.6f, 0.4f, 1.0f};
    // Half-way up the range: half-way between the green and yellow stops.
    const glm::vec3 lime{0.5f, 1.0f, 0.0f};
    const glm::vec3 red{1.0f, 0.0f, 0.0f};
    const glm::vec3 grey{0.5f};
    const std::string image = (folder.path() / "captured_white.bmp").string();
    // Green, blue and magenta thirds from left to right.
    testsupport::BmpImage bmp;
    bmp.width = gridColumns;
    bmp.height = gridRows;
    for (int r = 0; r < gridRows; ++r) {
        for (int c = 0; c < gridColumns; ++c) {
            const int third = c * 3 / gridColumns;
            bmp.pixels.insert(bmp.pixels.end(), {static_cast<uint8_t>(third == 2 ? 255 : 0),
                                                 static_cast<uint8_t>(third == 0 ? 255 : 0),
                                                 static_cast<uint8_t>(third != 0 ? 255 : 0)});
        }
    }
    testsupport::writeBmpFile(image, bmp);

    const std::vector<Mode> modes = {
        {"heat map", [](GLWindow&) {}, {lilac, lime, red}},
        {"grey", [](GLWindow& v) { v.document.colourByHeight(false); }, {grey, grey, grey}},
        {"camera image",
         [&](GLWindow& v) {
             v.document.colourByHeight(false);
             v.document.colourByImage(image, true);
         },
         {{0, 1, 0}, {0, 0, 1}, {1, 0, 1}}},
    };
    // Lit by the vertex normals or not, the flat parts keep the proportions of their colours.
    for (const Mode& mode : modes) {
        for (const bool detailed : {false, true}) {
            SCOPED_TRACE(std::string(mode.name) + (detailed ? ", detailed" : ""));
            openSteps();
            mode.set(*view);
            view->detailedRendering = detailed;
            view->modelBound = false;
            capture();
            lookFrom(closeUp);
            const Picture picture = capture();
            std::optional<float> firstFactor;
            for (int i = 0; i < 3; ++i) {
                SCOPED_TRACE(i);
                const glm::vec3 drawn = picture.around(
                    pixelOf(sampleColumns[i], sampleRow, steps(sampleColumns[i], sampleRow)));
                const std::optional<float> factor = lightFactor(drawn, mode.expected[i]);
                ASSERT_TRUE(factor.has_value()) << drawn.r << ' ' << drawn.g << ' ' << drawn.b;
                // One light over the flat parts: the same factor everywhere.
                if (*factor > 0.0f) {
                    if (firstFactor) {
                        EXPECT_NEAR(*factor, *firstFactor, 0.05f);
                    }
                    firstFactor = factor;
                }
            }
        }
    }
}

// Grey surfaces under the view's light, drawn with manual scale so that one height unit per
// column rises 0.4 view units per view unit.
constexpr float slopeScale = 0.4f / (1000.0f * 2.7e-5f);
// Mirrored points, one on each side of the ridge's crest.
constexpr int slopeColumns[2] = {gridColumns / 4, gridColumns - 1 - gridColumns / 4};
constexpr float surfaceGrey = 0.5f;

double flat(int, int) {
    return 0.0;
}
double tilted(int column, int) {
    return column;
}
double ridge(int column, int) {
    return std::min(column, gridColumns - 1 - column);
}

struct Shading {
    float brightness[2]; // drawn grey level at the two slope columns
    float facing[2];     // z of the surface's world normal there: its cosine to the light
};

TEST_F(GLWindowTest, DetailedRenderingShadesEachSlopeByItsNormal) {
    // Draws the surface in grey and reads it at the two slope columns.
    const auto shade = [&](const char* name, const HeightOf& height, bool detailed) {
        open(writeGrid(folder.file(name), gridColumns, gridRows, height));
        view->detailedRendering = detailed;
        view->document.colourByHeight(false);
        view->document.setHeightScale(slopeScale);
        view->modelBound = false;
        capture();
        lookFrom(closeUp);
        const Picture picture = capture();
        const glm::mat4& model = view->camera.modelMatrix;
        const auto world = [&](int c, int r) {
            return glm::vec3(model * glm::vec4(c / 1000.0f, r / 1000.0f,
                                               static_cast<float>(height(c, r)), 1.0f));
        };
        Shading shading{};
        for (int i = 0; i < 2; ++i) {
            const int c = slopeColumns[i];
            const glm::vec3 drawn = picture.around(pixelOf(c, sampleRow, height(c, sampleRow)));
            EXPECT_TRUE(closeTo(drawn, glm::vec3{drawn.g})) << name << ": not grey";
            shading.brightness[i] = drawn.g;
            const glm::vec3 p = world(c, sampleRow);
            shading.facing[i] =
                glm::normalize(glm::cross(world(c + 1, sampleRow) - p, world(c, sampleRow + 1) - p))
                    .z;
        }
        return shading;
    };

    struct Surface {
        const char* file;
        HeightOf height;
        Shading lit;
        Shading plain;
    };
    Surface surfaces[] = {
        {"flat.res", flat, {}, {}}, {"tilted.res", tilted, {}, {}}, {"ridge.res", ridge, {}, {}}};
    for (Surface& s : surfaces) {
        s.lit = shade(s.file, s.height, true);
        s.plain = shade(s.file, s.height, false);
        // Ambient 0.3 and diffuse 0.5 of the colour by the slope's own normal; the light comes
        // from the eye's side and the slopes face away from its reflection, so no highlight adds
        // to it.
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(std::string(s.file) + " at column " + std::to_string(slopeColumns[i]));
            ASSERT_GT(s.lit.facing[i], 0.0f);
            EXPECT_NEAR(s.lit.brightness[i], surfaceGrey * (0.3f + 0.5f * s.lit.facing[i]), 0.02f);
        }
    }
    const auto& [flatSurface, tiltedSurface, ridgeSurface] = surfaces;
    // The same grey at the same grid points, lit unlike the flat plane; and the two slopes of the
    // ridge, of the same heights, lit unlike each other.
    for (int i = 0; i < 2; ++i) {
        EXPECT_GT(std::abs(tiltedSurface.lit.brightness[i] - flatSurface.lit.brightness[i]), 0.04f)
            << i;
    }
    EXPECT_GT(std::abs(ridgeSurface.lit.brightness[0] - ridgeSurface.lit.brightness[1]), 0.04f);

    // Without detailed rendering every surface is drawn as the flat one, brighter than lit.
    const float flatPlain = flatSurface.plain.brightness[0];
    EXPECT_GT(flatPlain, flatSurface.lit.brightness[0] + 0.1f);
    for (const Surface& s : surfaces) {
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(s.plain.brightness[i], flatPlain, 0.02f) << s.file << ' ' << i;
        }
    }
}

TEST_F(GLWindowTest, RebuildTakesTheHeightRangeAndScaleOfTheModel) {
    openSteps();
    EXPECT_EQ(view->zMin, 0.0f);
    EXPECT_EQ(view->zMax, 1.0f);
    EXPECT_EQ(view->zScale, view->surfaceModel.autoScale);
    EXPECT_EQ(view->maxZScale, 2.0f * view->defaultZScale);
    EXPECT_TRUE(view->modelBound);
    // The background around the mesh is the light sky blue, read back through the encoding.
    const Picture picture = capture();
    EXPECT_TRUE(closeTo(picture.at(1, 1), sky));
}

TEST_F(GLWindowTest, EmptyOrUnreadableGridsDrawNothing) {
    const auto column = writeGrid(folder.file("column.res"), 1, 5, steps);
    const auto row = writeGrid(folder.file("row.res"), 5, 1, steps);
    // Only the mesh: the key and the axes are drawn whatever the grid.
    view->showKey = false;
    view->showAxes = false;
    // With detailed rendering the normals are built too; the second round opens each file after
    // a good one.
    for (const bool detailed : {false, true}) {
        view->detailedRendering = detailed;
        for (const auto& path : {column, row, folder.file("missing.res")}) {
            SCOPED_TRACE(path.string() + (detailed ? ", detailed" : ""));
            open(path);
            const Picture picture = capture();
            EXPECT_EQ(picture.countUnlike(sky), 0);
        }
        // A good file afterwards is drawn as usual.
        openSteps();
        lookFrom(closeUp);
        EXPECT_GT(capture().countUnlike(sky), viewWidth * viewHeight / 40);
    }
}

TEST_F(GLWindowTest, OnlyALoadResetsTheCameraNotLaterRebuilds) {
    openSteps();
    capture();
    leftDrag({160, 120}, {220, 150});
    capture();
    const glm::quat turned = view->camera.orientation;
    ASSERT_FALSE(sameOrientation(turned, defaultOrientation));
    // Every change that rebuilds the model keeps the camera the user turned.
    const std::string image = (folder.path() / "image.bmp").string();
    testsupport::BmpImage bmp;
    bmp.width = gridColumns;
    bmp.height = gridRows;
    bmp.pixels.assign(static_cast<size_t>(gridColumns * gridRows * 3), 128);
    testsupport::writeBmpFile(image, bmp);
    const std::vector<std::pair<const char*, std::function<void()>>> rebuilds = {
        {"image picked", [&] { view->document.colourByImage(image, true); }},
        {"back to the heat map", [&] { view->document.stopImageColouring(); }},
        {"crop",
         [&] {
             view->document.setCrop({true, 0.2f, 0.8f});
         }},
        {"colour range",
         [&] {
             view->document.setColourRange({true, 0.0f, 2.0f});
         }},
        {"heat map off", [&] { view->document.colourByHeight(false); }},
        {"detailed rendering", [&] { view->setDetailedRendering(false); }},
    };
    for (const auto& [name, change] : rebuilds) {
        SCOPED_TRACE(name);
        change();
        EXPECT_FALSE(view->modelBound);
        capture();
        EXPECT_TRUE(sameOrientation(view->camera.orientation, turned));
    }
    // The reset control looks straight down from zoom 1; the next load resets to the default
    // again.
    view->resetCameraToTop();
    capture();
    EXPECT_TRUE(sameOrientation(view->camera.orientation, glm::quat{1.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(view->camera.eye, glm::vec3(0.0f, 0.0f, 1.0f));
    openSteps();
    capture();
    EXPECT_TRUE(sameOrientation(view->camera.orientation, defaultOrientation));
}

TEST_F(GLWindowTest, HidingReleasesEveryGlObjectAndShowingAgainMakesThemOnce) {
    const auto live = [] {
        return std::vector<int64_t>{zelvar::liveGlObjects(zelvar::GlKind::Buffer),
                                    zelvar::liveGlObjects(zelvar::GlKind::VertexArray),
                                    zelvar::liveGlObjects(zelvar::GlKind::Program),
                                    zelvar::liveGlObjects(zelvar::GlKind::Texture)};
    };
    const std::vector<int64_t> before = live();
    view->setBaseDirectory(ZELVAR_RESOURCE_ROOT);
    openSteps();
    capture();
    const std::vector<int64_t> drawn = live();
    // The mesh's three vertex and two index buffers, vertex array and program; the key's two
    // buffers, vertex array and program, and the axes' likewise; the text's buffer, vertex array
    // and program and a texture for each of the 230 glyphs.
    EXPECT_EQ(drawn, (std::vector<int64_t>{before[0] + 5 + 2 + 2 + 1, before[1] + 4, before[2] + 4,
                                           before[3] + 230}));
    for (int round = 0; round < 3; ++round) {
        view->hide();
        settle();
        EXPECT_EQ(live(), before) << round;
        view->show();
        settle();
        capture();
        EXPECT_EQ(live(), drawn) << round;
    }
    // Rebuilds of the same mesh reuse the objects.
    view->rebuildModel();
    capture();
    EXPECT_EQ(live(), drawn);
    view.reset();
    EXPECT_EQ(live(), before);
}

TEST_F(GLWindowTest, ShowingTheWindowAgainDrawsTheMeshInItsNewContext) {
    // Hiding a GL window ends its context, as a full-screen switch does without a window
    // manager; the names of the old buffers and program mean nothing in the next one.
    openSteps();
    lookFrom(closeUp);
    const Picture before = capture();
    ASSERT_GT(before.countUnlike(sky), viewWidth * viewHeight / 40);
    view->hide();
    settle();
    view->show();
    settle();
    EXPECT_LT(capture().countDiffering(before), viewWidth * viewHeight / 200);
}

TEST_F(GLWindowTest, ADragRotatesAndTheNextLoadResetsTheCamera) {
    openSteps();
    capture();
    ASSERT_TRUE(sameOrientation(view->camera.orientation, defaultOrientation));
    EXPECT_EQ(view->camera.zoom, 1.0f);
    lookFrom(closeUp);
    const Picture before = capture();

    leftDrag({160, 120}, {220, 150});
    EXPECT_FALSE(sameOrientation(view->camera.orientation, defaultOrientation));
    const Picture rotated = capture();
    EXPECT_GT(rotated.countDiffering(before), viewWidth * viewHeight / 40);

    // A second file, of twice the heights, after the user set the scale by hand: its own
    // automatic scale right after the load, and the default camera at its first draw.
    view->document.setHeightScale(5.0f);
    mouse(FL_MOVE, 160, 120, 0, 0);
    mouse(FL_MOUSEWHEEL, 160, 120, 0, 0, -1);
    ASSERT_LT(view->camera.zoom, closeUp);
    const auto doubled = writeGrid(folder.file("doubled.res"), gridColumns, gridRows,
                                   [](int c, int r) { return 2.0 * steps(c, r); });
    testing::internal::CaptureStdout();
    view->loadResFile(doubled.c_str());
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(view->manualScale);
    EXPECT_FLOAT_EQ(view->zScale, view->surfaceModel.autoScale);
    EXPECT_FLOAT_EQ(view->defaultZScale, view->surfaceModel.autoScale);
    view->modelBound = false;
    capture();
    EXPECT_TRUE(sameOrientation(view->camera.orientation, defaultOrientation));
    EXPECT_EQ(view->camera.zoom, 1.0f);
    EXPECT_EQ(view->camera.eye, glm::vec3(0.0f, 0.0f, 1.0f));
    lookFrom(closeUp);
    const Picture reset = capture();
    // Twice the heights at half the scale: the same picture as before the drag.
    EXPECT_LT(reset.countDiffering(before), viewWidth * viewHeight / 200);
}

TEST_F(GLWindowTest, MouseButtonsHeldSelectRotationPanOrZoom) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> presses; // button, state after the press
        int dragState;
        glm::ivec2 dragBy;
        bool rotates;
        glm::vec2 pan; // from a press in the middle of the view
        bool closer;
    };
    const std::vector<Case> cases = {
        {"left", {{FL_LEFT_MOUSE, FL_BUTTON1}}, FL_BUTTON1, {40, 20}, true, {0, 0}, false},
        {"right",
         {{FL_RIGHT_MOUSE, FL_BUTTON3}},
         FL_BUTTON3,
         {30, 20},
         false,
         {0.03f, -0.02f},
         false},
        // The right press stops the rotation the left one began; dragging up zooms closer.
        {"both",
         {{FL_LEFT_MOUSE, FL_BUTTON1}, {FL_RIGHT_MOUSE, FL_BUTTON1 | FL_BUTTON3}},
         FL_BUTTON1 | FL_BUTTON3,
         {0, -20},
         false,
         {0, 0},
         true},
        {"middle", {{FL_MIDDLE_MOUSE, FL_BUTTON2}}, FL_BUTTON2, {40, 20}, false, {0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openSteps();
        capture();
        const glm::ivec2 from{viewWidth / 2, viewHeight / 2};
        // A zoom heads towards the point under the mouse; from the middle it moves no pan.
        mouse(FL_MOVE, from.x, from.y, 0, 0);
        const zelvar::CameraState start = view->camera;
        for (const auto& [button, state] : c.presses) {
            EXPECT_EQ(mouse(FL_PUSH, from.x, from.y, button, state), 1);
        }
        const int lastButton = c.presses.back().first;
        mouse(FL_DRAG, from.x + c.dragBy.x, from.y + c.dragBy.y, lastButton, c.dragState);
        mouse(FL_RELEASE, from.x + c.dragBy.x, from.y + c.dragBy.y, lastButton, 0);
        capture();
        const zelvar::CameraState& now = view->camera;
        EXPECT_EQ(!sameOrientation(now.orientation, start.orientation), c.rotates);
        EXPECT_NEAR(now.panX - start.panX, c.pan.x, 1e-5f);
        EXPECT_NEAR(now.panY - start.panY, c.pan.y, 1e-5f);
        EXPECT_EQ(now.zoom < start.zoom, c.closer);
        EXPECT_FALSE(now.rotating);
    }
}

TEST_F(GLWindowTest, ZoomStaysWithinItsBounds) {
    // Nothing black but a view from beneath: no key, labels or axes.
    view->showKey = false;
    view->showAxes = false;
    openSteps();
    capture();
    mouse(FL_MOVE, 160, 120, 0, 0);
    // Far more wheel steps towards the surface than it takes to reach it: the eye stops short
    // of it instead of passing through and looking from beneath.
    for (int i = 0; i < 200; ++i) {
        mouse(FL_MOUSEWHEEL, 160, 120, 0, 0, -1, false);
    }
    settle();
    EXPECT_GE(view->camera.zoom, zelvar::minZoom);
    EXPECT_EQ(view->camera.eye.z, view->camera.zoom);
    const Picture close = capture();
    EXPECT_GT(close.countUnlike(sky), 0);
    EXPECT_EQ(close.countUnlike(glm::vec3{0.0f}, 0.0f), static_cast<long>(close.pixels.size()));

    // The same holds for a drag up with both buttons held.
    mouse(FL_PUSH, 160, 230, FL_RIGHT_MOUSE, FL_BUTTON1 | FL_BUTTON3);
    for (int y = 229; y > 10; y -= 3) {
        mouse(FL_DRAG, 160, y, FL_RIGHT_MOUSE, FL_BUTTON1 | FL_BUTTON3, 0, false);
    }
    mouse(FL_RELEASE, 160, 10, FL_RIGHT_MOUSE, 0);
    EXPECT_GE(view->camera.zoom, zelvar::minZoom);

    for (int i = 0; i < 300; ++i) {
        mouse(FL_MOUSEWHEEL, 160, 120, 0, 0, 1, false);
    }
    EXPECT_LE(view->camera.zoom, zelvar::maxZoom);
    EXPECT_TRUE(std::isfinite(view->camera.zoomStep));

    // Each wheel event writes the distance before its step.
    size_t lines = 0;
    for (size_t at = printed.find("SCALE: "); at != std::string::npos;
         at = printed.find("SCALE: ", at + 1)) {
        ++lines;
    }
    EXPECT_EQ(lines, 500u);
}

TEST_F(GLWindowTest, MouseEventsBeforeTheFirstDrawLeaveTheCameraUsable) {
    // Nothing has been drawn: the matrices the events read are those the view starts with.
    mouse(FL_MOVE, 50, 40, 0, 0);
    mouse(FL_PUSH, 60, 50, FL_LEFT_MOUSE, FL_BUTTON1);
    mouse(FL_DRAG, 90, 70, FL_LEFT_MOUSE, FL_BUTTON1);
    mouse(FL_RELEASE, 90, 70, FL_LEFT_MOUSE, 0);
    mouse(FL_PUSH, 60, 50, FL_RIGHT_MOUSE, FL_BUTTON3);
    mouse(FL_DRAG, 90, 70, FL_RIGHT_MOUSE, FL_BUTTON3);
    mouse(FL_RELEASE, 90, 70, FL_RIGHT_MOUSE, 0);
    mouse(FL_MOUSEWHEEL, 50, 40, 0, 0, -1);

    const zelvar::CameraState& c = view->camera;
    for (float v : {c.panX, c.panY, c.zoom, c.zoomStep, c.dragPoint.x, c.dragPoint.y,
                    c.mouseWorld.x, c.mouseWorld.y, c.mouseWorld.z, c.mouseDir.x, c.mouseDir.y,
                    c.mouseDir.z, c.orientation.w, c.orientation.x}) {
        EXPECT_TRUE(std::isfinite(v));
    }
    // The surface loaded afterwards is drawn (the pan of the right drag moves it aside).
    openSteps();
    capture();
    lookFrom(closeUp);
    EXPECT_GT(capture().countUnlike(sky), 200);
}

TEST_F(GLWindowTest, EachFrameIsReportedOnceOtherClientsSeeIt) {
    // Another client of the X server, as a screenshot tool is.
    Display* other = XOpenDisplay(DisplayString(fl_display));
    ASSERT_NE(other, nullptr);
    // The view is black before the load; the frame after it shows the sky around the mesh.
    testing::internal::CaptureStdout();
    view->loadResFile(writeGrid(folder.file("steps.res"), gridColumns, gridRows, steps).c_str());
    view->modelBound = false;
    view->flush();
    const std::string printed = testing::internal::GetCapturedStdout();
    XImage* image = XGetImage(other, fl_xid(view.get()), 1, 1, 1, 1, AllPlanes, ZPixmap);
    XCloseDisplay(other);
    ASSERT_NE(image, nullptr);
    const unsigned long pixel = XGetPixel(image, 0, 0);
    EXPECT_GT(pixel & image->blue_mask, 0u) << std::hex << pixel;
    EXPECT_GT(pixel & image->red_mask, 0u) << std::hex << pixel;
    XDestroyImage(image);

    const size_t drawn = printed.find("Drawing Time: ");
    const size_t shown = printed.find("Frame shown\n");
    ASSERT_NE(drawn, std::string::npos) << printed;
    EXPECT_GT(shown, drawn) << printed;
    EXPECT_EQ(printed.find("Frame shown", shown + 1), std::string::npos) << printed;
}

// The mesh shares one vertex per grid point between its cells; drawn through its indices it must
// give the picture the six vertices per cell of earlier versions gave, pixel for pixel, in every
// way the surface is coloured, clamped and lit, with holes, and drawn from a subsample.
TEST_F(GLWindowTest, IndexedMeshDrawsTheSixVertexPicturePixelForPixel) {
    const std::string image = (folder.path() / "captured_white.bmp").string();
    testsupport::BmpImage bmp;
    bmp.width = gridColumns;
    bmp.height = gridRows;
    for (int i = 0; i < gridColumns * gridRows; ++i) {
        bmp.pixels.insert(bmp.pixels.end(),
                          {static_cast<uint8_t>(i * 7), static_cast<uint8_t>(i * 13),
                           static_cast<uint8_t>(i * 29)});
    }
    testsupport::writeBmpFile(image, bmp);
    const HeightOf wavy = [](int c, int r) { return 0.02 * std::sin(0.4 * c) * std::cos(0.3 * r); };
    const HeightOf holes = [&](int c, int r) {
        return (c * 7 + r * 3) % 11 == 0 ? std::nan("") : wavy(c, r);
    };
    struct Case {
        const char* name;
        const HeightOf* heights;
        std::function<void(GLWindow&)> set; // as the shell's controls do
    };
    const Case cases[] = {
        {"heat map", &wavy, [](GLWindow&) {}},
        {"camera image", &wavy, [&](GLWindow& v) { v.document.colourByImage(image, false); }},
        {"crop", &wavy,
         [](GLWindow& v) {
             v.document.setCrop({true, -0.01f, 0.005f});
         }},
        {"detailed", &wavy, [](GLWindow& v) { v.setDetailedRendering(true); }},
        {"holes, detailed", &holes, [](GLWindow& v) { v.setDetailedRendering(true); }},
        {"colour range", &wavy,
         [](GLWindow& v) {
             v.document.setColourRange({true, -0.05f, 0.0f});
         }},
        // Small spans as a wide grid meets them: many blocks of 16-bit indices, then 32-bit ones.
        {"blocks of two cell rows, detailed", &holes,
         [](GLWindow& v) {
             v.indexSpan = 3 * gridColumns;
             v.setDetailedRendering(true);
         }},
        {"32-bit indices", &wavy, [](GLWindow& v) { v.indexSpan = gridColumns; }},
        {"subsample, detailed", &wavy,
         [](GLWindow& v) {
             // The full mesh's 1131 cells are more than may be drawn: the load takes a step.
             v.drawableCells = 1000;
             v.pointBudget = 300;
             v.setDetailedRendering(true);
             viewtest::openInView(v, v.filePath);
         }},
    };
    const int64_t drawableCells = view->drawableCells;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->drawableCells = drawableCells;
        view->pointBudget = zelvar::drawnPointBudget;
        view->indexSpan = zelvar::shortIndexSpan;
        view->detailedRendering = false;
        view->showKey = false;
        view->showAxes = false;
        open(writeGrid(folder.file("wavy.res"), gridColumns, gridRows, *c.heights));
        c.set(*view);
        settle();
        lookFrom(closeUp);
        const Picture indexed = capture();
        EXPECT_GT(indexed.countUnlike(sky), 1000);
        zelvar::SixVertexFrame sixVertices(*view);
        sixVertices.draw();
        const Picture unindexed = viewtest::readBack(view->pixel_w(), view->pixel_h());
        EXPECT_TRUE(indexed.pixels == unindexed.pixels)
            << indexed.countDiffering(unindexed) << " pixels differ";
    }
    EXPECT_EQ(view->meshStep(), zelvar::sampleStep(gridColumns, gridRows, 300));
}

// A grid whose full mesh does not fit is drawn from every k-th row and column, its last ones
// kept: the surface spans the same ground, and the view says so beside the file name.
TEST_F(GLWindowTest, AGridWhoseFullMeshDoesNotFitIsDrawnFromASubsampleOfTheSameExtent) {
    const std::filesystem::path path = openSteps();
    lookFrom(closeUp);
    const Picture full = capture();
    const int64_t drawableCells = view->drawableCells;
    view->drawableCells = 1000; // fewer than the grid's 1131 cells
    view->pointBudget = 400;
    open(path);
    lookFrom(closeUp);
    const Picture sampled = capture();
    EXPECT_EQ(view->meshStep(), zelvar::sampleStep(gridColumns, gridRows, 400));
    EXPECT_GT(view->meshStep(), 1);
    // The thirds' colours stay, the edges land where they were: few pixels change.
    EXPECT_LT(sampled.countDiffering(full), full.width * full.height / 50);
    view->drawableCells = drawableCells;
    open(path);
    capture();
    EXPECT_EQ(view->meshStep(), 1);
}

// A single-point spike on a grid of more than four million points stands in the picture: drawn
// with every point while the full mesh fits in the memory left, and, when the load finds no room
// for it and says at which step it draws, carried by the kept point of the spike's block.
TEST_F(GLWindowTest, ASpikeStandsInTheFullMeshAndInTheMeshThatDidNotFit) {
    constexpr int columns = 2100;
    constexpr int rows = 2000;
    constexpr int64_t budget = 20'000;
    // On no kept row or column at the step of the small mesh.
    constexpr int spikeColumn = 1051;
    constexpr int spikeRow = 1001;
    const int64_t budgetStep = zelvar::sampleStep(columns, rows, budget);
    ASSERT_TRUE(spikeColumn % budgetStep != 0 && spikeRow % budgetStep != 0);
    const auto path = writeGrid(folder.file("spike.res"), columns, rows, [](int x, int y) {
        return x == spikeColumn && y == spikeRow ? 1.0 : 0.0;
    });
    struct Case {
        const char* what;
        int64_t headroom; // address space the load may still map; 0: no limit
        int64_t step;
    };
    // The full mesh needs about 265 MB with the driver's work memory, the grid 34 MB; the
    // workers the load starts need room for their stacks.
    const Case cases[] = {
        {"fits", 0, 1},
        {"does not fit", int64_t{160} << 20, budgetStep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new view: the buffers of the last case would count as room for this one's.
        makeView();
        view->pointBudget = budget;
        testing::internal::CaptureStdout();
        {
            std::optional<testsupport::AddressSpaceLimit> limit;
            if (c.headroom > 0) {
                limit.emplace(c.headroom);
            }
            view->loadResFile(path.c_str());
        }
        const std::string printed = testing::internal::GetCapturedStdout();
        // The load tells the step of a mesh that did not fit, and nothing of a full one.
        const std::string line = "Mesh drawn at 1:" + std::to_string(c.step) + "\n";
        EXPECT_EQ(printed.find(line) != std::string::npos, c.step > 1) << printed;
        EXPECT_EQ(printed.find("Mesh drawn at") != std::string::npos, c.step > 1) << printed;
        // Seen obliquely from close by, about five pixels to a grid step, the spike standing
        // about eighty pixels high in the middle of the view.
        constexpr float spikeHeight = 0.016f;
        view->document.setHeightScale(spikeHeight / static_cast<float>(zelvar::heightUnit));
        const glm::vec4 middle =
            glm::mat4_cast(defaultOrientation) *
            glm::vec4(static_cast<float>(spikeColumn - columns / 2) / 1000.0f,
                      static_cast<float>(spikeRow - rows / 2) / 1000.0f, spikeHeight / 2.0f, 1.0f);
        view->resetView = false;
        view->camera.orientation = defaultOrientation;
        view->camera.panX = -middle.x;
        view->camera.panY = -middle.y;
        lookFrom(closeUp / 2.0f);
        view->showKey = false;
        view->showAxes = false;
        view->modelBound = false;
        const Picture picture = capture();
        EXPECT_EQ(view->meshStep(), c.step);
        // The flat grid is lilac, the bottom of the heat map, and the sky light blue; only the
        // spike's upper half, shading towards the red of its top, is redder than blue.
        long spikePixels = 0;
        for (const glm::vec3& p : picture.pixels) {
            spikePixels += p.r > p.b + 0.2f ? 1 : 0;
        }
        EXPECT_GE(spikePixels, 20);
    }
}

// While the surface is turned and full frames are slow, the moving frames draw a coarser mesh;
// once the motion stops the full mesh comes back without any further event.
TEST_F(GLWindowTest, MovingFramesDrawACoarserMeshUntilTheMotionEnds) {
    openSteps();
    view->movingFrameThresholdMs = -1; // every full frame counts as slow
    // An idle long enough that the motion cannot end while the moving frame is looked at.
    view->motionIdleSeconds = 600.0;
    const glm::ivec2 centre{viewWidth / 2, viewHeight / 2};
    mouse(FL_PUSH, centre.x, centre.y, FL_LEFT_MOUSE, FL_BUTTON1);
    mouse(FL_DRAG, centre.x + 20, centre.y + 5, FL_LEFT_MOUSE, FL_BUTTON1);
    EXPECT_GE(view->drawnStep(), 2 * view->meshStep());
    // The last drag event starts the usual short idle.
    view->motionIdleSeconds = 0.15;
    mouse(FL_DRAG, centre.x + 25, centre.y + 5, FL_LEFT_MOUSE, FL_BUTTON1);
    mouse(FL_RELEASE, centre.x + 25, centre.y + 5, FL_LEFT_MOUSE, 0);
    // The signal: the frame that follows the end of the motion draws the full mesh.
    const testsupport::HangGuard guard(60);
    while (view->drawnStep() != view->meshStep()) {
        Fl::wait();
        settle();
    }
    EXPECT_FALSE(GLWindow::anyMoving());
    // A frame that is not slow starts no motion.
    view->movingFrameThresholdMs = 1000000;
    mouse(FL_PUSH, centre.x, centre.y, FL_LEFT_MOUSE, FL_BUTTON1);
    mouse(FL_DRAG, centre.x - 20, centre.y, FL_LEFT_MOUSE, FL_BUTTON1);
    mouse(FL_RELEASE, centre.x - 20, centre.y, FL_LEFT_MOUSE, 0);
    EXPECT_EQ(view->drawnStep(), view->meshStep());
}

// A large result just opened, shown by its coarse mesh, has drawn no full frame yet: a drag draws
// moving frames all the same, as its full frame would be slow at the rate measured so far.
TEST_F(GLWindowTest, TheFirstDragOfALargeResultDrawsMovingFrames) {
    view->movingFrameThresholdMs = 100;
    view->motionIdleSeconds = 600.0; // the motion does not end while the frame is looked at
    view->loadResFile(writeGrid(folder.file("large.res"), 1000, 1000, steps).c_str());
    view->modelBound = false;
    flushFrame();
    ASSERT_GE(view->drawnStep(), 2 * view->meshStep()) << "the coarse frame is shown first";
    // Before the loop builds the full mesh and draws its frame.
    const glm::ivec2 centre{viewWidth / 2, viewHeight / 2};
    mouse(FL_PUSH, centre.x, centre.y, FL_LEFT_MOUSE, FL_BUTTON1, 0, false);
    mouse(FL_DRAG, centre.x + 20, centre.y + 5, FL_LEFT_MOUSE, FL_BUTTON1, 0, false);
    EXPECT_TRUE(GLWindow::anyMoving());
    const std::string drawn = flushFrame();
    EXPECT_GE(view->drawnStep(), 2 * view->meshStep());
    EXPECT_EQ(countOf(drawn, "Moving frame at 1:" + std::to_string(view->drawnStep()) + "\n"), 1U)
        << drawn;
    view->motionIdleSeconds = 0.15;
    mouse(FL_RELEASE, centre.x + 20, centre.y + 5, FL_LEFT_MOUSE, 0);
}

TEST_F(GLWindowTest, AFrameWithoutAResultIsNotReportedShown) {
    // Whoever waits for the line waits for a result on the screen, not for the empty view.
    testing::internal::CaptureStdout();
    view->redraw();
    view->flush();
    settle();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.find("Frame shown"), std::string::npos) << printed;
}

TEST_F(GLWindowTest, KeysAreReportedOnStandardOutput) {
    struct Key {
        int key;
        const char* printed;
    };
    for (const Key& k : {Key{FL_Up, "Key Down\nUP KEY PRESSED\n"},
                         Key{FL_Down, "Key Down\nDOWN KEY PRESSED\n"}, Key{'a', "Key Down\n"}}) {
        Fl::e_keysym = k.key;
        testing::internal::CaptureStdout();
        view->handle(FL_KEYDOWN);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), k.printed);
    }
}

// A full frame drawn in slices of cell rows, in every way the surface is drawn, shows the picture
// of the same frame drawn in one call, pixel for pixel, and reports itself once.
TEST_F(GLWindowTest, AFrameDrawnInSlicesIsTheOneCallPicturePixelForPixel) {
    openSteps();
    lookFrom(closeUp);
    struct Mode {
        const char* name;
        std::function<void(GLWindow&)> set;
    };
    const Mode modes[] = {
        {"filled", [](GLWindow&) {}},
        {"points", [](GLWindow& v) { v.setFillMode(false); }},
        {"detailed", [](GLWindow& v) { v.setDetailedRendering(true); }},
    };
    for (const Mode& mode : modes) {
        mode.set(*view);
        settle();
        const Picture whole = oneCallPicture();
        sliceEveryRow();
        std::string printed = flushFrame();
        ASSERT_TRUE(view->slicesUnderWay()) << mode.name;
        printed += finishSlices();
        EXPECT_EQ(countOf(printed, "Frame drawn in " + std::to_string(gridRows - 1) + " slices\n"),
                  1U)
            << mode.name << printed;
        EXPECT_EQ(countOf(printed, "Drawing Time: "), 1U) << mode.name << printed;
        EXPECT_EQ(countOf(printed, "Frame shown\n"), 1U) << mode.name << printed;
        const Picture sliced = shownPicture();
        EXPECT_GT(sliced.countUnlike(sky), 200) << mode.name;
        EXPECT_TRUE(sliced.pixels == whole.pixels)
            << mode.name << ": " << sliced.countDiffering(whole) << " pixels differ";
        view->frameSliceMs = 100.0;
    }
}

// Between two slices the event loop turns: what falls due meanwhile is handled before the frame
// is finished.
TEST_F(GLWindowTest, TheEventLoopTurnsBetweenSlices) {
    openSteps();
    sliceEveryRow();
    flushFrame();
    ASSERT_TRUE(view->slicesUnderWay());
    struct Answer {
        GLWindow* view;
        bool handled = false;
        bool duringSlices = false;
    } answer{view.get()};
    Fl::add_timeout(
        0.0,
        [](void* data) {
            auto* a = static_cast<Answer*>(data);
            a->handled = true;
            a->duringSlices = a->view->slicesUnderWay();
        },
        &answer);
    finishSlices();
    EXPECT_TRUE(answer.handled);
    EXPECT_TRUE(answer.duringSlices);
}

// A drag while a frame is drawn in slices abandons them; the frame of the new camera is whole, and
// the abandoned one is never shown.
TEST_F(GLWindowTest, ADragDuringTheSlicesAbandonsThem) {
    openSteps();
    lookFrom(closeUp);
    sliceEveryRow();
    std::string shown = flushFrame();
    ASSERT_TRUE(view->slicesUnderWay());
    Fl::check(); // a slice or two
    ASSERT_TRUE(view->slicesUnderWay());
    const glm::ivec2 centre{viewWidth / 2, viewHeight / 2};
    mouse(FL_PUSH, centre.x, centre.y, FL_LEFT_MOUSE, FL_BUTTON1, 0, false);
    mouse(FL_DRAG, centre.x + 30, centre.y + 10, FL_LEFT_MOUSE, FL_BUTTON1, 0, false);
    // The loop's flush after the drag abandons the slices and starts the frame of the new camera.
    testing::internal::CaptureStdout();
    Fl::flush();
    shown += testing::internal::GetCapturedStdout();
    ASSERT_TRUE(view->slicesUnderWay());
    mouse(FL_RELEASE, centre.x + 30, centre.y + 10, FL_LEFT_MOUSE, 0, 0, false);
    shown += finishSlices();
    EXPECT_EQ(countOf(shown, "Frame drawn in " + std::to_string(gridRows - 1) + " slices\n"), 1U)
        << shown;
    EXPECT_EQ(countOf(shown, "Frame shown\n"), 1U) << shown;
    EXPECT_FALSE(sameOrientation(view->camera.orientation, defaultOrientation));
    const Picture sliced = shownPicture();
    EXPECT_TRUE(sliced.pixels == oneCallPicture().pixels);
}

// The first frame of a result drawn in slices shows a coarse mesh at once, built before the full
// one, and the full mesh once the slices are done; a small grid, fast to draw, is drawn in one
// call.
TEST_F(GLWindowTest, ASlicedResultShowsItsCoarseMeshFirstAndASmallOneIsDrawnInOneCall) {
    sliceEveryRow();
    testing::internal::CaptureStdout();
    view->loadResFile(writeGrid(folder.file("steps.res"), gridColumns, gridRows, steps).c_str());
    view->modelBound = false;
    std::string shown = testing::internal::GetCapturedStdout() + flushFrame();
    ASSERT_TRUE(view->slicesUnderWay());
    EXPECT_GE(view->drawnStep(), 2 * view->meshStep());
    EXPECT_EQ(countOf(shown, "Coarse frame at 1:" + std::to_string(view->drawnStep()) + "\n"), 1U)
        << shown;
    EXPECT_EQ(countOf(shown, "Binding Model Data...\n"), 1U) << "only the coarse mesh is built";
    EXPECT_EQ(countOf(shown, "Frame shown\n"), 1U) << shown;
    EXPECT_GT(shownPicture().countUnlike(sky), 0);
    shown = finishSlices();
    EXPECT_EQ(view->drawnStep(), view->meshStep());
    EXPECT_EQ(countOf(shown, "Binding Model Data...\n"), 1U) << "the full mesh is built after it";
    EXPECT_EQ(countOf(shown, "Frame drawn in " + std::to_string(gridRows - 1) + " slices\n"), 1U)
        << shown;
    EXPECT_EQ(countOf(shown, "Frame shown\n"), 1U) << shown;

    // The rate the one-row slices measured carries a turn of the loop per row, which on a busy
    // machine makes even this grid's frame look slower than 100 ms: a slice time well above any
    // such estimate shows the rule, a frame expected under it drawn at once.
    view->frameSliceMs = 10'000.0;
    view->sliceTargetMs = 30.0;
    shown = flushFrame();
    EXPECT_FALSE(view->slicesUnderWay());
    EXPECT_EQ(countOf(shown, "Drawing Time: "), 1U) << shown;
    EXPECT_EQ(countOf(shown, "Frame shown\n"), 1U) << shown;
    EXPECT_EQ(shown.find("Frame drawn in"), std::string::npos) << shown;
}

// Uncovering the view while a frame is drawn in slices changes nothing in that frame: the slices
// go on, and the frame is drawn once.
TEST_F(GLWindowTest, UncoveringTheViewKeepsTheSlicesUnderWay) {
    openSteps();
    sliceEveryRow();
    std::string shown = flushFrame();
    ASSERT_TRUE(view->slicesUnderWay());
    testing::internal::CaptureStdout();
    Fl::check(); // a slice
    shown += testing::internal::GetCapturedStdout();
    ASSERT_TRUE(view->slicesUnderWay());
    // What the toolkit does with an Expose event from the X server; the loop then draws the next
    // slice and flushes the view, in either order.
    view->damage(FL_DAMAGE_EXPOSE, 0, 0, viewWidth, viewHeight);
    shown += finishSlices();
    EXPECT_EQ(countOf(shown, "Drawing Triangles...\n"), 1U) << "the frame started again";
    EXPECT_EQ(countOf(shown, "Frame drawn in " + std::to_string(gridRows - 1) + " slices\n"), 1U)
        << shown;
    EXPECT_TRUE(shownPicture().pixels == oneCallPicture().pixels);
}

// The toolkit's capture of the view (fl_read_image over it) asks the view for a frame and reads
// its back buffer at once: during slices it gets the whole picture, drawn in one call, and that
// frame is the one shown.
TEST_F(GLWindowTest, ACaptureDuringTheSlicesGetsTheWholePicture) {
    openSteps();
    lookFrom(closeUp);
    settle();
    const Picture whole = oneCallPicture();
    const std::vector<unsigned char> wholeBytes = capturedBytes();
    sliceEveryRow();
    flushFrame();
    Fl::check(); // a slice
    ASSERT_TRUE(view->slicesUnderWay());
    testing::internal::CaptureStdout();
    const std::vector<unsigned char> captured = capturedBytes();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(view->slicesUnderWay());
    EXPECT_EQ(countOf(printed, "Frame shown\n"), 1U) << printed;
    EXPECT_EQ(printed.find("Frame drawn in"), std::string::npos) << printed;
    EXPECT_TRUE(captured == wholeBytes);
    EXPECT_TRUE(shownPicture().pixels == whole.pixels);
}

// A large grid answers other clients while its full frame is drawn: a client message sent during
// the slices is handled before the next slice, and the frame goes on without starting again.
TEST_F(GLWindowTest, ALargeGridAnswersOtherClientsBetweenItsSlices) {
    constexpr int side = 1000;
    open(writeGrid(folder.file("large.res"), side, side,
                   [](int column, int row) { return 1e-4 * (column + row); }));
    ASSERT_EQ(view->meshStep(), 1);
    view->frameSliceMs = 0.0;
    view->sliceTargetMs = 1.0; // many short slices
    std::string shown = flushFrame();
    ASSERT_TRUE(view->slicesUnderWay());

    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    struct Answers {
        Atom type;
        GLWindow* view;
        int handled = 0;
        int duringSlices = 0;
    } answers{XInternAtom(other, "VIEW_TEST_PING", False), view.get()};
    const auto note = [](void* event, void* data) {
        const auto& x = *static_cast<const XEvent*>(event);
        auto& a = *static_cast<Answers*>(data);
        if (x.type != ClientMessage || x.xclient.message_type != a.type) {
            return 0;
        }
        ++a.handled;
        a.duringSlices += a.view->slicesUnderWay() ? 1 : 0;
        return 1;
    };
    Fl::add_system_handler(note, &answers);
    for (int sent = 1; sent <= 5; ++sent) {
        XEvent ping{};
        ping.xclient.type = ClientMessage;
        ping.xclient.window = fl_xid(view.get());
        ping.xclient.message_type = answers.type;
        ping.xclient.format = 32;
        XSendEvent(other, fl_xid(view.get()), False, NoEventMask, &ping);
        // The server has passed the message on once it answers this client.
        XSync(other, False);
        testing::internal::CaptureStdout();
        Fl::check(); // at most one slice, then the events that came
        shown += testing::internal::GetCapturedStdout();
        EXPECT_EQ(answers.handled, sent);
        EXPECT_EQ(answers.duringSlices, sent);
    }
    Fl::remove_system_handler(note);
    XCloseDisplay(other);
    shown += finishSlices();
    EXPECT_EQ(countOf(shown, "Drawing Triangles...\n"), 1U) << "the frame started again";
    EXPECT_EQ(countOf(shown, "Frame shown\n"), 1U) << shown;
}

} // namespace
