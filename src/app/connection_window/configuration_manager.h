// The window where the user names the instrument's host, port and transport, opens the
// connection the measurement request sends on, requests a measurement, and keeps named
// connection settings.
#pragma once

#include "link/connection/connection_settings.h"

#include <string>
#include <vector>

class Fl_Box;
class Fl_Button;
class Fl_Choice;
class Fl_Input;
class Fl_Table_Row;
class Fl_Widget;
class Fl_Window;

class ConfigurationManager {
  public:
    // Builds the window, hidden.
    ConfigurationManager();

    // What "Open Connection" reads: the same widgets as the three fields below.
    Fl_Input* hostname = nullptr;
    Fl_Input* port = nullptr;
    Fl_Choice* connection = nullptr;

    Fl_Window* window = nullptr;
    Fl_Input* hostnameInput = nullptr;
    Fl_Input* portInput = nullptr;
    Fl_Choice* connectionChoice = nullptr;
    // The name "Save" keeps the fields under.
    Fl_Input* nameInput = nullptr;
    // One row per saved connection, in `saved`'s order; "Load" and "Delete" act on the selected.
    Fl_Table_Row* savedConfigs = nullptr;
    std::vector<zelvar::SavedConnection> saved;
    // Active only while a connection attempt runs.
    Fl_Button* cancelButton = nullptr;
    // Active only while a connection is open.
    Fl_Button* closeButton = nullptr;
    // The status line: what the link and the last action did, and why not; wrapped within the
    // window, whole in its tooltip.
    Fl_Box* statusBox = nullptr;

    // Shows the window inside the main window, below its menu bar, with the saved connections
    // as their file holds them now.
    void show();
    // Reads the saved connections from their file into the table; says why when it cannot.
    void reloadSaved();
    // Sets the buttons after the link's state.
    void followLinkState();
};

// Built before main, like the windows the main window builds, and never destroyed.
extern ConfigurationManager configurationManager;

// Shows the line in the window's status line.
void showConnectionStatus(const std::string& line);
// Shows the line in the window's status line and writes it to standard output.
void sayConnectionStatus(const std::string& line);

// "Request Measurement": sends the measurement request on the current session; the outcome shows
// in the status line.
void takeMeasurement_cb(Fl_Widget* widget, void* unused);

// "Open Connection": passes the button's window's user data, the button and the manager on.
void openConnection_cb(Fl_Widget* button, void* manager);

// Checks the port and transport and, when they hold, starts connecting to the host in a new
// session that replaces the current one; otherwise says in the window what is wrong and keeps
// the session it had. Never waits for the network.
void launchSession(void* windowData, Fl_Widget* button, ConfigurationManager* manager);
