/*
 * Opens a bare GL window for tests and loads the GL entry points into its context.
 */
#include "tests/gui/bare_gl_window.h"

#include <FL/Fl.H>

namespace shelltest {

std::unique_ptr<BareGlWindow> openBareGlWindow(int w, int h, const char* label) {
    auto window = std::make_unique<BareGlWindow>(w, h, label);
    window->show();
    // This makes at most 50 waits of up to 0.1 s each; GLEW is loaded even if the window never
    // shows.
    for (int i = 0; i < 50 && !window->shown(); ++i) {
        Fl::wait(0.1);
    }
    Fl::flush();
    window->make_current();
    if (glewInit() != GLEW_OK) {
        return nullptr;
    }
    return window;
}

} // namespace shelltest
