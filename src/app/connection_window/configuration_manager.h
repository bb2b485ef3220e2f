// The window where the user names the instrument's address, port and transport, and opens the
// connection the measurement request sends on.
#pragma once

class Fl_Box;
class Fl_Choice;
class Fl_Input;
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
    // Says whether the last "Open Connection" connected, and why not.
    Fl_Box* statusBox = nullptr;
};

// Built before main, like the windows the main window builds, and never destroyed.
extern ConfigurationManager configurationManager;

// "Open Connection": passes the button's window's user data, the button and the manager on.
void openConnection_cb(Fl_Widget* button, void* manager);

// Checks the host, port and transport and, when they hold, connects and makes the connection
// the current session; otherwise says in the window what is wrong and keeps the session it had.
void launchSession(void* windowData, Fl_Widget* button, ConfigurationManager* manager);
