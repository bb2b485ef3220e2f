// The open link to the instrument: the socket the measurement request sends on, and a console
// window that lists what happened on the link.
#pragma once

#include "platform/socket.h"

#include <memory>
#include <string>

class Fl_Text_Buffer;
class Fl_Window;

class NetworkSession {
  public:
    // Takes over a connected socket; `peer` names the far end for the console.
    NetworkSession(zelvar::Socket connected, const std::string& peer);
    ~NetworkSession();
    NetworkSession(const NetworkSession&) = delete;
    NetworkSession& operator=(const NetworkSession&) = delete;

    // The session's console, hidden until the settings window's "Console" page shows it.
    Fl_Window* window = nullptr;
    zelvar::Socket socket;

    // Adds a line to the console.
    void note(const std::string& line);

  private:
    std::unique_ptr<Fl_Text_Buffer> lines;
};

// The current session, or null while no connection has been opened.
extern NetworkSession* networkSession;

// Makes `session` the current one; the one before is closed and deleted.
void replaceNetworkSession(NetworkSession* session);
