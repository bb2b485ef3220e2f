#include "tests/gui/settle.h"

#include "view/display_sync.h"

#include <FL/Fl.H>

namespace shelltest {

void settle() {
    // A map or a redraw makes the server send exposes, which ask for redraws: go round until
    // a round leaves nothing behind.
    for (;;) {
        Fl::flush();
        zelvar::syncWithDisplay();
        if (!Fl::ready()) {
            return;
        }
        Fl::check();
    }
}

} // namespace shelltest
