#include "app/shell_state/window_place.h"

#include "app/shell_state/main_ui.h"

#include <FL/Fl_Window.H>

#include <algorithm>

namespace {

// Room left above the window for the main window's menu bar.
constexpr int menuClearance = 30;
constexpr int rightMargin = 10;

} // namespace

void placeBelowMainMenu(Fl_Window& window, WindowSide side) {
    const Fl_Window& main = *mainUi.mainWindow;
    const int room = main.w() - window.w();
    const int left = side == WindowSide::middle ? room / 2 : room - rightMargin;
    window.position(main.x() + std::max(left, 0), main.y() + menuClearance);
}
