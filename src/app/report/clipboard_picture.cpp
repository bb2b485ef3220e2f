#include "app/report/clipboard_picture.h"

#include "platform/png_file.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xatom.h>

#include <array>
#include <string>

namespace {

// The PNG of the picture the toolkit holds on the clipboard; empty when it holds none of ours.
std::string offeredPng;

Atom atom(const char* name) {
    return XInternAtom(fl_display, name, False);
}

// The toolkit answers for image/bmp but knows of no other image form: the requests for the
// clipboard's list of forms and for image/png are answered here, before the toolkit sees them.
void answer(const XSelectionRequestEvent& request) {
    const Atom targets = atom("TARGETS");
    const Atom png = atom("image/png");
    // An old client names no property: the target then serves as one.
    const Atom property = request.property != None ? request.property : request.target;
    if (request.target == targets) {
        const std::array<Atom, 3> offered = {targets, png, atom("image/bmp")};
        XChangeProperty(fl_display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered.data()),
                        static_cast<int>(offered.size()));
    } else {
        XChangeProperty(fl_display, request.requestor, property, png, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offeredPng.data()),
                        static_cast<int>(offeredPng.size()));
    }
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = request.display;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.property = property;
    reply.xselection.time = request.time;
    XSendEvent(fl_display, request.requestor, False, 0, &reply);
}

// Whether the toolkit still holds our picture on the clipboard. Another client that takes the
// clipboard sends the toolkit a SelectionClear first; a text the program copies since replaces
// the toolkit's image.
bool pictureHeld() {
    return !offeredPng.empty() && Fl::clipboard_contains(Fl::clipboard_image) != 0;
}

int handleClipboardEvent(void* event, void*) {
    const auto& xevent = *static_cast<const XEvent*>(event);
    const Atom clipboard = atom("CLIPBOARD");
    if (xevent.type == SelectionClear && xevent.xselectionclear.selection == clipboard) {
        // The toolkit lets its own copy go as well.
        offeredPng.clear();
        return 0;
    }
    if (xevent.type != SelectionRequest || xevent.xselectionrequest.selection != clipboard ||
        !pictureHeld()) {
        return 0;
    }
    const XSelectionRequestEvent& request = xevent.xselectionrequest;
    if (request.target != atom("TARGETS") && request.target != atom("image/png")) {
        return 0;
    }
    answer(request);
    return 1;
}

} // namespace

void offerOnClipboard(const zelvar::RgbImage& picture) {
    static const bool handlerAdded = [] {
        Fl::add_system_handler(handleClipboardEvent, nullptr);
        return true;
    }();
    static_cast<void>(handlerAdded);
    // The toolkit keeps its own copy for whoever pastes it as a bitmap.
    Fl::copy_image(picture.pixels.data(), picture.width, picture.height, 1);
    offeredPng = zelvar::pngBytes(picture).value_or(std::string());
}
