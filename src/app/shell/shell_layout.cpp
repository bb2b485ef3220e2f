#include "app/shell/shell_layout.h"

#include "app/shell_state/main_ui.h"
#include "view/gl_view/gl_window.h"
#include "view/gl_view/profiler.h"

#include <FL/Fl_Window.H>

void fitViewAndProfile(GLWindow& view, int panelWidth) {
    const Fl_Window& main = *mainUi.mainWindow;
    const int width = main.w() - toolColumnWidth - panelWidth;
    view.resize(view.x(), view.y(), width, viewHeightIn(main.h(), view.profilerShown));
    if (view.profilerShown) {
        view.profiler->resize(toolColumnWidth, main.h() - profileHeight, width, profileHeight);
    }
}
