/*
 * Routes the profile buttons through one callback whose user data picks the action. Open and close
 * resize the view and the profile and swap which buttons are shown. Swap exchanges the pins, and
 * pin mode toggles how the pins move along with the button's icon. The view is redrawn after every
 * code, unknown ones included.
 */
#include "app/profile_buttons.h"

#include "app/main_ui.h"
#include "app/shell_layout.h"
#include "view/gl_window.h"
#include "view/profiler.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Shared_Image.H>
#include <FL/Fl_Window.H>

#include <string>

namespace {

constexpr long openCode = 1;
constexpr long closeCode = -1;
constexpr long swapCode = 0;
constexpr long pinModeCode = 4;

void openProfile(GLWindow& view) {
    const Fl_Window& main = *mainUi.mainWindow;
    const int width = main.w() - toolColumnWidth;
    view.resize(view.x(), view.y(), width, viewHeightIn(main.h(), true));
    // The profile fills the bottom profileHeight pixels of the main window, right of the tool
    // column and as wide as the view.
    view.profiler->resize(toolColumnWidth, main.h() - profileHeight, width, profileHeight);
    profilerButton->hide();
    noProfileButton->show();
    swapPinsButton->show();
    view.openProfile();
}

void closeProfile(GLWindow& view) {
    noProfileButton->hide();
    swapPinsButton->hide();
    profilerButton->show();
    const Fl_Window& main = *mainUi.mainWindow;
    view.resize(view.x(), view.y(), main.w() - toolColumnWidth, viewHeightIn(main.h(), false));
    view.closeProfile();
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
    // The code was stored as the user data pointer; codes other than 1, -1, 0 and 4 do nothing but
    // redraw.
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
