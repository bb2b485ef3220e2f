// Client messages to the viewer's windows, as a window manager, a test or a benchmark sends them.
//   x-message delete WINDOW_ID    asks the window to close (WM_DELETE_WINDOW)
//   x-message sync PID NUMBER     a sync request to a window of the process: once the process has
//                                 handled everything queued before it, it writes
//                                 "Idle after sync NUMBER"
//   x-message echo PID NUMBER     an echo request: the process writes "Echo NUMBER" as soon as
//                                 its event loop handles it
//   x-message echoes PID PERIOD   echo requests numbered from 1, one every PERIOD milliseconds
//                                 until the tool is ended; writes "NUMBER MICROSECONDS" (since
//                                 the epoch) on standard output as each is sent
// WINDOW_ID is decimal or 0x hex.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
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

// Sends the request to a window of the process: any will do, and one may close meanwhile.
bool sendToProcess(Display* display, unsigned long pid, Atom request, long value) {
    for (const Window window : windowsOf(display, pid)) {
        if (send(display, window, request, value, 0)) {
            return true;
        }
    }
    return false;
}

// Sends numbered echo requests on a fixed schedule, every `periodMs`, while the process has a
// window; a late send does not move the ones after it.
bool sendEchoes(Display* display, unsigned long pid, unsigned long periodMs) {
    const Atom request = XInternAtom(display, "ZELVAR_ECHO", False);
    timespec due{};
    clock_gettime(CLOCK_MONOTONIC, &due);
    for (long echo = 1;; ++echo) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        if (!sendToProcess(display, pid, request, echo)) {
            return echo > 1;
        }
        std::printf("%ld %lld\n", echo,
                    static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000);
        std::fflush(stdout);
        due.tv_nsec += static_cast<long>(periodMs) * 1000000;
        due.tv_sec += due.tv_nsec / 1000000000;
        due.tv_nsec %= 1000000000;
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr);
    }
}

int usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s delete WINDOW_ID | sync PID NUMBER | echo PID NUMBER |"
                 " echoes PID PERIOD\n",
                 program);
    return 2;
}

// The client message type of a numbered request to a process; nullptr for other commands.
const char* requestType(const char* command) {
    if (std::strcmp(command, "sync") == 0) {
        return "ZELVAR_SYNC";
    }
    if (std::strcmp(command, "echo") == 0) {
        return "ZELVAR_ECHO";
    }
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    const bool remove = argc == 3 && std::strcmp(argv[1], "delete") == 0;
    const char* numbered = argc == 4 ? requestType(argv[1]) : nullptr;
    const bool echoes = argc == 4 && std::strcmp(argv[1], "echoes") == 0;
    const std::optional<unsigned long> target = argc >= 3 ? number(argv[2]) : std::nullopt;
    const std::optional<unsigned long> value = argc == 4 ? number(argv[3]) : 0;
    if (!(remove || numbered || echoes) || !target || !value) {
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
    } else if (echoes) {
        sent = *value > 0 && sendEchoes(display, *target, *value);
    } else {
        sent = sendToProcess(display, *target, XInternAtom(display, numbered, False),
                             static_cast<long>(*value));
    }
    XCloseDisplay(display);
    if (!sent) {
        std::fprintf(stderr, "%s: no window to send to\n", argv[0]);
    }
    return sent ? 0 : 1;
}
