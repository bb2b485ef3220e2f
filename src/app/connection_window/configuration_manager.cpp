#include "app/connection_window/configuration_manager.h"

#include "app/connection_window/network_session.h"
#include "app/shell_state/outside_any_group.h"
#include "data/records/log_line.h"
#include "link/framing/link_address.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Table_Row.H>
#include <FL/Fl_Window.H>

#include <string>

ConfigurationManager configurationManager;

ConfigurationManager::ConfigurationManager() {
    // A window of its own even if some group were open while static objects are made.
    const OutsideAnyGroup topLevel;
    window = new Fl_Window(550, 500, "Configuration Manager");
    hostnameInput = new Fl_Input(100, 25, 160, 25, "Hostname:");
    portInput = new Fl_Input(100, 55, 50, 25, "Port:");
    connectionChoice = new Fl_Choice(100, 85, 100, 25, "Connection:");
    connectionChoice->add("TCP");
    connectionChoice->add("UDP");
    connectionChoice->value(0);
    new Fl_Input(100, 115, 200, 25, "Key Path:");
    new Fl_Button(320, 115, 80, 25, "Choose");
    auto* savedConfigs = new Fl_Table_Row(50, 175, 300, 275, "Saved Configs");
    savedConfigs->end();
    new Fl_Button(370, 175, 75, 25, "Save");
    new Fl_Button(370, 205, 75, 25, "Load");
    new Fl_Button(370, 235, 75, 25, "Delete");
    auto* connectButton = new Fl_Button(370, 400, 150, 25, "Open Connection");
    statusBox = new Fl_Box(50, 460, 470, 25);
    statusBox->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
    window->end();

    hostname = hostnameInput;
    port = portInput;
    connection = connectionChoice;
    connectButton->callback(openConnection_cb, this);
    window->hide();
}

void openConnection_cb(Fl_Widget* button, void* manager) {
    launchSession(button->top_window()->user_data(), button,
                  static_cast<ConfigurationManager*>(manager));
}

namespace {

void say(ConfigurationManager* manager, const std::string& text) {
    logLine(text);
    manager->statusBox->copy_label(text.c_str());
}

} // namespace

void launchSession(void*, Fl_Widget*, ConfigurationManager* manager) {
    const std::string host = manager->hostname->value();
    const std::string portText = manager->port->value();
    const int transportIndex = manager->connection->value();

    const auto port = parsePort(portText);
    if (!port) {
        say(manager, "Port must be a number from 1 to 65535.");
        return;
    }
    const auto address = parseIpAddress(host);
    if (!address) {
        say(manager, "Hostname must be an IPv4 address such as 127.0.0.1.");
        return;
    }
    if (transportIndex != 0 && transportIndex != 1) {
        say(manager, "Choose TCP or UDP.");
        return;
    }
    const auto transport = transportIndex == 0 ? zelvar::Transport::tcp : zelvar::Transport::udp;
    const std::string peer =
        host + ":" + std::to_string(*port) + (transportIndex == 0 ? " over TCP" : " over UDP");

    std::string error;
    zelvar::Socket socket =
        zelvar::Socket::connectTo(addressOctets(*address), *port, transport, error);
    if (!socket.isOpen()) {
        say(manager, "Could not connect to " + peer + " (" + error + ").");
        return;
    }
    replaceNetworkSession(new NetworkSession(std::move(socket), peer));
    say(manager, "Connected to " + peer + ".");
    logLine("Session Launched");
}
