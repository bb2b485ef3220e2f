// The six-page "Settings" window and its page switcher, opened by "Options/Settings...". The
// rendering page switches detailed rendering and the fill mode and opens the small light and
// key window. The window and its pages exist once buildSettingsWindow has run.
#pragma once

class Fl_Widget;
class Fl_Window;

extern Fl_Window* settingsWindow;
extern Fl_Window* configurationPage;
extern Fl_Window* renderingPage;
extern Fl_Window* windowPage;
extern Fl_Window* networkPage;
extern Fl_Window* aboutPage;

// Builds the window, hidden, with the configuration page on show.
void buildSettingsWindow();

// Shows the settings window (building it the first time) and gives it the keyboard focus.
void showSettings_cb(Fl_Widget* widget, void* unused);

// The page buttons: 0 to 4 show that page and hide the other four; 5 shows the current
// connection's console. Other codes, or pages not built, do nothing.
void settingsPage_cb(Fl_Widget* button, void* code);
