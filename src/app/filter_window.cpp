/*
 * Creates the empty 400 by 400 filter settings window, closes its child grouping and hides it.
 */
#include "app/filter_window.h"

#include "app/main_ui.h"

#include <FL/Fl_Window.H>

void buildFilterWindow() {
    filterSettingsWindow = new Fl_Window(0, 0, 400, 400, "Filter Window");
    filterSettingsWindow->end();
    filterSettingsWindow->hide();
}
