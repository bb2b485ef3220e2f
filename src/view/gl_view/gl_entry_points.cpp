#include "view/gl_view/gl_entry_points.h"

// GLEW must come before any toolkit GL header.
#include <GL/glew.h>

#include "platform/log_line.h"

#include <FL/Fl.H>
#include <FL/Fl_Gl_Window.H>

namespace zelvar {

namespace {

bool pending = true;
bool ready = false;

} // namespace

void loadGlEntryPoints(Fl_Gl_Window& window) {
    if (!pending) {
        return;
    }
    window.make_current();
    // Without memory for it the driver makes no context; a later show tries again.
    if (window.context() == nullptr) {
        return;
    }
    pending = false;
    logLine("Initializing GLEW");
    const GLenum result = glewInit();
    if (result != GLEW_OK) {
        Fl::warning("glewInit() failed returning %u", result);
        return;
    }
    ready = true;
}

bool glEntryPointsReady() {
    return ready;
}

} // namespace zelvar
