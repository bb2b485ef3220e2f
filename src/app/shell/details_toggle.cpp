/*
 * The info button's callback. It shows or hides the details panel and refits the shell's layout
 * with fitShellToWindow. The detailsHidden flag records the panel's state and flips after each
 * press. When the panel is shown while the profiler is not, the callback logs the sizes of the
 * view, the main window and the panel.
 */
#include "app/shell/details_toggle.h"

#include "app/shell/shell_layout.h"
#include "app/shell_state/main_ui.h"
#include "platform/log_line.h"
#include "view/gl_view/gl_window.h"

#include <FL/Fl_Window.H>

namespace {

void logGeometry(const char* what, const char* height, const char* x, const char* y,
                 const Fl_Widget& widget) {
    logLine(what, widget.w());
    logLine(height, widget.h());
    logLine(x, widget.x());
    logLine(y, widget.y());
}

} // namespace

void details_cb(Fl_Widget*, void*) {
    // All three mainUi pointers are dereferenced, so the main window, the view and the details
    // panel must exist.
    const Fl_Window& main = *mainUi.mainWindow;
    const GLWindow& view = *mainUi.glWindow;
    Fl_Window& panel = *mainUi.detailsPanel.window;
    if (mainUi.detailsHidden) {
        panel.show();
        // With the profile open, the view and the profile window narrow alike.
        fitShellToWindow();
        if (!view.profilerShown) {
            logGeometry("OPGL WIDTH: ", "OPGL Height: ", "OPGL X: ", "OPGL y: ", view);
            logGeometry("WINDOW WIDTH: ", "WINDOW Height: ", "WINDOW x: ", "WINDOW y: ", main);
            logGeometry("Details Width: ", "Details Height: ", "Details X: ", "Details Y: ", panel);
        }
    } else {
        panel.hide();
        fitShellToWindow();
    }
    // Flipped after the work, so it describes the state the next press starts from.
    mainUi.detailsHidden = !mainUi.detailsHidden;
}
