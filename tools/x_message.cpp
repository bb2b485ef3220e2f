// Client messages to the viewer's windows, as a window manager or a test sends them.
//   x-message delete WINDOW_ID   asks the window to close (WM_DELETE_WINDOW)
//   x-message sync PID NUMBER    a sync request to a window of the process: once the process has
//                                handled everything queued before it, it writes
//                                "Idle after sync NUMBER"
// WINDOW_ID is decimal or 0x hex.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace {

bool failed = false;

int noteError(Display*, XErrorEvent*) {
    failed = true;
    return 0;
}

std::optional<unsigned long> number(const char* text) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 0);
    if (end == text || *end != '\0') {
        return std::nullopt;
    }
    return value;
}

// Sends the message; false when the window is gone.
bool send(Display* display, Window window, Atom type, long first, long second) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = second;
    failed = false;
    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    return sent != 0 && !failed;
}

std::optional<unsigned long> processOf(Display* display, Window window, Atom pidAtom) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::optional<unsigned long> pid;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &remaining, &data) == Success &&
        type == XA_CARDINAL && format == 32 && count == 1) {
        unsigned long value = 0;
        std::memcpy(&value, data, sizeof value);
        pid = value;
    }
    if (data != nullptr) {
        XFree(data);
    }
    return pid;
}

// The top-level windows of the process, which the toolkit marks with its id.
std::vector<Window> windowsOf(Display* display, unsigned long pid) {
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<Window> found;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) {
        return found;
    }
    for (unsigned int i = 0; i < count; ++i) {
        if (processOf(display, children[i], pidAtom) == pid) {
            found.push_back(children[i]);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

int usage(const char* program) {
    std::fprintf(stderr, "usage: %s delete WINDOW_ID | sync PID NUMBER\n", program);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const bool remove = argc == 3 && std::strcmp(argv[1], "delete") == 0;
    const bool sync = argc == 4 && std::strcmp(argv[1], "sync") == 0;
    const std::optional<unsigned long> target = argc >= 3 ? number(argv[2]) : std::nullopt;
    const std::optional<unsigned long> count = sync ? number(argv[3]) : 0;
    if (!(remove || sync) || !target || !count) {
        return usage(argv[0]);
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(noteError);
    bool sent = false;
    if (remove) {
        const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
        const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
        sent = send(display, *target, protocols, static_cast<long>(deleteWindow), CurrentTime);
    } else {
        // Any window of the process will do; one may close meanwhile.
        const Atom request = XInternAtom(display, "ZELVAR_SYNC", False);
        for (const Window window : windowsOf(display, *target)) {
            if (send(display, window, request, static_cast<long>(*count), 0)) {
                sent = true;
                break;
            }
        }
    }
    XCloseDisplay(display);
    if (!sent) {
        std::fprintf(stderr, "%s: no window to send to\n", argv[0]);
    }
    return sent ? 0 : 1;
}
