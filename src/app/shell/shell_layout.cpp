/*
 * Recomputes the rectangles of the tool column, view, profile window and details panel from the
 * main window's present size, whether the panel is visible, and whether the profile is open.
 */
#include "app/shell/shell_layout.h"

#include "app/shell_state/main_ui.h"
#include "view/gl_view/gl_window.h"
#include "view/gl_view/profiler.h"

#include <FL/Fl_Window.H>

void fitShellToWindow() {
    const Fl_Window& main = *mainUi.mainWindow;
    const int belowMenu = main.h() - menuBarHeight;
    mainUi.controlsWindow->resize(mainUi.controlsWindow->x(), menuBarHeight, toolColumnWidth,
                                  belowMenu);

    GLWindow& view = *mainUi.glWindow;
    Fl_Window& panel = *mainUi.detailsPanel.window;
    // For example, a window 1200 wide with the panel visible leaves 1200 - 150 - 220 = 830 for the
    // view and the profile window.
    const int width = main.w() - toolColumnWidth - (panel.visible() ? detailsPanelWidth : 0);
    view.resize(toolColumnWidth, menuBarHeight, width, viewHeightIn(main.h(), view.profilerShown));
    if (view.profilerShown) {
        view.profiler->resize(toolColumnWidth, main.h() - profileHeight, width, profileHeight);
    }
    panel.resize(toolColumnWidth + width, menuBarHeight, detailsPanelWidth, belowMenu);
}
