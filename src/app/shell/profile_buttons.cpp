/*
 * Handles the profile buttons by the number passed as user data. Opening or closing the profile
 * window changes which buttons show and lays the main window out again. Swapping pins and
 * switching the pin mode go straight to the view. Every press, including one with an unknown code,
 * ends in a redraw of the view.
 */
#include "app/shell/profile_buttons.h"

#include "app/shell/shell_layout.h"
#include "app/shell_state/main_ui.h"
#include "platform/log_line.h"
#include "view/gl_view/gl_window.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Shared_Image.H>

#include <string>

namespace {

constexpr long openCode = 1;
constexpr long closeCode = -1;
constexpr long swapCode = 0;
constexpr long pinModeCode = 4;

// Beside the details panel while it is shown.
void openProfile(GLWindow& view) {
    view.openProfile();
    // This comes after view.openProfile(), because the layout reads the view's profile state to
    // give the profile window its strip at the bottom.
    fitShellToWindow();
    mainUi.profilerButton->hide();
    mainUi.noProfileButton->show();
    mainUi.swapPinsButton->show();
    mainUi.exportProfileButton->show();
}

// The view takes the height back, beside the details panel while it is shown.
void closeProfile(GLWindow& view) {
    mainUi.noProfileButton->hide();
    mainUi.swapPinsButton->hide();
    mainUi.exportProfileButton->hide();
    mainUi.profilerButton->show();
    view.closeProfile();
    fitShellToWindow();
    // The panel window is shown again only while the details panel reports a width, so a closed
    // panel stays hidden.
    if (mainUi.detailsPanel.shownWidth() > 0) {
        logLine("SHOWN");
        mainUi.detailsPanel.window->show();
    }
}

// The button shows the mode a press switches to.
void switchPinMode(Fl_Widget& widget, GLWindow& view) {
    const std::string icon = view.moveBothPins ? "gridmode.png" : "pinmode.png";
    const std::string path = resourceFile(("\\resources\\Icons\\" + icon).c_str());
    widget.image(Fl_Shared_Image::get(path.c_str()));
    view.setMoveBothPins(!view.moveBothPins);
}

} // namespace

void profiler_cb(Fl_Widget* widget, void* code) {
    GLWindow& view = *mainUi.glWindow;
    // The code is an integer carried in the user data pointer. Any value other than the four codes
    // only redraws the view.
    switch (reinterpret_cast<long>(code)) {
    case openCode:
        openProfile(view);
        break;
    case closeCode:
        closeProfile(view);
        break;
    case swapCode:
        view.swapPins();
        break;
    case pinModeCode:
        switchPinMode(*widget, view);
        break;
    default:
        break;
    }
    view.redraw();
}
