#include "app/shell/main_menu.h"

#include "app/connection_window/configuration_manager.h"
#include "app/filter_dialogs/filter_window.h"
#include "app/shell/edit_heatmap_window.h"
#include "app/shell/open_action.h"
#include "app/shell/save_copy.h"
#include "app/shell/statistics_window.h"
#include "app/shell_state/main_ui.h"
#include "view/gl_view/gl_window.h"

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

constexpr FixedItem fixedItems[] = {
    {"&File/&Open", FL_CTRL + 'o', 0},
    {"&File/&Save Copy as...", FL_CTRL + 's', FL_MENU_DIVIDER},
    {"&File/&Quit", FL_CTRL + 'q', 0},
    {"&Edit/&Fullscreen", FL_ALT + 'f', 0},
    {axisKeyPath, 0, FL_MENU_TOGGLE | FL_MENU_VALUE},
    {"&Options/&Filter Settings", 0, 0},
    {"&Options/&Filter", 0, FL_MENU_TOGGLE},
    {"&Options/Heatmap/Scale", 0, 0},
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

// Switches the view between the open grid and its filtered grid, filtering it anew when the
// filter goes on.
void toggleFilter() {
    GLWindow& view = *mainUi.glWindow;
    view.setFilterOn(!view.filterOn);
    filterControls.data = &view.res;
    if (view.filterOn) {
        filterApply_cb(nullptr, &filterControls);
    }
}

} // namespace

void addMenuItems() {
    // Rebuilt at every open: the check mark follows the view, which keeps its axes setting. The
    // menu is built before the view, whose axes start shown.
    const bool axesShown = mainUi.glWindow == nullptr || mainUi.glWindow->showAxes;
    for (const FixedItem& item : fixedItems) {
        const bool unchecked = item.path == axisKeyPath && !axesShown;
        const int flags = unchecked ? item.flags & ~FL_MENU_VALUE : item.flags;
        menuBar->add(item.path, item.shortcut, menu_cb, nullptr, flags);
    }
    // The toolkit flips the check mark when the item is picked; a rebuilt menu takes it from the
    // view.
    if (mainUi.glWindow != nullptr && mainUi.glWindow->filterOn) {
        const int filterItem = menuBar->find_index("&Options/&Filter");
        menuBar->mode(filterItem, menuBar->mode(filterItem) | FL_MENU_VALUE);
    }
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
    if (label == "About") {
        aboutWindow->show();
    }
    if (label == "&Fullscreen") {
        toggleFullscreen();
    }
    if (label == "&Filter") {
        toggleFilter();
    }
    if (label == "&Connections") {
        configurationManager.window->show();
    }
    if (label == "&Filter Settings") {
        filterSettingsWindow->show();
    }
    if (label == "&Statistics") {
        showStatisticsWindow();
    }
    if (label == "Scale") {
        showEditHeatmapWindow();
    }
    if (label == "Axis Key") {
        mainUi.glWindow->setShowAxes(!mainUi.glWindow->showAxes);
    }
    if (label == "&Quit") {
        std::exit(0);
    }
}
