// The open link to the instrument as the GUI holds it: the link itself, pumped from the toolkit's
// event loop so that no network call ever holds the GUI, and a console window that lists what
// happened on the link.
#pragma once

#include "link/connection/instrument_link.h"

#include <functional>
#include <memory>
#include <span>
#include <string>

class Fl_Text_Buffer;
class Fl_Window;

class NetworkSession {
  public:
    // A closed link; every line it tells goes to the console and to `onStatus`.
    explicit NetworkSession(std::function<void(const std::string&)> onStatus,
                            zelvar::LinkLimits limits = {});
    ~NetworkSession();
    NetworkSession(const NetworkSession&) = delete;
    NetworkSession& operator=(const NetworkSession&) = delete;

    // The session's console, hidden until the settings window's "Console" page shows it.
    Fl_Window* window = nullptr;

    // Starts connecting; the event loop carries the attempt on.
    void open(const zelvar::LinkTarget& target);
    // Gives up connecting, or closes the connection.
    void cancel();
    // Queues the bytes on the link and sends what the system takes at once.
    zelvar::SendOutcome send(std::span<const uint8_t> bytes);

    const zelvar::InstrumentLink& link() const { return instrument; }

    // Adds a line to the console.
    void note(const std::string& line);

  private:
    // Hands the link's handle and time limit to the event loop anew after the link has moved on.
    void rewatch();
    static void pump_cb(int handle, void* session);
    static void deadline_cb(void* session);

    zelvar::InstrumentLink instrument;
    std::unique_ptr<Fl_Text_Buffer> lines;
    int watched = -1;
};

// The current session, or null while no connection has been opened.
extern NetworkSession* networkSession;

// Makes `session` the current one; the one before is closed and deleted.
void replaceNetworkSession(NetworkSession* session);
