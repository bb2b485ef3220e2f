/*
 * Flushes and waits on the toolkit's X connection, if it has one.
 */
#include "view/gl_view/display_sync.h"

#include <FL/x.H>

namespace zelvar {

void syncWithDisplay() {
    if (fl_display != nullptr) {
        XSync(fl_display, False);
    }
}

} // namespace zelvar
