#include "app/shell/loop_signals.h"

#include "platform/log_line.h"
#include "view/gl_view/display_sync.h"
#include "view/gl_view/gl_window.h"

#include <FL/Fl.H>
#include <FL/x.H>

namespace {

Atom syncRequest = 0;
Atom echoRequest = 0;
long lastSync = 0;
bool handledSinceIdle = false;

// Sees every X event before the toolkit does; takes the sync and echo requests for itself.
int noteEvent(void* event, void*) {
    handledSinceIdle = true;
    const auto& x = *static_cast<const XEvent*>(event);
    if (x.type != ClientMessage) {
        return 0;
    }
    if (x.xclient.message_type == syncRequest) {
        lastSync = x.xclient.data.l[0];
        return 1;
    }
    if (x.xclient.message_type == echoRequest) {
        logLine("Echo ", x.xclient.data.l[0]);
        return 1;
    }
    return 0;
}

// Runs each time the loop is about to wait, before it draws: so it draws first itself.
void reportIdle(void*) {
    if (!handledSinceIdle) {
        return;
    }
    Fl::flush();
    // A window's draw may damage another one that was drawn before it in the same flush (the
    // view's draw has the profile window sample new pins).
    if (Fl::damage()) {
        Fl::flush();
    }
    zelvar::syncWithDisplay();
    // A view that moved draws its full frame once the motion has stopped, and a slow full frame
    // is drawn in slices over several turns of the loop: not idle before.
    if (Fl::ready() || GLWindow::anyMoving() || GLWindow::anySlicing()) {
        return; // the loop goes round again, and so does this check
    }
    handledSinceIdle = false;
    logLine("Idle after sync ", lastSync);
}

} // namespace

void startLoopSignals() {
    fl_open_display();
    syncRequest = XInternAtom(fl_display, "ZELVAR_SYNC", False);
    echoRequest = XInternAtom(fl_display, "ZELVAR_ECHO", False);
    Fl::add_system_handler(noteEvent, nullptr);
    Fl::add_check(reportIdle);
}
