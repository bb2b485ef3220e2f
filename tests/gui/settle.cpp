#include "tests/gui/settle.h"

#include "view/gl_view/display_sync.h"
#include "view/gl_view/gl_window.h"

#include <FL/Fl.H>

namespace shelltest {

void settle() {
    // A map or a redraw makes the server send exposes, which ask for redraws, and a window's
    // draw may damage another (the view's draw has the profile window sample new pins), and a
    // slow full frame is drawn in slices over several rounds: go round until a round leaves
    // nothing behind.
    for (;;) {
        Fl::flush();
        zelvar::syncWithDisplay();
        if (!Fl::ready() && !Fl::damage() && !GLWindow::anySlicing()) {
            return;
        }
        Fl::check();
    }
}

} // namespace shelltest
