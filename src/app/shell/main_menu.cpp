#include "app/shell/main_menu.h"

#include "app/connection_window/configuration_manager.h"
#include "app/filter_dialogs/filter_window.h"
#include "app/report/picture_export.h"
#include "app/settings/settings_window.h"
#include "app/shell/edit_heatmap_window.h"
#include "app/shell/heights_export.h"
#include "app/shell/open_action.h"
#include "app/shell/profile_export.h"
#include "app/shell/save_copy.h"
#include "app/shell/statistics_window.h"
#include "app/shell_state/main_ui.h"
#include "data/records/log_line.h"
#include "view/gl_view/gl_window.h"

#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Window.H>
#include <FL/fl_ask.H>

#include <cstdlib>
#include <iostream>
#include <optional>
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
    if (fullscreenOn) {
        mainUi.mainWindow->fullscreen_off();
    } else {
        mainUi.mainWindow->fullscreen();
    }
    fullscreenOn = !fullscreenOn;
}

// Why the filter cannot go on for the open grid, or nothing when it has filtered it. Without a
// grid there is nothing to filter yet: the next result opened is filtered.
std::optional<std::string> filterOpenGrid(GLWindow& view) {
    if (std::optional<std::string> refusal = settingsRefusal(filterControls)) {
        return refusal;
    }
    if (!view.fileLoaded) {
        return std::nullopt;
    }
    FilterOutcome outcome = runFilter(filterControls);
    if (outcome.kind != FilterOutcome::Kind::filtered) {
        return std::move(outcome.reason);
    }
    showFiltered(view, filterControls);
    return std::nullopt;
}

// Switches the view between the open grid and its filtered grid, filtering it anew when the
// filter goes on. When it cannot, a message says why, and the view and the menu stay as they
// were.
void toggleFilter() {
    GLWindow& view = *mainUi.glWindow;
    filterControls.data = &view.res;
    if (view.filterOn) {
        view.setFilterOn(false);
        markFilterItem(false);
        return;
    }
    if (const std::optional<std::string> refusal = filterOpenGrid(view)) {
        logLine("Filter not switched on: ", *refusal);
        markFilterItem(false);
        fl_alert("%s", refusal->c_str());
        return;
    }
    // With no result open the next one opened is filtered.
    view.setFilterOn(true);
    markFilterItem(true);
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
        menuBar->add(item.path, item.shortcut, menu_cb, nullptr, flags);
    }
    markFilterItem(mainUi.glWindow != nullptr && mainUi.glWindow->filterOn);
}

void menu_cb(Fl_Widget* widget, void*) {
    const Fl_Menu_Item* item = static_cast<Fl_Menu_*>(widget)->mvalue();
    if (item == nullptr || item->label() == nullptr) {
        return;
    }
    // A copy: an action that rebuilds the menu frees the item and its label.
    const std::string label = item->label();

    if (label == "&Open") {
        ChooseFile(widget, nullptr);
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
        aboutWindow->show();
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
