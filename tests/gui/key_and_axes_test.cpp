// The colour key, its labels, the file name and the axes of the real 3D view (Xvfb, Mesa), read
// from its pixels at the view's full size, where the text space maps one unit to one pixel. The
// "Axis Key" item of the menu switches the axes.
// gtest first: the X11 headers, which some toolkit headers pull in, define None and Status.
#include <gtest/gtest.h>

#include "app/shell/main_menu.h"
#include "app/shell_state/main_ui.h"
#include "tests/gui/refused_allocations.h"
#include "tests/gui/settle.h"
#include "tests/gui/view_picture.h"
#include "tests/support/res_writer.h"
#include "tests/support/temp_folder.h"
#include "view/gl_view/gl_window.h"
#include "view/overlay/overlay_layout.h"

#include <FL/Fl_Menu_Bar.H>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using viewtest::Picture;

constexpr int viewWidth = 1130;
constexpr int viewHeight = 775;
constexpr int gridColumns = 40;
constexpr int gridRows = 30;

struct Rect {
    int left, bottom, right, top; // pixels, rows bottom-up; right and top excluded
};

// Black text and boxes, and their dark anti-aliased cores; the sky and the heat-map colours
// all have a bright channel.
long darkPixels(const Picture& picture, Rect r) {
    long dark = 0;
    for (int y = std::max(r.bottom, 0); y < std::min(r.top, picture.height); ++y) {
        for (int x = std::max(r.left, 0); x < std::min(r.right, picture.width); ++x) {
            const glm::vec3 p = picture.at(x, y);
            dark += std::max({p.r, p.g, p.b}) < 0.1f ? 1 : 0;
        }
    }
    return dark;
}

// The rows of the six key labels (from the baseline to above the capitals) and the corner of
// the file name, as laid out for the text space.
std::vector<Rect> keyLabelRects() {
    std::vector<Rect> rects;
    for (const zelvar::PlacedText& label : zelvar::keyLabels(0.0f, 1.0f)) {
        const auto x = static_cast<int>(label.origin.x);
        const auto y = static_cast<int>(label.origin.y);
        rects.push_back({x, y - 5, viewWidth, y + 20});
    }
    return rects;
}
const Rect fileNameCorner{10, 740, 400, viewHeight};
// Everything left of the key and below the file name.
const Rect sceneArea{0, 0, 960, 730};

class KeyAndAxesTest : public testing::Test {
  protected:
    void SetUp() override {
        view = std::make_unique<GLWindow>(0, 0, viewWidth, viewHeight, "key test");
        view->setBaseDirectory(ZELVAR_RESOURCE_ROOT);
        view->show();
        shelltest::settle();
        ASSERT_TRUE(view->shown());
    }
    void TearDown() override {
        view.reset();
        shelltest::settle();
    }

    // Low, middle and high thirds from left to right: heights 0 to 1.
    void openSteps() {
        viewtest::openInView(*view, viewtest::writeGrid(folder.file("steps.res"), gridColumns,
                                                        gridRows, [](int column, int) {
                                                            return column * 3 / gridColumns * 0.5;
                                                        }));
    }

    glm::ivec2 pixelOf(const glm::mat4& mvp, glm::vec3 p) const {
        const glm::vec4 clip = mvp * glm::vec4(p, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return {static_cast<int>((ndc.x + 1.0f) / 2.0f * static_cast<float>(viewWidth)),
                static_cast<int>((ndc.y + 1.0f) / 2.0f * static_cast<float>(viewHeight))};
    }

    // Where each axis label's glyphs landed in the last frame.
    std::vector<Rect> axisLabelRects() const {
        std::vector<Rect> rects;
        for (const zelvar::PixelBox& box : view->placedAxisLabels) {
            rects.push_back({static_cast<int>(box.min.x), static_cast<int>(box.min.y),
                             static_cast<int>(box.max.x) + 1, static_cast<int>(box.max.y) + 1});
        }
        return rects;
    }

    // Middles of the y and x boxes, which lie along the grid's left and lower edges.
    std::vector<glm::ivec2> axisBoxMiddles() const {
        std::vector<glm::ivec2> middles;
        for (const zelvar::AxisBox& box :
             zelvar::axisBoxes(gridColumns, gridRows, view->zMin, view->zMax)) {
            if (!box.heightScaled) {
                middles.push_back(pixelOf(view->camera.axisMVP, box.centre));
            }
        }
        return middles;
    }

    testsupport::TempFolder folder;
    std::unique_ptr<GLWindow> view;
};

TEST_F(KeyAndAxesTest, KeyShadesFromRedAtTheTopToVioletAtTheBottom) {
    openSteps();
    const Picture picture = viewtest::drawAndRead(*view);
    // Each stop at its own height on the key, a pixel inside the key's top and bottom ends.
    const int x = static_cast<int>((zelvar::colourKey.position.x + 1.0f) / 2.0f * viewWidth);
    const float top = zelvar::colourKey.height / 2.0f;
    const float step = zelvar::colourKey.height / (zelvar::keyStopCount - 1);
    for (int i = 0; i < zelvar::keyStopCount; ++i) {
        const float clipY = top - step * static_cast<float>(i);
        int y = static_cast<int>((clipY + 1.0f) / 2.0f * viewHeight);
        y += i == 0 ? -2 : i == zelvar::keyStopCount - 1 ? 2 : 0;
        const glm::vec3 drawn = picture.at(x, y);
        EXPECT_TRUE(viewtest::closeTo(drawn, zelvar::keyStops[static_cast<size_t>(i)], 0.06f))
            << "stop " << i << ": " << drawn.r << ' ' << drawn.g << ' ' << drawn.b;
    }
    EXPECT_TRUE(viewtest::closeTo(zelvar::keyStops.front(), {1.0f, 0.0f, 0.0f}, 0.0f));
    EXPECT_TRUE(viewtest::closeTo(zelvar::keyStops.back(), {0.6f, 0.4f, 1.0f}, 0.0f));
}

TEST_F(KeyAndAxesTest, LabelsAndFileNameShowBesideTheKeyOnlyWhileItIsShown) {
    openSteps();
    for (const bool shown : {true, false, true}) {
        SCOPED_TRACE(shown ? "key shown" : "key hidden");
        view->setShowKey(shown);
        const Picture picture = viewtest::drawAndRead(*view);
        for (const Rect& row : keyLabelRects()) {
            SCOPED_TRACE(row.bottom);
            EXPECT_EQ(darkPixels(picture, row) > 40, shown);
            // Nothing between the rows.
            EXPECT_EQ(darkPixels(picture, {row.left, row.top + 10, row.right, row.top + 70}), 0);
        }
        EXPECT_EQ(darkPixels(picture, fileNameCorner) > 40, shown);
        // The key itself goes with its labels.
        EXPECT_EQ(viewtest::closeTo(picture.at(988, 650), {1.0f, 0.0f, 0.0f}, 0.1f), shown);
    }
}

TEST_F(KeyAndAxesTest, TheKeyIsBuiltWhileShownAndItsLabelsFollowTheRangeWithoutARebuild) {
    // Draws a frame and reads it with what the draw wrote.
    std::string log;
    const auto draw = [&] {
        view->make_current();
        testing::internal::CaptureStdout();
        view->draw();
        log = testing::internal::GetCapturedStdout();
        return viewtest::readBack(viewWidth, viewHeight);
    };
    const auto builds = [&] { return log.find("BOUNDARIES: 6\n") != std::string::npos; };
    const auto labelPixelsDiffer = [](const Picture& a, const Picture& b) {
        long differing = 0;
        for (const Rect& row : keyLabelRects()) {
            for (int y = row.bottom; y < row.top; ++y) {
                for (int x = row.left; x < row.right; ++x) {
                    differing += viewtest::closeTo(a.at(x, y), b.at(x, y), 0.1f) ? 0 : 1;
                }
            }
        }
        return differing;
    };

    openSteps();
    view->setShowKey(false);
    // A load marks the key; hidden, it is neither built nor drawn, and stays marked.
    openSteps();
    ASSERT_TRUE(view->keyDirty);
    draw();
    EXPECT_FALSE(builds());
    EXPECT_TRUE(view->keyDirty);
    view->setShowKey(true);
    const Picture ownRange = draw();
    EXPECT_TRUE(builds());
    EXPECT_FALSE(view->keyDirty);
    draw();
    EXPECT_FALSE(builds());

    // The user's colour range relabels the key at the next draw; the key itself stays.
    view->document.setColourRange({true, 0.0f, 10.0f});
    const Picture userRange = draw();
    EXPECT_FALSE(builds());
    EXPECT_GT(labelPixelsDiffer(ownRange, userRange), 40);
    view->document.setColourRange({false, 0.0f, 10.0f});
    EXPECT_EQ(labelPixelsDiffer(ownRange, draw()), 0);
}

TEST_F(KeyAndAxesTest, AxisKeyTogglesTheBlackBoxesAndTheirLabels) {
    // The menu's item, with the menu's own callback acting on this view.
    mainUi.glWindow = view.get();
    Fl_Menu_Bar menu(0, 0, 10, 10);
    menu.add("&Options/Axis Key", 0, menu_cb, nullptr, FL_MENU_TOGGLE | FL_MENU_VALUE);
    const auto pickAxisKey = [&] {
        testing::internal::CaptureStderr();
        menu.picked(menu.find_item("&Options/Axis Key"));
        testing::internal::GetCapturedStderr();
    };
    openSteps();
    const Picture withAxes = viewtest::drawAndRead(*view);
    const std::vector<Rect> labels = axisLabelRects();
    const std::vector<glm::ivec2> boxes = axisBoxMiddles();
    const auto darkAround = [](const Picture& picture, glm::ivec2 p) {
        return darkPixels(picture, {p.x - 2, p.y - 2, p.x + 3, p.y + 3});
    };
    ASSERT_EQ(labels.size(), 7U);
    for (size_t i = 0; i < labels.size(); ++i) {
        EXPECT_GT(darkPixels(withAxes, labels[i]), 10) << "label " << i;
    }
    for (const glm::ivec2 middle : boxes) {
        EXPECT_GT(darkAround(withAxes, middle), 0) << middle.x << ' ' << middle.y;
    }

    pickAxisKey();
    const Picture without = viewtest::drawAndRead(*view);
    EXPECT_EQ(darkPixels(without, sceneArea), 0);
    EXPECT_GT(darkPixels(withAxes, sceneArea), 500);

    pickAxisKey();
    EXPECT_EQ(viewtest::drawAndRead(*view).countDiffering(withAxes), 0);
    mainUi.glWindow = nullptr;
}

// The rulers' labels stand upright in the view, clear of the colour key and large enough to
// read, whatever the grid's size and pixel size, at the view a load gives and after the reset
// control's view from above. Before, a large grid's labels were a few pixels tall and the y
// label's start lay off the view's left edge.
TEST_F(KeyAndAxesTest, AxisLabelsStayInsideTheViewOffTheKeyAndReadable) {
    struct Case {
        int columns;
        int rows;
        double pixelSize;
    };
    const Case cases[] = {{2, 2, 0.5}, {640, 480, 0.0035}, {2064, 1544, 0.01}};
    const float keyLeft = (1.0f + zelvar::colourKey.position.x - zelvar::colourKey.width / 2.0f) /
                          2.0f * static_cast<float>(viewWidth);
    for (const Case& c : cases) {
        std::vector<double> heights(static_cast<std::size_t>(c.columns) * c.rows);
        for (std::size_t k = 0; k < heights.size(); ++k) {
            heights[k] = static_cast<double>(k % 7) * 0.3 - 0.8;
        }
        testsupport::ResFileContent content =
            testsupport::doubleGridFile(c.columns, c.rows, heights);
        content.pixelSizeX = c.pixelSize;
        content.pixelSizeY = c.pixelSize;
        viewtest::openInView(*view, testsupport::writeResFile(folder.file("grid.res"), content));
        for (const bool fromAbove : {false, true}) {
            SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows) +
                         (fromAbove ? ", after reset" : ", as loaded"));
            if (fromAbove) {
                view->resetCameraToTop();
            }
            const Picture picture = viewtest::drawAndRead(*view);
            ASSERT_EQ(view->placedAxisLabels.size(), 7U);
            for (const zelvar::PixelBox& box : view->placedAxisLabels) {
                EXPECT_GE(box.min.x, 0.0f);
                EXPECT_GE(box.min.y, 0.0f);
                EXPECT_LE(box.max.y, static_cast<float>(viewHeight));
                EXPECT_LT(box.max.x, keyLeft) << "under the key";
                // A capital is at least 10 pixels tall.
                EXPECT_GE(box.max.y - box.min.y, 10.0f);
                const Rect r{static_cast<int>(box.min.x), static_cast<int>(box.min.y),
                             static_cast<int>(box.max.x) + 1, static_cast<int>(box.max.y) + 1};
                EXPECT_GT(darkPixels(picture, r), 10) << "a label drawn where it was placed";
            }
            // The key's quads themselves keep their colours: no black label pixel on them.
            const int keyRight = static_cast<int>(
                (1.0f + zelvar::colourKey.position.x + zelvar::colourKey.width / 2.0f) / 2.0f *
                static_cast<float>(viewWidth));
            EXPECT_EQ(darkPixels(picture, {static_cast<int>(keyLeft) + 1,
                                           static_cast<int>(0.15f * viewHeight), keyRight - 1,
                                           static_cast<int>(0.85f * viewHeight)}),
                      0);
        }
    }
}

// The glyphs rendered from the font while every allocation of the rendering is refused.
std::vector<zelvar::GlyphBitmap> rasteriseWithoutMemory(const std::string& fontPath,
                                                        const zelvar::GlyphMap& held) {
    const shelltest::RefusedAllocations refused;
    return zelvar::rasteriseGlyphs(fontPath, held);
}

// Without the glyphs, for want of the font or of the memory to render them, everything but the
// text is drawn, and the view goes on: the next init, once the view is shown again, loads them.
TEST_F(KeyAndAxesTest, WithoutTheGlyphsEverythingButTheTextIsDrawnUntilTheNextInit) {
    const std::string failureLine = std::string(TextRenderer::glyphFailureText) + "\n";
    struct Case {
        const char* name;
        std::string folder;
        TextRenderer::GlyphRasteriser rasterise;
        bool outOfMemory;
    };
    const std::vector<Case> cases = {
        {"no font", folder.path().string(), zelvar::rasteriseGlyphs, false},
        {"no memory", ZELVAR_RESOURCE_ROOT, rasteriseWithoutMemory, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Hidden, the view lets go of its glyphs; its next draw inits the renderer again.
        view->hide();
        shelltest::settle();
        view->setBaseDirectory(c.folder);
        view->textRenderer.rasterise = c.rasterise;
        const int64_t textures = zelvar::liveGlObjects(zelvar::GlKind::Texture);
        testing::internal::CaptureStderr();
        view->show();
        openSteps();
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(errors.find(failureLine) != std::string::npos, c.outOfMemory) << errors;
        Picture picture = viewtest::drawAndRead(*view);
        EXPECT_TRUE(view->textRenderer.glyphs.empty());
        EXPECT_EQ(zelvar::liveGlObjects(zelvar::GlKind::Texture), textures);

        // The mesh in the middle, the key's red top, the boxes; no text anywhere.
        const glm::vec3 sky{0.65f, 0.86f, 1.0f};
        EXPECT_GT(darkPixels(picture, sceneArea), 0);
        EXPECT_GT(picture.countUnlike(sky), 2000);
        EXPECT_TRUE(viewtest::closeTo(picture.at(988, 650), {1.0f, 0.0f, 0.0f}, 0.1f));
        for (const Rect& row : keyLabelRects()) {
            EXPECT_EQ(darkPixels(picture, row), 0);
        }
        EXPECT_EQ(darkPixels(picture, fileNameCorner), 0);
        for (const glm::ivec2 middle : axisBoxMiddles()) {
            EXPECT_GT(darkPixels(picture, {middle.x - 2, middle.y - 2, middle.x + 3, middle.y + 3}),
                      0);
        }

        // With the font and the memory back, shown again, the view draws its texts.
        view->hide();
        shelltest::settle();
        view->setBaseDirectory(ZELVAR_RESOURCE_ROOT);
        view->textRenderer.rasterise = zelvar::rasteriseGlyphs;
        view->show();
        shelltest::settle();
        picture = viewtest::drawAndRead(*view);
        EXPECT_EQ(view->textRenderer.glyphs.size(), 230u);
        for (const Rect& row : keyLabelRects()) {
            EXPECT_GT(darkPixels(picture, row), 10);
        }
        EXPECT_GT(darkPixels(picture, fileNameCorner), 10);
    }
}

} // namespace
