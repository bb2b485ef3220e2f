#include "app/connection_window/network_session.h"

#include "app/shell_state/outside_any_group.h"

#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Window.H>

NetworkSession* networkSession = nullptr;

NetworkSession::NetworkSession(zelvar::Socket connected, const std::string& peer)
    : socket(std::move(connected)), lines(std::make_unique<Fl_Text_Buffer>(0, 1024)) {
    const OutsideAnyGroup topLevel;
    window = new Fl_Window(500, 250, "Connection Console");
    auto* display = new Fl_Text_Display(0, 0, 500, 250);
    display->buffer(lines.get());
    window->end();
    window->hide();
    note("Connected to " + peer);
}

NetworkSession::~NetworkSession() {
    // The display lets go of the text buffer as it is deleted, so it goes first.
    delete window;
}

void NetworkSession::note(const std::string& line) {
    lines->append((line + "\n").c_str());
}

void replaceNetworkSession(NetworkSession* session) {
    delete networkSession;
    networkSession = session;
}
