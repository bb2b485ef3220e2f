/*
 * Builds the main window with the windows made alongside it, and tears them down again.
 * buildMainWindow adds, in order, the menu bar, the hidden view, the logo over the view area, the
 * tool column in a child window, the console, and the details panel. It then builds the About,
 * Filter, heat-map scale and statistics windows. Widgets that other code acts on are kept in
 * mainUi, and most tool buttons carry a number as user data for their callbacks to read.
 * destroyMainWindow deletes the top-level windows and resets mainUi's shell parts, so the next
 * build starts empty.
 */
#include "app/shell/main_window.h"

#include "app/filter_dialogs/filter_window.h"
#include "app/report/pdf_report.h"
#include "app/settings/layout_toggles.h"
#include "app/shell/about_window.h"
#include "app/shell/checked_result.h"
#include "app/shell/cursor_readout.h"
#include "app/shell/details_toggle.h"
#include "app/shell/edit_heatmap_window.h"
#include "app/shell/main_menu.h"
#include "app/shell/open_action.h"
#include "app/shell/profile_buttons.h"
#include "app/shell/profile_export.h"
#include "app/shell/quit_dialog.h"
#include "app/shell/shell_layout.h"
#include "app/shell/statistics_window.h"
#include "app/shell/tool_column.h"
#include "app/shell/view_controls.h"
#include "app/shell_rules/shown_name.h"
#include "app/shell_state/main_ui.h"
#include "app/shell_state/outlined_box.h"
#include "view/gl_view/gl_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Float_Input.H>
#include <FL/Fl_Hor_Nice_Slider.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_PNG_Image.H>
#include <FL/Fl_Shared_Image.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Toggle_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_ask.H>

namespace {

// The main window keeps its parts in the shell's layout at every size it is given.
class ShellWindow : public Fl_Window {
  public:
    using Fl_Window::Fl_Window;

    // Only a new size lays the parts out again: a move leaves them where they are.
    void resize(int x, int y, int w, int h) override {
        // Compared before the base resize updates w() and h(); a plain move keeps both equal and
        // skips the relayout.
        const bool resized = w != this->w() || h != this->h();
        Fl_Window::resize(x, y, w, h);
        if (resized) {
            fitShellToWindow();
        }
    }
};

// Starting size of the main window: the view sits right of the 150-wide column and below the menu
// bar, 150 + 1130 = 1280 wide and 800 − 25 = 775 high.
constexpr int windowWidth = 1280;
constexpr int windowHeight = 800;
constexpr int menuHeight = 25;
constexpr int viewWidth = 1130;
constexpr int viewHeight = windowHeight - menuHeight;
constexpr int columnScrollbarWidth = 10;

// Asked for at the same path and size by preloadImages and by the logo box, so both get the same
// cached image.
const char* const logoFile = "\\resources\\Logos\\KQ-Logo-white.png";
constexpr int logoWidth = 1000;
constexpr int logoHeight = 120;

void setWindowIcon(Fl_Window* window) {
    Fl_PNG_Image image(resourceFile("\\resources\\Icons\\ZLVQico.png").c_str());
    // When the file cannot be loaded, the window keeps its default icon.
    if (image.fail() == 0) {
        window->icon(&image);
    }
}

// Fills the shared-image cache with everything the tool column and its callbacks show. The
// references are kept, so the images stay cached until exit.
void preloadImages() {
    sharedImage(logoFile, logoWidth, logoHeight);
    for (const char* name :
         {"hmOn.png", "auto.png", "open.png", "reset.png", "3D.png", "points.png", "plus.png",
          "minus.png", "crop.png", "pdf.png", "profiler.png", "noProfile.png", "swapPins.png",
          "info.png", "ico2d.png", "ico3d.png"}) {
        iconImage(name);
    }
}

// Packs a code into the void* user data that callbacks read back as a number.
void* userData(long code) {
    return reinterpret_cast<void*>(code);
}

// Black, outlined, and black while pressed.
void darkButton(Fl_Button* button) {
    button->color(FL_BLACK);
    button->box(FL_FREE_BOXTYPE);
    button->down_box(FL_FREE_BOXTYPE);
    button->selection_color(FL_BLACK);
}

// Creates a dark button of the given type with the named icon and the code as user data; like
// every widget built here, it joins the group that is currently open.
template <class Button>
Button* toolButton(int x, int y, int w, int h, const char* iconName, long code) {
    auto* button = new Button(x, y, w, h);
    darkButton(button);
    button->image(iconImage(iconName));
    button->user_data(userData(code));
    return button;
}

// White text and cursor on black; `when` chooses whether the callback fires on Enter only or on
// each change, which differs between the scale field and the crop fields.
Fl_Float_Input* darkInput(int x, int y, int w, int h, const char* text, Fl_When when) {
    auto* input = new Fl_Float_Input(x, y, w, h);
    input->value(text);
    input->color(FL_BLACK);
    input->textcolor(FL_WHITE);
    input->cursor_color(FL_WHITE);
    input->when(when);
    return input;
}

// A box the column's full width, 150 × 40, showing the image loaded at that size.
void logoStrip(int y, const char* relative) {
    auto* box = new Fl_Box(0, y, 150, 40);
    box->image(sharedImage(relative, 150, 40));
}

void buildToolColumn() {
    // A child window at x 2 under the menu bar, built while the main window's group is still open,
    // so the main window owns it.
    mainUi.controlsWindow = new Fl_Window(2, menuHeight, 150, viewHeight, "controls");
    mainUi.controlsWindow->color(FL_BLACK);
    registerOutlinedBox();
    // In a window lower than the column, a scroll bar brings every control within reach.
    auto* column = new ToolColumn(0, 0, 150, viewHeight, columnScrollbarWidth);
    column->box(FL_FLAT_BOX);
    column->color(FL_BLACK);

    logoStrip(5, "\\resources\\Logos\\Zelvar-RS-150x40px_REVERSED.png");
    logoStrip(45, "\\resources\\Logos\\KQ-Logo-white150-40.png");
    mainUi.openButton = toolButton<Fl_Button>(0, 85, 150, 60, "open.png", 4);
    mainUi.openButton->callback(ChooseFile);
    toolButton<Fl_Toggle_Button>(0, 147, 150, 60, "hmOn.png", 1)->callback(heatmapToggle_cb);
    toolButton<Fl_Button>(0, 209, 150, 60, "reset.png", 4)->callback(resetView_cb);

    mainUi.scaleSlider = new Fl_Hor_Nice_Slider(0, 271, 150, 30);
    // The slider's callback gets user data 0, while the minus and plus buttons beside the field
    // pass −1 and 1 to the same scale_cb.
    mainUi.scaleSlider->bounds(1e-10, 0.4);
    mainUi.scaleSlider->color(FL_BLACK);
    mainUi.scaleSlider->selection_color(FL_BLACK);
    mainUi.scaleSlider->callback(scale_cb, userData(0));

    toolButton<Fl_Button>(0, 303, 30, 40, "minus.png", -1)->callback(scale_cb);
    mainUi.scaleInput = darkInput(30, 303, 90, 40, "---", FL_WHEN_ENTER_KEY);
    mainUi.scaleInput->callback(scaleInput_cb);
    toolButton<Fl_Button>(120, 303, 30, 40, "plus.png", 1)->callback(scale_cb);

    // Both crop fields start with placeholder text and disabled, and call crop_cb on each change
    // with user data 1; the crop button beside them passes 4.
    cropMaxInput = darkInput(0, 345, 80, 40, "Maximum", FL_WHEN_CHANGED);
    cropMinInput = darkInput(0, 387, 80, 40, "Minimum", FL_WHEN_CHANGED);
    for (Fl_Float_Input* input : {cropMaxInput, cropMinInput}) {
        input->callback(crop_cb, userData(1));
        input->deactivate();
    }
    mainUi.cropButton = toolButton<Fl_Button>(80, 345, 70, 82, "crop.png", 4);
    mainUi.cropButton->callback(crop_cb);
    toolButton<Fl_Button>(0, 429, 150, 60, "pdf.png", 4)->callback(pdfReport_cb);

    // The profiler button spans the full row at y 491, while the no-profile and swap buttons split
    // that same row, so the three overlap.
    mainUi.profilerButton = toolButton<Fl_Button>(0, 491, 150, 60, "profiler.png", 1);
    mainUi.swapPinsButton = toolButton<Fl_Button>(75, 491, 75, 60, "swapPins.png", 0);
    mainUi.noProfileButton = toolButton<Fl_Button>(0, 491, 75, 60, "noProfile.png", -1);
    for (Fl_Button* button :
         {mainUi.profilerButton, mainUi.swapPinsButton, mainUi.noProfileButton}) {
        button->callback(profiler_cb);
    }
    // The info/profile switch of the settings library works the profile through these buttons'
    // action.
    profileAction = profiler_cb;
    mainUi.infoButton = toolButton<Fl_Button>(0, 553, 150, 60, "info.png", 0);
    mainUi.infoButton->callback(details_cb);
    mainUi.exportProfileButton = new Fl_Button(0, 615, 150, 40, "EXPORT PROFILE");
    darkButton(mainUi.exportProfileButton);
    mainUi.exportProfileButton->labelcolor(FL_WHITE);
    mainUi.exportProfileButton->callback(exportProfile_cb);
    // Hidden at start; opening a result shows the profiler button, and the info button when the
    // header carries result values.
    for (Fl_Button* button : {mainUi.profilerButton, mainUi.swapPinsButton, mainUi.noProfileButton,
                              mainUi.infoButton, mainUi.exportProfileButton}) {
        button->hide();
    }
    buildCursorReadout(5, 665, 145, 60);
    column->finish();
    // The column takes every change of the controls window's size.
    mainUi.controlsWindow->resizable(column);
    mainUi.controlsWindow->end();
}

void buildConsoleWindow() {
    // Built inside the main window and hidden; its display shows consoleBuffer, and the input line
    // below it has no callback.
    mainUi.consoleWindow = new Fl_Window(135, 650, 1160, 150, "Console");
    mainUi.consoleWindow->resizable(mainUi.mainWindow);
    auto* display = new Fl_Text_Display(0, 0, 1160, 120);
    display->buffer(consoleBuffer);
    new Fl_Input(0, 120, 1160, 30);
    mainUi.consoleWindow->end();
    mainUi.consoleWindow->hide();
}

} // namespace

void buildMainWindow() {
    // Registers the image formats, so sharedImage and iconImage can load PNG files by name.
    fl_register_images();

    auto* window = new ShellWindow(windowWidth, windowHeight, "Zelvar Reader Software");
    mainUi.mainWindow = window;
    window->size_range(minimumWindowWidth, minimumWindowHeight);
    window->color(FL_BLACK);
    // Closing the main window runs quit_cb rather than the default hide.
    window->callback(quit_cb);
    setWindowIcon(window);

    mainUi.menuBar = new Fl_Menu_Bar(0, 0, windowWidth, menuHeight);
    mainUi.menuBar->color(FL_BLACK);
    mainUi.menuBar->textcolor(FL_WHITE);
    // Built before the view exists, so the axis key item starts checked.
    buildMainMenu();

    preloadImages();

    // Hidden until a result is opened.
    auto* view = new GLWindow(150, menuHeight, viewWidth, viewHeight, "TestOPGL", mainUi.document);
    mainUi.document.setShowBudget(zelvar::bytesWithView);
    mainUi.glWindow = view;
    view->hide();
    view->resizable(window);
    view->end();
    view->setBaseDirectory(exeDirectory);
    // Each model rebuild refreshes the true extremes, the drawn scale and the statistics window.
    view->modelRebuilt = [] {
        showTrueExtremes();
        showDrawnScale();
        updateStatisticsWindow();
    };
    // A failed draw becomes an alert naming the file by its shown name.
    view->reportDrawFailure = [](const std::string& filePath, DrawFailure why) {
        fl_alert("%s", drawFailureText(zelvar::shownName(filePath), why).c_str());
    };

    // Until a result is open the logo covers the view area.
    mainUi.logoBox = new Fl_Box(140, menuHeight, viewWidth, viewHeight);
    mainUi.logoBox->image(sharedImage(logoFile, logoWidth, logoHeight));

    buildToolColumn();
    buildConsoleWindow();
    window->resizable(view);
    mainUi.detailsPanel.buildWindow();
    // From here on, each result the document opens is shown in this window.
    showOpenedResults();

    window->end();
    // Left hidden; main shows it after any file named on the command line has been opened.
    window->hide();

    buildAboutWindow();
    buildFilterSettingsWindow();
    // The shell's flag and the view's flag are set together, so both start with detailed rendering
    // on.
    mainUi.detailedRenderingState = true;
    view->detailedRendering = true;
    buildEditHeatmapWindow();
    buildStatisticsWindow();
}

void destroyMainWindow() {
    // The main window holds the view, the tool column, the console and the details panel.
    for (Fl_Window* window :
         {mainUi.aboutWindow, mainUi.filterSettingsWindow, mainUi.editHeatmapWindow,
          mainUi.statisticsWindow, mainUi.mainWindow}) {
        delete window;
    }
    // Every pointer in mainUi's shell parts is then reset, so none points to a deleted widget and
    // buildMainWindow can build again.
    static_cast<ShellParts&>(mainUi) = ShellParts{};
    // Its cells are built again with the next shell, on the buffers it keeps.
    mainUi.detailsPanel.window = nullptr;
}
