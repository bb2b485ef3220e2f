/*
 * Keeps the shell's one Filter Window and its controls as globals. Building it ties the controls
 * to the open record, showing places it below the menu, and Apply hands a filtered grid to the
 * document.
 */
#include "app/filter_dialogs/filter_window.h"

#include "app/shell_state/main_ui.h"
#include "app/shell_state/window_place.h"

#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Window.H>
#include <FL/fl_ask.H>

FilterControls filterControls;

void buildFilterSettingsWindow() {
    delete mainUi.filterSettingsWindow;
    mainUi.filterSettingsWindow = new FilterDialogWindow(filterControls, filterApply_cb, hide_cb);
    // Built hidden; only showFilterSettingsWindow shows it.
    mainUi.filterSettingsWindow->hide();
    filterControls.data = &mainUi.document.record();
}

void showFilterSettingsWindow() {
    placeBelowMainMenu(*mainUi.filterSettingsWindow, WindowSide::right);
    mainUi.filterSettingsWindow->show();
}

void markFilterItem(bool on) {
    const int item = mainUi.menuBar->find_index("&Options/&Filter");
    // find_index gives -1 when the menu lacks the item, and then nothing changes.
    if (item >= 0) {
        const int mode = mainUi.menuBar->mode(item);
        mainUi.menuBar->mode(item, on ? mode | FL_MENU_VALUE : mode & ~FL_MENU_VALUE);
    }
}

void filterApply_cb(Fl_Widget*, void* controls) {
    auto& filterData = *static_cast<FilterControls*>(controls);
    const FilterOutcome outcome = runFilter(filterData);
    if (outcome.kind == FilterOutcome::Kind::filtered) {
        mainUi.document.setFilteredGrid(filterData.output, filterData.note);
    } else if (outcome.kind == FilterOutcome::Kind::failed) {
        fl_alert("%s", outcome.reason.c_str());
    }
}
