// gtest first: the X11 headers, which some toolkit headers pull in, define None and Status.
#include <gtest/gtest.h>

#include "app/shell/cursor_readout.h"
#include "app/shell/main_menu.h"
#include "app/shell/quit_dialog.h"
#include "app/shell_state/main_ui.h"
#include "app/shell_state/outlined_box.h"
#include "tests/gui/shell_fixture.h"
#include "view/gl_view/gl_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Float_Input.H>
#include <FL/Fl_Hor_Nice_Slider.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Shared_Image.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Toggle_Button.H>
#include <FL/Fl_Window.H>
#include <fftw3.h>
#include <glm/detail/setup.hpp>
#include <png.h>
#include <zlib.h>

#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using shelltest::geometry;
using shelltest::imageName;
using shelltest::pngSize;
using shelltest::Rect;
using shelltest::Size;
using shelltest::userCode;

// Gives the size of the image attached to a widget, or 0 by 0 when none is set, so a widget
// without an icon compares unequal to a PNG's own size instead of dereferencing a null image.
Size imageSize(const Fl_Widget* widget) {
    return widget->image() != nullptr ? Size{widget->image()->w(), widget->image()->h()}
                                      : Size{0, 0};
}

// FLTK's Fl_Text_Buffer::text() returns a malloc'ed copy that the caller owns, so the text is
// copied into a std::string and the buffer's copy is released with free, not delete.
std::string bufferText(const Fl_Text_Display* display) {
    char* text = display->buffer()->text();
    std::string copy(text);
    free(text);
    return copy;
}

// Walks the flat item array of the main menu bar, skipping submenu headers and the null-label
// entries that end each submenu. Each real item must have a full path no other item has, route
// through menu_cb with null user data, and, if it has a shortcut, use one no other item uses.
TEST(MainMenu, EveryItemRunsTheMenuCallbackUnderAPathAndShortcutOfItsOwn) {
    std::set<std::string> paths;
    std::set<int> shortcuts;
    for (int i = 0; i < mainUi.menuBar->size(); ++i) {
        const Fl_Menu_Item& item = mainUi.menuBar->menu()[i];
        if (item.label() == nullptr || item.submenu()) {
            continue;
        }
        // item_pathname returns 0 on success, and a nonzero return fails the test before the path
        // is used; the 256-byte buffer must hold the longest path.
        char path[256];
        ASSERT_EQ(mainUi.menuBar->item_pathname(path, sizeof path, &item), 0);
        SCOPED_TRACE(path);
        // The set's insert returns false as its second member when the path was already there, so
        // a duplicate path fails here with that path in the trace.
        EXPECT_TRUE(paths.insert(path).second);
        EXPECT_EQ(item.callback(), menu_cb);
        EXPECT_EQ(item.user_data(), nullptr);
        // Items without a shortcut all carry 0, so only nonzero shortcuts are checked for clashes.
        if (item.shortcut() != 0) {
            EXPECT_TRUE(shortcuts.insert(item.shortcut()).second);
        }
    }
    // Keeps the loop from passing vacuously on a menu with no items.
    EXPECT_FALSE(paths.empty());
    EXPECT_EQ(geometry(mainUi.menuBar), (Rect{0, 0, 1280, 25}));
    EXPECT_EQ(mainUi.menuBar->color(), FL_BLACK);
    EXPECT_EQ(mainUi.menuBar->textcolor(), FL_WHITE);
}

// Each row pins one child of the tool column by its index in toolControls: its type, rectangle,
// icon, integer user-data code and first visibility. Rows with a null pointer have no shared
// global to compare against.
TEST(ToolColumn, ButtonsHaveTheirPlaceIconUserDataAndStartState) {
    struct Row {
        int child;
        Fl_Button* pointer; // the shared global, where there is one
        bool toggle;
        Rect rect;
        const char* icon;
        long code;
        bool shown;
    };
    // Children 13, 14 and 15 share the row at y 491: the profiler button spans all 150 pixels
    // while the no-profile and swap-pins buttons split it into halves of 75, and all three start
    // hidden. The skipped indices 5, 7, 9 and 10 are the slider and inputs checked in the next
    // test.
    const std::vector<Row> rows = {
        {2, mainUi.openButton, false, {0, 85, 150, 60}, "open.png", 4, true},
        {3, nullptr, true, {0, 147, 150, 60}, "hmOn.png", 1, true},
        {4, nullptr, false, {0, 209, 150, 60}, "reset.png", 4, true},
        {6, nullptr, false, {0, 303, 30, 40}, "minus.png", -1, true},
        {8, nullptr, false, {120, 303, 30, 40}, "plus.png", 1, true},
        {11, mainUi.cropButton, false, {80, 345, 70, 82}, "crop.png", 4, true},
        {12, nullptr, false, {0, 429, 150, 60}, "pdf.png", 4, true},
        {13, mainUi.profilerButton, false, {0, 491, 150, 60}, "profiler.png", 1, false},
        {14, mainUi.swapPinsButton, false, {75, 491, 75, 60}, "swapPins.png", 0, false},
        {15, mainUi.noProfileButton, false, {0, 491, 75, 60}, "noProfile.png", -1, false},
        {16, mainUi.infoButton, false, {0, 553, 150, 60}, "info.png", 0, false},
    };
    // 19 children: two logo strips, eleven buttons, the slider, three inputs, the export button
    // and the readout.
    const std::vector<Fl_Widget*> controls = shelltest::toolControls();
    ASSERT_EQ(controls.size(), 19u);
    // The profile's export, shown with SWAP, below the details button's place.
    EXPECT_EQ(controls[17], mainUi.exportProfileButton);
    EXPECT_EQ(geometry(mainUi.exportProfileButton), (Rect{0, 615, 150, 40}));
    EXPECT_STREQ(mainUi.exportProfileButton->label(), "EXPORT PROFILE");
    EXPECT_FALSE(mainUi.exportProfileButton->visible());
    // The last child is the cursor readout, empty until the pointer is over the surface.
    EXPECT_EQ(controls[18], cursorReadoutBox);
    EXPECT_EQ(geometry(cursorReadoutBox), (Rect{5, 665, 145, 60}));
    EXPECT_EQ(cursorReadoutBox->label(), nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.icon);
        auto* button = dynamic_cast<Fl_Button*>(controls[row.child]);
        ASSERT_NE(button, nullptr);
        if (row.pointer != nullptr) {
            EXPECT_EQ(button, row.pointer);
        }
        // A toggle button is also an Fl_Button, so the cast to Fl_Toggle_Button tells toggles
        // apart from plain push buttons.
        EXPECT_EQ(dynamic_cast<Fl_Toggle_Button*>(button) != nullptr, row.toggle);
        EXPECT_EQ(geometry(button), row.rect);
        EXPECT_EQ(userCode(button), row.code);
        EXPECT_EQ(button->visible() != 0, row.shown);
        EXPECT_EQ(button->color(), FL_BLACK);
        EXPECT_EQ(button->selection_color(), FL_BLACK);
        EXPECT_EQ(button->box(), FL_FREE_BOXTYPE);
        EXPECT_EQ(button->down_box(), FL_FREE_BOXTYPE);
        // The relative name keeps backslash separators; the button's image name is compared with
        // resourceFile of that name, and pngSize reads the width and height from the same file.
        const std::string relative = std::string("\\resources\\Icons\\") + row.icon;
        EXPECT_EQ(imageName(button), resourceFile(relative.c_str()));
        const Size own = pngSize(relative);
        EXPECT_EQ(imageSize(button), own);
        // The icon must fit inside the outline of its button.
        EXPECT_LE(own.w, row.rect.w - 2);
        EXPECT_LE(own.h, row.rect.h - 2);
    }
}

// The controls window sits at x 2 just below the 25-pixel menu bar; inside it come the two logo
// strips, the scale slider and three numeric inputs.
TEST(ToolColumn, LogoStripsSliderAndInputs) {
    EXPECT_EQ(geometry(mainUi.controlsWindow), (Rect{2, 25, 150, 775}));
    EXPECT_STREQ(mainUi.controlsWindow->label(), "controls");
    EXPECT_EQ(mainUi.controlsWindow->color(), FL_BLACK);
    EXPECT_EQ(mainUi.controlsWindow->parent(), mainUi.mainWindow);
    const std::vector<Fl_Widget*> controls = shelltest::toolControls();
    ASSERT_EQ(controls.size(), 19u);

    const char* const strips[] = {"\\resources\\Logos\\Zelvar-RS-150x40px_REVERSED.png",
                                  "\\resources\\Logos\\KQ-Logo-white150-40.png"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(strips[i]);
        const Fl_Widget* box = controls[i];
        EXPECT_NE(dynamic_cast<const Fl_Box*>(box), nullptr);
        // 5 + 40 * i puts the strips at y 5 and 45, so the second ends at 85, where the open
        // button begins.
        EXPECT_EQ(geometry(box), (Rect{0, 5 + 40 * i, 150, 40}));
        EXPECT_EQ(imageName(box), resourceFile(strips[i]));
        EXPECT_EQ(imageSize(box), (Size{150, 40}));
    }

    Fl_Hor_Nice_Slider* slider = mainUi.scaleSlider;
    EXPECT_EQ(controls[5], slider);
    EXPECT_EQ(geometry(slider), (Rect{0, 271, 150, 30}));
    // The minimum is a tiny positive value, not 0, so any value the slider holds is above zero.
    EXPECT_DOUBLE_EQ(slider->minimum(), 1e-10);
    EXPECT_DOUBLE_EQ(slider->maximum(), 0.4);
    EXPECT_EQ(slider->color(), FL_BLACK);
    EXPECT_EQ(slider->selection_color(), FL_BLACK);
    EXPECT_EQ(userCode(slider), 0);

    struct InputRow {
        int child;
        Fl_Float_Input* input;
        Rect rect;
        const char* text;
        Fl_When when;
        bool active;
    };
    // The scale input starts with "---" and fires only on Enter, while the crop inputs hold their
    // names as text, fire on each change and start inactive.
    const std::vector<InputRow> inputs = {
        {7, mainUi.scaleInput, {30, 303, 90, 40}, "---", FL_WHEN_ENTER_KEY, true},
        {9, cropMaxInput, {0, 345, 80, 40}, "Maximum", FL_WHEN_CHANGED, false},
        {10, cropMinInput, {0, 387, 80, 40}, "Minimum", FL_WHEN_CHANGED, false},
    };
    for (const InputRow& row : inputs) {
        SCOPED_TRACE(row.text);
        ASSERT_NE(row.input, nullptr);
        EXPECT_EQ(controls[row.child], row.input);
        EXPECT_EQ(geometry(row.input), row.rect);
        EXPECT_STREQ(row.input->value(), row.text);
        EXPECT_EQ(row.input->when(), row.when);
        EXPECT_EQ(row.input->active() != 0, row.active);
        EXPECT_EQ(row.input->color(), FL_BLACK);
        EXPECT_EQ(row.input->textcolor(), FL_WHITE);
        EXPECT_EQ(row.input->cursor_color(), FL_WHITE);
    }
    EXPECT_EQ(mainUi.scaleInput->user_data(), nullptr);
    EXPECT_EQ(userCode(cropMaxInput), 1);
    EXPECT_EQ(userCode(cropMinInput), 1);
}

TEST(MainWindow, LogoBoxCoversTheViewArea) {
    Fl_Window* window = mainUi.mainWindow;
    EXPECT_STREQ(window->label(), "Zelvar Reader Software");
    EXPECT_EQ(window->w(), 1280);
    EXPECT_EQ(window->h(), 800);
    EXPECT_EQ(window->color(), FL_BLACK);
    // FLTK calls a window's callback when it is closed, so closing the main window runs quit_cb.
    EXPECT_EQ(window->callback(), quit_cb);
    EXPECT_EQ(window->parent(), nullptr);

    Fl_Box* logo = mainUi.logoBox;
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->parent(), window);
    // The logo box has the same 1130 by 775 size as the 3D view's area, starting 10 pixels further
    // left.
    EXPECT_EQ(geometry(logo), (Rect{140, 25, 1130, 775}));
    EXPECT_EQ(logo->label(), nullptr);
    EXPECT_TRUE(logo->visible());
    EXPECT_EQ(imageName(logo), resourceFile("\\resources\\Logos\\KQ-Logo-white.png"));
    EXPECT_EQ(imageSize(logo), (Size{1000, 120}));
}

TEST(MainWindow, TheViewGrowsWithTheMainWindowAndKnowsTheProgramFolder) {
    GLWindow* view = mainUi.glWindow;
    ASSERT_NE(view, nullptr);
    // The main window resizes the view, and the view in turn names the main window as its
    // resizable.
    EXPECT_EQ(mainUi.mainWindow->resizable(), view);
    EXPECT_EQ(view->resizable(), mainUi.mainWindow);
    EXPECT_EQ(view->children(), 0);
    EXPECT_EQ(view->baseDir, exeDirectory);
    EXPECT_TRUE(view->detailedRendering);
    EXPECT_FALSE(view->fileLoaded);
}

// startState holds the flags recorded right after the builder ran; every window, the main one
// included, must have been hidden then.
TEST(StartUp, BuilderLeavesEveryWindowHidden) {
    // Every window built at start-up, before main shows the main window.
    struct Row {
        Fl_Window* window;
        const char* title;
        Rect rect;
        Fl_Window* parent;
        bool visibleAtStart;
    };
    const shelltest::StartState& start = shelltest::startState();
    // The about window's own position is used, so only its size is pinned; the about and filter
    // windows are top-level, while the view and console sit inside the main window.
    const std::vector<Row> rows = {
        {mainUi.glWindow, "TestOPGL", {150, 25, 1130, 775}, mainUi.mainWindow, start.view},
        {mainUi.consoleWindow, "Console", {135, 650, 1160, 150}, mainUi.mainWindow, start.console},
        {mainUi.aboutWindow,
         "About Zelvar Viewer",
         {mainUi.aboutWindow->x(), mainUi.aboutWindow->y(), 1000, 800},
         nullptr,
         start.about},
        {mainUi.filterSettingsWindow, "Filter Window", {0, 0, 400, 400}, nullptr, start.filter},
    };
    EXPECT_FALSE(start.mainWindow);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        ASSERT_NE(row.window, nullptr);
        EXPECT_STREQ(row.window->label(), row.title);
        EXPECT_EQ(geometry(row.window), row.rect);
        EXPECT_EQ(row.window->parent(), row.parent);
        EXPECT_FALSE(row.visibleAtStart);
    }
    EXPECT_EQ(mainUi.filterSettingsWindow->children(),
              10); // its widgets: tests/gui/filter_window_test
    EXPECT_EQ(mainUi.statusBuffer->length(), 0);
    EXPECT_EQ(mainUi.zoomSlider, nullptr);
    EXPECT_TRUE(mainUi.heatmapShown);
    EXPECT_TRUE(mainUi.detailsHidden);
    EXPECT_FALSE(cropManual);
    EXPECT_FALSE(mainUi.fullscreenOn);
    EXPECT_TRUE(mainUi.detailedRenderingState);
}

// The display shares consoleBuffer, so printConsole's output appears in it; each call appends its
// text and a newline, and an empty call adds a bare newline.
TEST(ConsoleWindow, ShowsTheConsoleBufferThatPrintConsoleFills) {
    ASSERT_EQ(mainUi.consoleWindow->children(), 2);
    auto* display = dynamic_cast<Fl_Text_Display*>(mainUi.consoleWindow->child(0));
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(geometry(display), (Rect{0, 0, 1160, 120}));
    EXPECT_EQ(display->buffer(), consoleBuffer);
    const Fl_Widget* input = mainUi.consoleWindow->child(1);
    EXPECT_NE(dynamic_cast<const Fl_Input*>(input), nullptr);
    EXPECT_EQ(geometry(input), (Rect{0, 120, 1160, 30}));
    EXPECT_EQ(mainUi.consoleWindow->resizable(), mainUi.mainWindow);

    // Compares against the buffer's earlier content, since start-up or earlier tests may already
    // have printed to it.
    const std::string before = bufferText(display);
    printConsole("Line Mode");
    printConsole("");
    EXPECT_EQ(bufferText(display), before + "Line Mode\n\n");
}

// glm is headers only: its version is the one its own message names.
std::string glmVersion() {
    // GLM_VERSION_MESSAGE ends with the version after its last space, so the text after rfind(' ')
    // is the version alone.
    const std::string message = GLM_VERSION_MESSAGE;
    return message.substr(message.rfind(' ') + 1);
}

// Children are the logo and then three text displays: the credits in the first, the version and
// contact texts in white on black.
TEST(AboutWindow, HoldsLogoCreditsVersionAndContact) {
    EXPECT_EQ(mainUi.aboutWindow->color(), FL_BLACK);
    ASSERT_EQ(mainUi.aboutWindow->children(), 4);

    const Fl_Widget* logo = mainUi.aboutWindow->child(0);
    const Size own = pngSize("\\resources\\Logos\\PNG\\Zelvar-Reader-Software-REVERSED.png");
    ASSERT_GT(own.w, 0);
    // The logo's box takes the PNG's own size at x 117, y 50.
    EXPECT_EQ(geometry(logo), (Rect{117, 50, own.w, own.h}));
    EXPECT_EQ(imageSize(logo), own);
    // The logo must stay clear of the texts below it and inside the window.
    EXPECT_LE(50 + own.h, 350);
    EXPECT_LE(117 + own.w, 1000);

    struct TextRow {
        Rect rect;
        bool dark;
    };
    const TextRow texts[] = {
        {{50, 350, 650, 410}, false}, {{720, 350, 250, 100}, true}, {{720, 630, 250, 130}, true}};
    std::vector<std::string> contents;
    for (int i = 0; i < 3; ++i) {
        auto* display = dynamic_cast<Fl_Text_Display*>(mainUi.aboutWindow->child(i + 1));
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(geometry(display), texts[i].rect);
        EXPECT_EQ(display->color() == FL_BLACK && display->textcolor() == FL_WHITE, texts[i].dark);
        contents.push_back(bufferText(display));
    }
    const std::string firstLine = contents[0].substr(0, contents[0].find('\n'));
    EXPECT_EQ(firstLine.rfind("Created using OpenGL, ", 0), 0u) << firstLine;
    // Fl::api_version is major * 10000 + minor * 100 + patch, so for example 10304 splits into
    // 1.3.4 by /10000, /100 % 100 and % 100.
    const int fltk = Fl::api_version();
    // The versions of the libraries the program runs with, as each reports it itself.
    for (const std::string& library :
         {"FLTK " + std::to_string(fltk / 10000) + "." + std::to_string(fltk / 100 % 100) + "." +
              std::to_string(fltk % 100),
          "GLEW " + std::string(reinterpret_cast<const char*>(glewGetString(GLEW_VERSION))),
          "glm " + glmVersion(), "libpng " + std::string(png_get_libpng_ver(nullptr)),
          "zlib " + std::string(zlibVersion())}) {
        EXPECT_NE(firstLine.find(library), std::string::npos) << library << " in " << firstLine;
    }
    // FFTW states its version inside its name and build features: "fftw-3.3.10-sse2".
    const std::size_t fftw = firstLine.find("FFTW ");
    ASSERT_NE(fftw, std::string::npos) << firstLine;
    // Takes the text between "FFTW " and the next comma, e.g. "3.3.10", and requires fftw_version
    // to start with "fftw-3.3.10-"; the trailing dash stops "3.3.1" from matching "3.3.10". With
    // no comma, find gives npos and substr runs to the end of the line.
    const std::string fftwNamed = firstLine.substr(fftw + 5, firstLine.find(',', fftw) - fftw - 5);
    EXPECT_EQ(std::string(fftw_version).rfind("fftw-" + fftwNamed + "-", 0), 0u) << fftwNamed;
    // Only libraries the program links are named.
    for (const char* absent :
         {"Freetype", "FreeType", "libHaru", "SQLite", "Bullet", "libjpeg", "1.3.5"}) {
        // Searches the whole credits text, not only its first line.
        EXPECT_EQ(contents[0].find(absent), std::string::npos) << absent;
    }
    // Compared whole, with no trailing newline, so any change to this text must be matched here.
    EXPECT_EQ(contents[1], "Updated: 03.02.2021\nVersion Number: 1.41");
    // Only checks that the contact text holds an '@'.
    EXPECT_NE(contents[2].find('@'), std::string::npos);
}

} // namespace
