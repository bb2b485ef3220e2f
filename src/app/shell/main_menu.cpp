#include "app/shell/main_menu.h"

#include "app/connection_window/configuration_manager.h"
#include "app/filter_dialogs/filter_window.h"
#include "app/report/picture_export.h"
#include "app/settings/settings_window.h"
#include "app/shell/edit_heatmap_window.h"
#include "app/shell/heights_export.h"
#include "app/shell/profile_export.h"
#include "app/shell/save_copy.h"
#include "app/shell/statistics_window.h"
#include "app/shell_state/main_ui.h"
#include "view/gl_view/gl_window.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Window.H>

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

struct FixedItem {
    const char* path;
    int shortcut;
    int flags;
};

constexpr const char* axisKeyPath = "&Options/Axis Key";
constexpr const char* databasePath = "&File/&Database...";

constexpr FixedItem fixedItems[] = {
    {"&File/&Open", FL_CTRL + 'o', 0},
    {databasePath, 0, 0},
    {"&File/&Save Copy as...", FL_CTRL + 's', 0},
    {"&File/&Export Profile...", 0, 0},
    {"&File/Export &Heights...", 0, 0},
    {"&File/Export &Picture...", 0, FL_MENU_DIVIDER},
    {"&File/&Quit", FL_CTRL + 'q', 0},
    {"&Edit/&Fullscreen", FL_ALT + 'f', 0},
    {axisKeyPath, 0, FL_MENU_TOGGLE | FL_MENU_VALUE},
    {"&Options/&Filter Settings", 0, 0},
    {"&Options/&Filter", 0, FL_MENU_TOGGLE},
    {"&Options/Heatmap/Scale", 0, 0},
    {"&Options/&Connections...", 0, 0},
    {"&Options/&Settings...", 0, 0},
    {"&Options/&Statistics", 0, 0},
    {"&Help/About", 0, 0},
};

void toggleFullscreen() {
    std::cout << "FULLSCREEN MODE" << std::endl;
    if (mainUi.fullscreenOn) {
        mainUi.mainWindow->fullscreen_off();
    } else {
        mainUi.mainWindow->fullscreen();
    }
    mainUi.fullscreenOn = !mainUi.fullscreenOn;
}

// Switches the view between the open grid and the filtered one, then runs Apply on the open
// record with the dialog's settings, whatever they are.
void toggleFilter() {
    zelvar::ResultDocument& document = mainUi.document;
    document.setFilterOn(!document.filter().on);
    markFilterItem(document.filter().on);
    filterControls.data = &document.record();
    filterApply_cb(nullptr, &filterControls);
}

} // namespace

void (*openDatabase)() = nullptr;

void addMenuItems() {
    // Rebuilt at every open: the check mark follows the view, which keeps its axes setting. The
    // menu is built before the view, whose axes start shown.
    const bool axesShown = mainUi.glWindow == nullptr || mainUi.glWindow->showAxes;
    for (const FixedItem& item : fixedItems) {
        if (item.path == databasePath && openDatabase == nullptr) {
            continue;
        }
        const bool unchecked = item.path == axisKeyPath && !axesShown;
        const int flags = unchecked ? item.flags & ~FL_MENU_VALUE : item.flags;
        mainUi.menuBar->add(item.path, item.shortcut, menu_cb, nullptr, flags);
    }
    markFilterItem(mainUi.document.filter().on);
}

void menu_cb(Fl_Widget* widget, void*) {
    const Fl_Menu_Item* item = static_cast<Fl_Menu_*>(widget)->mvalue();
    if (item == nullptr || item->label() == nullptr) {
        return;
    }
    // A copy: an action that rebuilds the menu frees the item and its label.
    const std::string label = item->label();

    // The open button's action: opening rebuilds this menu, so the menu reaches it through the
    // button rather than naming it.
    if (label == "&Open") {
        mainUi.openButton->do_callback();
    }
    std::cerr << '\n';
    if (label == "&Save Copy as...") {
        saveCopy();
    }
    if (label == "&Export Profile...") {
        exportProfile_cb(widget, nullptr);
    }
    if (label == "Export &Heights...") {
        exportHeights();
    }
    if (label == "Export &Picture...") {
        exportPicture();
    }
    if (label == "About") {
        mainUi.aboutWindow->show();
    }
    if (label == "&Fullscreen") {
        toggleFullscreen();
    }
    if (label == "&Filter") {
        toggleFilter();
    }
    if (label == "&Connections...") {
        configurationManager.show();
    }
    if (label == "&Filter Settings") {
        showFilterSettingsWindow();
    }
    if (label == "&Statistics") {
        showStatisticsWindow();
    }
    if (label == "Scale") {
        showEditHeatmapWindow();
    }
    if (label == "&Database...") {
        openDatabase();
    }
    if (label == "&Settings...") {
        showSettings_cb(nullptr, nullptr);
    }
    if (label == "Axis Key") {
        mainUi.glWindow->setShowAxes(!mainUi.glWindow->showAxes);
    }
    if (label == "&Quit") {
        std::exit(0);
    }
}
