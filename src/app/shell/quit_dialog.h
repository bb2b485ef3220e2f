#pragma once

class Fl_Widget;

// Close request of the main window: asks whether to quit in a modal dialog.
void quit_cb(Fl_Widget* window, void* unused);

// "Yes": ends the process with status 1.
void quitYes_cb(Fl_Widget* button, void* unused);

// "No": deletes the dialog passed as user data; the main window stays open.
void quitNo_cb(Fl_Widget* button, void* dialog);
