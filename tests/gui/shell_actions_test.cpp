// gtest first: the X11 headers, which some toolkit headers pull in, define None and Status.
#include <gtest/gtest.h>

#include "app/shell/main_menu.h"
#include "app/shell/quit_dialog.h"
#include "app/shell_state/main_ui.h"
#include "tests/gui/shell_fixture.h"
#include "view/gl_view/gl_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Window.H>

#include <FL/x.H>
#include <X11/Xatom.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using shelltest::settle;
using shelltest::showAndSettle;

// Picks a menu item the way a click does: the toolkit flips check items, then calls back.
std::string pick(const char* path, std::string* out = nullptr) {
    const Fl_Menu_Item* item = mainUi.menuBar->find_item(path);
    EXPECT_NE(item, nullptr) << path;
    // Both streams are captured around the callback alone, so the returned standard error and the
    // standard output handed back through out hold only what this pick wrote.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    mainUi.menuBar->picked(item);
    const std::string printed = testing::internal::GetCapturedStdout();
    const std::string errors = testing::internal::GetCapturedStderr();
    if (out != nullptr) {
        *out = printed;
    }
    // Outside the capture: the view writes a line for each frame it shows.
    settle();
    return errors;
}

// One pixel's red, green and blue values, each 0 to 255, as readPixels delivers them.
struct Rgb {
    int r, g, b;
};

// The pixels come row by row as RGB triples, so a pixel starts at byte (y * width + x) * 3; for
// width 150 the pixel (1, 1) starts at byte 453. Nothing is bounds-checked, so x must stay below
// width and y within the rows read.
Rgb pixelAt(const std::vector<unsigned char>& pixels, int width, int x, int y) {
    const size_t at = static_cast<size_t>((y * width + x) * 3);
    return {pixels[at], pixels[at + 1], pixels[at + 2]};
}

// A pixel counts as white only when every channel is above 240, and as black only when every
// channel is below 16, so near colours pass as well.
bool isWhite(Rgb c) {
    return c.r > 240 && c.g > 240 && c.b > 240;
}

bool isBlack(Rgb c) {
    return c.r < 16 && c.g < 16 && c.b < 16;
}

// Each item's callback must write exactly one newline to standard error. Axis Key is picked twice
// so its mark ends where it started, and the windows that About and Heatmap Scale leave shown are
// hidden so later tests find them as at start.
TEST(MenuCallback, EveryFixedItemThatCanRunHereWritesOneNewlineToStandardError) {
    // Quit would end the test process; Open and Save Copy, which show a chooser, are picked in
    // the open action's tests.
    for (const char* path :
         {"&Options/Heatmap/Scale", "&Options/Axis Key", "&Options/Axis Key", "&Help/About"}) {
        EXPECT_EQ(pick(path), "\n") << path;
    }
    mainUi.aboutWindow->hide();
    mainUi.editHeatmapWindow->hide();
    settle();
}

// The assertion relies on every earlier test hiding the about window again.
TEST(MenuCallback, AboutShowsTheAboutWindow) {
    ASSERT_FALSE(mainUi.aboutWindow->shown());
    pick("&Help/About");
    EXPECT_TRUE(mainUi.aboutWindow->shown());
    EXPECT_TRUE(mainUi.aboutWindow->visible());
    mainUi.aboutWindow->hide();
    settle();
}

// value() is non-zero while the check item is marked. The toolkit flips the mark before the
// callback, which copies it into showAxes, and the second pick restores both for the tests that
// follow.
TEST(MenuCallback, AxisKeyStartsCheckedAndEachPickFlipsTheMark) {
    const Fl_Menu_Item* item = mainUi.menuBar->find_item("&Options/Axis Key");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->value());
    ASSERT_TRUE(mainUi.glWindow->showAxes);
    pick("&Options/Axis Key");
    EXPECT_FALSE(item->value());
    EXPECT_FALSE(mainUi.glWindow->showAxes);
    pick("&Options/Axis Key");
    EXPECT_TRUE(item->value());
    EXPECT_TRUE(mainUi.glWindow->showAxes);
}

// The first round of the loop enters full screen and the second leaves it. Each pick prints the
// same line, and the geometry must equal the screen while on and the saved rectangle once off.
TEST(MenuCallback, FullscreenFillsTheScreenAndComesBackToTheFormerGeometry) {
    Fl_Window* window = mainUi.mainWindow;
    showAndSettle(window);
    // The window is as wide as the test screen; the toolkit keeps a shown window on the screen,
    // so only a place where it fits can come back unchanged.
    window->position(0, 60);
    settle();
    const shelltest::Rect before = shelltest::geometry(window);
    shelltest::Rect screen{};
    // Given the window's rectangle, this overload of screen_xywh reports the screen that the
    // window overlaps most, which is what full screen must fill.
    Fl::screen_xywh(screen.x, screen.y, screen.w, screen.h, before.x, before.y, before.w, before.h);

    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "into full screen" : "back");
        std::string out;
        pick("&Edit/&Fullscreen", &out);
        EXPECT_EQ(out, "FULLSCREEN MODE\n");
        EXPECT_EQ(mainUi.fullscreenOn, on);
        EXPECT_EQ(window->fullscreen_active() != 0, on);
        EXPECT_EQ(shelltest::geometry(window), on ? screen : before);
    }
    EXPECT_TRUE(window->shown());
}

TEST(MenuCallback, FilterSettingsLabelShowsTheFilterWindow) {
    // The label, not the menu it comes from, reaches the window.
    Fl_Menu_Bar extra(0, 0, 10, 10);
    extra.add("&Tools/&Filter Settings", 0, menu_cb);
    testing::internal::CaptureStderr();
    // Picking through the extra bar writes one newline to standard error, as picking through the
    // main bar does.
    extra.picked(extra.find_item("&Tools/&Filter Settings"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\n");
    EXPECT_TRUE(mainUi.filterSettingsWindow->visible());
    mainUi.filterSettingsWindow->hide();
    settle();
}

// The callback hides the widget passed as its user data (the box) and leaves the button that ran
// it visible.
TEST(ShellHelpers, HideCallbackHidesTheWidgetGivenAsUserData) {
    Fl_Window window(100, 100);
    Fl_Box box(0, 0, 10, 10);
    Fl_Button button(10, 10, 10, 10);
    // end() closes the window's group, so widgets made after this are not added to the window.
    window.end();
    button.callback(hide_cb, &box);
    button.do_callback();
    EXPECT_FALSE(box.visible());
    EXPECT_TRUE(button.visible());
}

// The free box type insets its contents by one pixel on each side, so it takes two pixels off each
// dimension, and a button drawn with it has a one-pixel white frame around a black inside.
TEST(OutlinedBox, ButtonsAreBlackWithAOnePixelWhiteOutline) {
    showAndSettle(mainUi.mainWindow);
    EXPECT_EQ(Fl::box_dx(FL_FREE_BOXTYPE), 1);
    EXPECT_EQ(Fl::box_dy(FL_FREE_BOXTYPE), 1);
    EXPECT_EQ(Fl::box_dw(FL_FREE_BOXTYPE), 2);
    EXPECT_EQ(Fl::box_dh(FL_FREE_BOXTYPE), 2);

    // The reset button at (0, 209, 150, 60) of the tool column.
    const int w = 150, h = 60;
    const auto pixels = shelltest::readPixels(mainUi.controlsWindow, 0, 209, w, h);
    for (int x = 0; x < w; ++x) {
        EXPECT_TRUE(isWhite(pixelAt(pixels, w, x, 0))) << x;
        EXPECT_TRUE(isWhite(pixelAt(pixels, w, x, h - 1))) << x;
    }
    for (int y = 0; y < h; ++y) {
        EXPECT_TRUE(isWhite(pixelAt(pixels, w, 0, y))) << y;
        EXPECT_TRUE(isWhite(pixelAt(pixels, w, w - 1, y))) << y;
    }
    EXPECT_TRUE(isBlack(pixelAt(pixels, w, 1, 1)));
    EXPECT_TRUE(isBlack(pixelAt(pixels, w, w - 2, h - 2)));
    // The icon's white text is drawn inside.
    const long whiteInside =
        std::count_if(pixels.begin(), pixels.end(), [](unsigned char c) { return c > 240; }) / 3;
    EXPECT_GT(whiteInside, 2 * (w + h) + 50);
}

// Centring gives x = 140 + (1130 - 1000) / 2 = 205 and y = 25 + (775 - 120) / 2 = 352. Of the
// 360000 bytes read, more than 30000 must be bright. A band above the logo must be black in every
// byte.
TEST(LogoBox, TheLogoIsDrawnInTheMiddleOfTheViewArea) {
    showAndSettle(mainUi.mainWindow);
    // The 1000 x 120 logo is centred in the box at (140, 25, 1130, 775).
    const auto inside = shelltest::readPixels(mainUi.mainWindow, 205, 352, 1000, 120);
    const auto bright =
        std::count_if(inside.begin(), inside.end(), [](unsigned char c) { return c > 200; });
    EXPECT_GT(bright, 3 * 10000);
    const auto above = shelltest::readPixels(mainUi.mainWindow, 205, 200, 1000, 100);
    EXPECT_TRUE(std::all_of(above.begin(), above.end(), [](unsigned char c) { return c < 16; }));
}

TEST(MainWindow, CarriesItsIconForTheWindowManager) {
    showAndSettle(mainUi.mainWindow);
    // Per the window-manager hints standard, _NET_WM_ICON begins with the icon's width and height
    // as CARDINALs, so two 32-bit items starting at offset 0 are read. Xlib returns 32-bit data as
    // an array of unsigned long, and the buffer must be released with XFree.
    const Atom iconAtom = XInternAtom(fl_display, "_NET_WM_ICON", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    ASSERT_EQ(XGetWindowProperty(fl_display, fl_xid(mainUi.mainWindow), iconAtom, 0, 2, False,
                                 XA_CARDINAL, &type, &format, &count, &remaining, &data),
              Success);
    ASSERT_EQ(count, 2u);
    const auto* size = reinterpret_cast<const unsigned long*>(data);
    const shelltest::Size own = shelltest::pngSize("\\resources\\Icons\\ZLVQico.png");
    EXPECT_EQ(static_cast<int>(size[0]), own.w);
    EXPECT_EQ(static_cast<int>(size[1]), own.h);
    EXPECT_GT(own.w, 0);
    XFree(data);
}

// quit_cb prints the screen width followed by an empty line. The dialog is then looked up by its
// title, which gives null if it was not shown.
Fl_Window* openQuitDialog() {
    showAndSettle(mainUi.mainWindow);
    testing::internal::CaptureStdout();
    quit_cb(mainUi.mainWindow, nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Dimensions = " + std::to_string(Fl::w()) + "\n\n");
    settle();
    return shelltest::shownWindow("Quit application?");
}

// The dialog is 400 by 100. Its x is half the screen width less 200, so on a 1920-wide screen it
// is 760. Its y is half the screen height less 65.
TEST(QuitDialog, IsAModalBlackDialogCentredOnTheWorkArea) {
    Fl_Window* dialog = openQuitDialog();
    ASSERT_NE(dialog, nullptr);
    // The tracker notices when the dialog is deleted, so the test can check that without touching
    // a freed pointer.
    Fl_Widget_Tracker tracker(dialog);
    EXPECT_EQ(dialog->x(), Fl::w() / 2 - 200);
    EXPECT_EQ(dialog->y(), Fl::h() / 2 - 65);
    EXPECT_EQ(dialog->w(), 400);
    EXPECT_EQ(dialog->h(), 100);
    EXPECT_TRUE(dialog->modal());
    EXPECT_EQ(Fl::modal(), dialog);
    EXPECT_EQ(dialog->color(), FL_BLACK);
    ASSERT_EQ(dialog->children(), 3);

    auto* message = dynamic_cast<Fl_Text_Display*>(dialog->child(0));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->x(), 30);
    EXPECT_EQ(message->y(), 20);
    EXPECT_EQ(message->w(), 340);
    EXPECT_EQ(message->h(), 40);
    // text() returns a malloc'd copy of the buffer, which the caller must free.
    char* text = message->buffer()->text();
    EXPECT_STREQ(text, "\tAre you sure you want to quit?");
    free(text);
    EXPECT_EQ(message->box(), FL_NO_BOX);
    EXPECT_EQ(message->textsize(), 16);
    EXPECT_EQ(message->textcolor(), FL_WHITE);
    EXPECT_EQ(message->color(), FL_BLACK);

    struct Answer {
        const char* label;
        int x;
        Fl_Callback* callback;
        void* data;
    };
    // The Yes button carries no user data. The No button carries the dialog itself, which its
    // callback then frees.
    const Answer answers[] = {{"Yes", 100, quitYes_cb, nullptr}, {"No", 220, quitNo_cb, dialog}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(answers[i].label);
        auto* button = dynamic_cast<Fl_Button*>(dialog->child(i + 1));
        ASSERT_NE(button, nullptr);
        EXPECT_STREQ(button->label(), answers[i].label);
        EXPECT_EQ(button->x(), answers[i].x);
        EXPECT_EQ(button->y(), 60);
        EXPECT_EQ(button->w(), 80);
        EXPECT_EQ(button->h(), 30);
        EXPECT_EQ(button->box(), FL_FREE_BOXTYPE);
        EXPECT_EQ(button->color(), FL_BLACK);
        EXPECT_EQ(button->selection_color(), FL_BLACK);
        EXPECT_EQ(button->labelcolor(), FL_WHITE);
        EXPECT_EQ(button->callback(), answers[i].callback);
        EXPECT_EQ(button->user_data(), answers[i].data);
    }

    // Child 2 is the No button. Its callback must delete the dialog and end the modal state while
    // the main window stays shown.
    dialog->child(2)->do_callback();
    settle();
    EXPECT_TRUE(tracker.deleted());
    EXPECT_EQ(Fl::modal(), nullptr);
    EXPECT_TRUE(mainUi.mainWindow->shown());
}

TEST(QuitDialog, ClosingTheDialogItselfDeclinesAndFreesIt) {
    // The second round checks that a fresh dialog opens and is freed after the first one was.
    for (int request = 0; request < 2; ++request) {
        Fl_Window* dialog = openQuitDialog();
        ASSERT_NE(dialog, nullptr);
        Fl_Widget_Tracker tracker(dialog);
        // What the toolkit does for the dialog's own close button.
        dialog->do_callback();
        settle();
        EXPECT_TRUE(tracker.deleted());
        EXPECT_EQ(shelltest::shownWindow("Quit application?"), nullptr);
    }
    EXPECT_TRUE(mainUi.mainWindow->shown());
}

} // namespace
