/*
 * Owns one InstrumentLink and its console window, and drives the link from the FLTK event loop.
 * After every open, cancel, send or pump, rewatch registers the link's current handle for reading
 * or writing and sets a timeout at the link's next deadline. Both callbacks pump the link and then
 * register again. The global networkSession points at the current session; replacing it deletes
 * the old session, whose destructor removes its handle and timeout.
 */
#include "app/connection_window/network_session.h"

#include "app/shell_state/outside_any_group.h"

#include <FL/Fl.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Window.H>

#include <algorithm>
#include <chrono>

NetworkSession* networkSession = nullptr;

NetworkSession::NetworkSession(std::function<void(const std::string&)> onStatus,
                               zelvar::LinkLimits limits)
    : instrument(limits), lines(std::make_unique<Fl_Text_Buffer>(0, 1024)) {
    const OutsideAnyGroup topLevel;
    window = new Fl_Window(500, 250, "Connection Console");
    auto* display = new Fl_Text_Display(0, 0, 500, 250);
    display->buffer(lines.get());
    window->end();
    window->hide();
    // Each status line from the link goes to the console first, then to onStatus when one was
    // given.
    instrument.onStatus = [this, onStatus = std::move(onStatus)](const std::string& line) {
        note(line);
        if (onStatus) {
            onStatus(line);
        }
    };
}

NetworkSession::~NetworkSession() {
    // Both registrations carry this pointer, so they are removed before the object goes; otherwise
    // a later callback would reach a deleted session.
    if (watched >= 0) {
        Fl::remove_fd(watched);
    }
    Fl::remove_timeout(deadline_cb, this);
    // The display lets go of the text buffer as it is deleted, so it goes first.
    delete window;
}

void NetworkSession::open(const zelvar::LinkTarget& target) {
    instrument.open(target);
    rewatch();
}

void NetworkSession::cancel() {
    instrument.cancel();
    rewatch();
}

zelvar::SendOutcome NetworkSession::send(std::span<const uint8_t> bytes) {
    const zelvar::SendOutcome outcome = instrument.send(bytes);
    rewatch();
    return outcome;
}

void NetworkSession::note(const std::string& line) {
    lines->append((line + "\n").c_str());
}

void NetworkSession::rewatch() {
    // The old handle is dropped first because the link may have closed or replaced it; a negative
    // handle means there is nothing to watch.
    if (watched >= 0) {
        Fl::remove_fd(watched);
        watched = -1;
    }
    const zelvar::InstrumentLink::Watch watch = instrument.watch();
    if (watch.handle >= 0) {
        const int when = (watch.read ? FL_READ : 0) | (watch.write ? FL_WRITE : 0);
        Fl::add_fd(watch.handle, when, pump_cb, this);
        watched = watch.handle;
    }
    Fl::remove_timeout(deadline_cb, this);
    if (const auto deadline = instrument.deadline()) {
        const std::chrono::duration<double> left = *deadline - zelvar::InstrumentLink::Clock::now();
        // A deadline that has already passed gives a negative delay, which is clamped to 0 so the
        // timeout fires on the next pass of the loop.
        Fl::add_timeout(std::max(left.count(), 0.0), deadline_cb, this);
    }
}

void NetworkSession::pump_cb(int, void* session) {
    auto* self = static_cast<NetworkSession*>(session);
    self->instrument.pump();
    self->rewatch();
}

void NetworkSession::deadline_cb(void* session) {
    // A timeout pumps exactly as handle activity does; pump_cb ignores its handle argument.
    pump_cb(-1, session);
}

void replaceNetworkSession(NetworkSession* session) {
    delete networkSession;
    networkSession = session;
}
