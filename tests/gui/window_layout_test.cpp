// The main window's parts at the sizes a user gives it: the tool column drawn whole from the
// first show on, its scroll bar beside its controls and never over them, and the view with its
// colour key, the details panel and the profile window inside the window at the smallest and at
// the default size, whichever size they were opened at.
// gtest first: the X11 headers, which some toolkit headers pull in, define None and Status.
#include <gtest/gtest.h>

#include "app/shell/shell_layout.h"
#include "app/shell_state/main_ui.h"
#include "tests/gui/result_fixture.h"
#include "tests/gui/shell_fixture.h"
#include "tests/support/temp_folder.h"
#include "view/gl_view/gl_window.h"
#include "view/gl_view/profiler.h"
#include "view/overlay/overlay_layout.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Scroll.H>
#include <FL/Fl_Window.H>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using shelltest::geometry;
using shelltest::press;
using shelltest::Rect;
using shelltest::settle;
using namespace shelltest::results;

Fl_Scroll& column() {
    return *dynamic_cast<Fl_Scroll*>(mainUi.controlsWindow->child(0));
}

void resizeMainWindow(int w, int h) {
    mainUi.mainWindow->resize(0, 0, w, h);
    settle();
}

std::string nameOf(const Fl_Widget* control) {
    return control->label() != nullptr ? control->label() : shelltest::imageName(control);
}

bool white(const unsigned char* pixel) {
    return pixel[0] > 200 && pixel[1] > 200 && pixel[2] > 200;
}

// The white outline of an outlined button runs round its whole box on the screen: no part of
// the button is left out of the column's drawing or covered by its scroll bar. Read from the
// main window, which shows whatever lies over the column.
bool outlineWhole(const Fl_Widget& button) {
    const int w = button.w();
    const int h = button.h();
    const std::vector<unsigned char> pixels =
        shelltest::readPixels(mainUi.mainWindow, mainUi.controlsWindow->x() + button.x(),
                              mainUi.controlsWindow->y() + button.y(), w, h);
    const auto at = [&](int x, int y) { return &pixels[static_cast<std::size_t>(y * w + x) * 3]; };
    for (int x = 0; x < w; ++x) {
        if (!white(at(x, 0)) || !white(at(x, h - 1))) {
            return false;
        }
    }
    for (int y = 0; y < h; ++y) {
        if (!white(at(0, y)) || !white(at(w - 1, y))) {
            return false;
        }
    }
    return true;
}

// The control lies inside the column, left of its scroll bar while that shows; an outlined
// button in sight is drawn whole.
void expectBesideTheScrollBarAndWhole(const Fl_Widget& control) {
    SCOPED_TRACE(nameOf(&control));
    const Fl_Scroll& scroll = column();
    const int right = control.x() + control.w();
    EXPECT_GE(control.x(), 0);
    EXPECT_LE(right, mainUi.controlsWindow->w());
    if (scroll.scrollbar.visible()) {
        EXPECT_LE(right, scroll.scrollbar.x()) << "under the scroll bar";
    }
    const bool inSight = control.y() >= 0 && control.y() + control.h() <= scroll.h();
    if (inSight && control.box() == FL_FREE_BOXTYPE) {
        EXPECT_TRUE(outlineWhole(control)) << "drawn in part";
    }
}

std::vector<Fl_Widget*> shownControls() {
    std::vector<Fl_Widget*> shown = shelltest::toolControls();
    std::erase_if(shown, [](const Fl_Widget* control) { return !control->visible(); });
    return shown;
}

// Nothing but this test may show the main window before it: it is about the first show.
TEST(WindowLayout, TheToolColumnIsDrawnWholeAtTheFirstShow) {
    testsupport::TempFolder folder;
    // As the program starts: the result named on the command line opens before the window shows.
    openFile(writeSlope(folder.file("slope.res")));
    shelltest::showAndSettle(mainUi.mainWindow);
    ASSERT_EQ(mainUi.mainWindow->w(), 1280);
    ASSERT_EQ(mainUi.mainWindow->h(), 800);
    EXPECT_FALSE(column().scrollbar.visible());
    int widestRight = 0;
    for (const Fl_Widget* control : shownControls()) {
        expectBesideTheScrollBarAndWhole(*control);
        widestRight = std::max(widestRight, control->x() + control->w());
    }
    EXPECT_EQ(widestRight, toolColumnWidth) << "the whole width when nothing needs scrolling";
}

TEST(WindowLayout, EveryToolControlIsWithinReachAndBesideTheScrollBarAtTheSmallestWindow) {
    testsupport::TempFolder folder;
    shelltest::showAndSettle(mainUi.mainWindow);
    openFile(writeSlope(folder.file("slope.res")));
    std::vector<Rect> places;
    for (const Fl_Widget* control : shownControls()) {
        places.push_back(geometry(control));
    }
    resizeMainWindow(minimumWindowWidth, minimumWindowHeight);
    Fl_Scroll& scroll = column();
    EXPECT_EQ(mainUi.controlsWindow->y() + mainUi.controlsWindow->h(), mainUi.mainWindow->h());
    ASSERT_TRUE(scroll.scrollbar.visible()) << "the column is higher than the window";
    // The scroll bar's strip at the column's right, inside the window.
    EXPECT_EQ(scroll.scrollbar.x() + scroll.scrollbar.w(), toolColumnWidth);
    EXPECT_EQ(scroll.scrollbar.y() + scroll.scrollbar.h(), mainUi.controlsWindow->h());
    for (Fl_Widget* control : shownControls()) {
        SCOPED_TRACE(nameOf(control));
        // Scrolled down until the control's bottom is in sight, as the scroll bar does.
        const int below = control->y() + control->h() - (scroll.y() + scroll.h());
        if (below > 0) {
            scroll.scroll_to(0, scroll.yposition() + below);
            settle();
        }
        EXPECT_GE(control->y(), 0);
        EXPECT_LE(control->y() + control->h(), mainUi.controlsWindow->h());
        expectBesideTheScrollBarAndWhole(*control);
    }

    // Scrolled down, then as large as the controls: the column is whole again, without a bar,
    // every control at its first place.
    resizeMainWindow(1280, 800);
    EXPECT_FALSE(scroll.scrollbar.visible());
    std::vector<Rect> placesAgain;
    for (const Fl_Widget* control : shownControls()) {
        expectBesideTheScrollBarAndWhole(*control);
        placesAgain.push_back(geometry(control));
    }
    EXPECT_EQ(placesAgain, places);
}

bool near(const unsigned char* pixel, int r, int g, int b) {
    return std::abs(pixel[0] - r) + std::abs(pixel[1] - g) + std::abs(pixel[2] - b) < 90;
}

// The colour key's red top and violet bottom on the screen, where the view draws them.
void expectKeyOnScreen() {
    const GLWindow& view = *mainUi.glWindow;
    const int x = view.x() + static_cast<int>((1.0f + zelvar::colourKey.position.x) / 2.0f *
                                              static_cast<float>(view.w()));
    const float reach = zelvar::colourKey.height / 4.0f; // from the middle, in view heights
    const int redY = view.y() + static_cast<int>((0.5f - reach) * static_cast<float>(view.h())) + 2;
    const int violetY =
        view.y() + static_cast<int>((0.5f + reach) * static_cast<float>(view.h())) - 2;
    ASSERT_LT(x, mainUi.mainWindow->w()) << "the key lies beyond the window's right edge";
    const std::vector<unsigned char> red = shelltest::readPixels(mainUi.mainWindow, x, redY, 1, 1);
    const std::vector<unsigned char> violet =
        shelltest::readPixels(mainUi.mainWindow, x, violetY, 1, 1);
    EXPECT_TRUE(near(red.data(), 255, 0, 0))
        << "top of the key at " << x << ',' << redY << ": " << int{red[0]} << ' ' << int{red[1]}
        << ' ' << int{red[2]};
    // The key's violet end, through the view's sRGB framebuffer.
    EXPECT_TRUE(near(violet.data(), 201, 168, 255))
        << "bottom of the key at " << x << ',' << violetY << ": " << int{violet[0]} << ' '
        << int{violet[1]} << ' ' << int{violet[2]};
}

// The view beside the tool column, above the profile window while that is open and left of the
// details panel while that is shown; each as the layout gives it, all inside the window.
void expectLaidOutInside(bool details, bool profile) {
    const Fl_Window& main = *mainUi.mainWindow;
    const GLWindow& view = *mainUi.glWindow;
    const Fl_Window& panel = *mainUi.detailsPanel.window;
    const int viewWidth = main.w() - toolColumnWidth - (details ? detailsPanelWidth : 0);
    EXPECT_EQ(geometry(&view),
              (Rect{toolColumnWidth, menuBarHeight, viewWidth, viewHeightIn(main.h(), profile)}));
    EXPECT_EQ(geometry(mainUi.controlsWindow).h, main.h() - menuBarHeight);
    if (details) {
        EXPECT_EQ(geometry(&panel), (Rect{toolColumnWidth + viewWidth, menuBarHeight,
                                          detailsPanelWidth, main.h() - menuBarHeight}));
    }
    if (profile) {
        EXPECT_EQ(geometry(view.profiler),
                  (Rect{toolColumnWidth, main.h() - profileHeight, viewWidth, profileHeight}));
    }
    expectKeyOnScreen();
}

TEST(WindowLayout, TheViewItsKeyThePanelAndTheProfileStayInsideTheWindowAtEitherSize) {
    struct Size {
        int w;
        int h;
    };
    const Size smallest{minimumWindowWidth, minimumWindowHeight};
    const Size standard{1280, 800};
    struct Case {
        bool details;
        bool profile;
        Size openedAt;
        Size resizedTo;
    };
    const Case cases[] = {
        {false, false, standard, smallest}, {true, false, standard, smallest},
        {false, true, standard, smallest},  {true, true, standard, smallest},
        {true, false, smallest, standard},  {false, true, smallest, standard},
        {true, true, smallest, standard},
    };
    testsupport::TempFolder folder;
    shelltest::showAndSettle(mainUi.mainWindow);
    openFile(writeSlope(folder.file("slope.res")));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.details ? "details " : "") + (c.profile ? "profile " : "") +
                     "opened at " + std::to_string(c.openedAt.w) + ", resized to " +
                     std::to_string(c.resizedTo.w));
        resizeMainWindow(c.openedAt.w, c.openedAt.h);
        if (c.details) {
            press(mainUi.infoButton);
        }
        if (c.profile) {
            press(mainUi.profilerButton);
        }
        expectLaidOutInside(c.details, c.profile);
        resizeMainWindow(c.resizedTo.w, c.resizedTo.h);
        expectLaidOutInside(c.details, c.profile);
        // Closed again, the view takes the room back at this size.
        if (c.profile) {
            press(mainUi.noProfileButton);
        }
        if (c.details) {
            press(mainUi.infoButton);
        }
        expectLaidOutInside(false, false);
    }
    resizeMainWindow(1280, 800);
}

} // namespace
