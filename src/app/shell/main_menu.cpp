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
#include "app/shell_rules/image_list.h"
#include "app/shell_state/main_ui.h"
#include "platform/log_line.h"
#include "view/gl_view/gl_window.h"

#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Window.H>

#include <cstddef>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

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

void* imageIndex(std::size_t index) {
    return reinterpret_cast<void*>(static_cast<fl_intptr_t>(index));
}

// One radio item per image under "BMPs", in submenus when the list is long. Each is added under a
// placeholder name and then labelled unparsed: given the file name as a menu path, the toolkit
// would split it at '/', drop a '\' as an escape, make a leading '_' a divider, and merge names
// that differ only in '&' into one item.
void addImageItems(const std::vector<std::string>& names) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string path = "&BMPs/";
        for (const std::string& group : zelvar::imageMenuGroups(i, names.size())) {
            path += group + "/";
        }
        path += std::to_string(i);
        const int at =
            mainUi.menuBar->add(path.c_str(), 0, bmpMenu_cb, imageIndex(i), FL_MENU_RADIO);
        mainUi.menuBar->replace(at, zelvar::imageMenuLabel(names[i]).c_str());
    }
}

// The picked image's item is the one marked: the toolkit unmarks the others of its own submenu
// only, and a long list spreads the images over several.
void markOnly(Fl_Menu_& menu, const Fl_Menu_Item* picked) {
    for (int i = 0; i < menu.size(); ++i) {
        const Fl_Menu_Item& item = menu.menu()[i];
        if (item.callback() == bmpMenu_cb) {
            const int mode = menu.mode(i);
            menu.mode(i, &item == picked ? mode | FL_MENU_VALUE : mode & ~FL_MENU_VALUE);
        }
    }
}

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

// Each result's images are listed once it is open, so the menu is built anew for each result.
class MenuFollowsImages final : public zelvar::DocumentObserver {
    void documentChanged(zelvar::Change what) override {
        if (zelvar::any(what, zelvar::Change::images)) {
            mainUi.menuBar->clear();
            addMenuItems();
            addImageItems(mainUi.document.record().bitmapNames);
            mainUi.menuBar->redraw();
        }
    }
};

MenuFollowsImages menuFollowsImages;

} // namespace

void (*openDatabase)() = nullptr;

void buildMainMenu() {
    addMenuItems();
    mainUi.document.removeObserver(menuFollowsImages);
    mainUi.document.addObserver(menuFollowsImages);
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

void bmpMenu_cb(Fl_Widget* widget, void*) {
    const Fl_Menu_Item* item = static_cast<Fl_Menu_*>(widget)->mvalue();
    if (item == nullptr) {
        return;
    }
    const long index = item->argument();
    const resFile& record = mainUi.document.record();
    const auto path = zelvar::imagePathAt(record.folderPath, record.bitmapNames, index);
    if (!path) {
        return;
    }
    logLine("LABEL: ", record.bitmapNames[static_cast<std::size_t>(index)]);
    logLine("CHOSEN BITMAP: ", *path);
    mainUi.document.colourByImage(*path, !mainUi.document.colouring().byHeight);
    markOnly(*static_cast<Fl_Menu_*>(widget), item);
}
