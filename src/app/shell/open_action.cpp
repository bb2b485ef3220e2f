#include "app/shell/open_action.h"

#include "app/filter_dialogs/filter_window.h"
#include "app/shell/checked_result.h"
#include "app/shell/main_menu.h"
#include "app/shell/shell_layout.h"
#include "app/shell/view_controls.h"
#include "app/shell_rules/image_list.h"
#include "app/shell_state/chooser_folder.h"
#include "app/shell_state/main_ui.h"
#include "data/records/res_file.h"
#include "platform/log_line.h"
#include "view/gl_view/gl_window.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Native_File_Chooser.H>
#include <FL/Fl_Window.H>

#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr long commandLineMode = 2;

// The file picked in a chooser of ".res" files; empty when the user cancelled.
std::string chosenResultFile() {
    Fl_Native_File_Chooser chooser(Fl_Native_File_Chooser::BROWSE_FILE);
    chooser.filter("*.res");
    startChooser(chooser, mainUi.glWindow->filePath);
    if (chooser.show() != 0 || chooser.filename() == nullptr) {
        return "";
    }
    rememberChosen(chooser);
    return chooser.filename();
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

void rebuildMenu(GLWindow& view) {
    mainUi.menuBar->clear();
    addMenuItems();
    view.hasCapturedBitmap = zelvar::hasCameraImage(view.res.bitmapNames);
    addImageItems(view.res.bitmapNames);
}

// Camera-image colouring when the heat-map toggle is off and the folder has the camera image;
// otherwise heat-map colours (toggle on) or grey (toggle off) at the automatic scale.
void chooseColouring(GLWindow& view) {
    if (!mainUi.heatmapShown && view.hasCapturedBitmap) {
        view.colourByImage(zelvar::cameraImagePath(view.res.folderPath), true);
    } else {
        view.stopImageColouring();
    }
}

// The info button is offered only for headers that carry result values; without it the view
// takes the whole width beside the tool column, above the profile window while that is open.
void updateResultValues(GLWindow& view) {
    if (view.res.headerVersion >= 3) {
        mainUi.detailsPanel.showResult();
        mainUi.infoButton->show();
        return;
    }
    mainUi.infoButton->hide();
    mainUi.detailsPanel.window->hide();
    mainUi.detailsHidden = true;
    fitShellToWindow();
}

} // namespace

void showOpenedResult(resFile record) {
    GLWindow& view = *mainUi.glWindow;
    view.loadRecord(std::move(record));
    mainUi.logoBox->hide();
    // The load dropped the filtered grid of the result open before; a filter that is on is run
    // again on the new one.
    if (view.filterOn) {
        filterApply_cb(nullptr, &filterControls);
    }
    view.res.findBitmaps(view.res.fileName);
    rebuildMenu(view);
    chooseColouring(view);
    mainUi.menuBar->redraw();
    mainUi.profilerButton->show();
    // Every result starts in automatic crop. The crop is off before the first draw, so the result
    // is drawn once, uncropped; the switch below shows it in the tool column.
    view.setCrop(false, view.surfaceModel.cropMin, view.surfaceModel.cropMax);

    // With the main window shown this draws the new file at once; from the command line the
    // first draw waits until main shows the window.
    view.resetViewEnabled = true;
    view.show();
    view.flush();

    mainUi.detailsPanel.setResult(view.res);
    zelvar::showScaleOf(view);
    logLine("MAX SCALE: ", view.maxZScale);
    // The fields show the true extremes once the view has drawn the result.
    cropManual = true;
    crop_cb(mainUi.cropButton, reinterpret_cast<void*>(4L));
    updateResultValues(view);
}

void ChooseFile(Fl_Widget*, void* mode) {
    logLine("Open Button Clicked");
    std::string name;
    const bool fromCommandLine = reinterpret_cast<fl_intptr_t>(mode) == commandLineMode;
    if (fromCommandLine) {
        logLine("Copying Filename");
        name = commandLineFile;
    } else {
        name = chosenResultFile();
    }
    std::cout << "(ChooseFile) - Filename to open: " << name << "\n";

    zelvar::CheckedRead checked = zelvar::readChecked(name);
    if (checked.refusal == zelvar::Refusal::missing) {
        printConsole("File does not exist!");
        // A name given on the command line was typed by the user; the start screen alone
        // would not tell them it is wrong. A cancelled chooser names no file.
        if (fromCommandLine) {
            zelvar::tellRefusal(checked);
        }
        return;
    }
    if (!checked.record) {
        zelvar::tellRefusal(checked);
        return;
    }
    showOpenedResult(std::move(*checked.record));
}

void bmpMenu_cb(Fl_Widget* widget, void*) {
    const Fl_Menu_Item* item = static_cast<Fl_Menu_*>(widget)->mvalue();
    GLWindow& view = *mainUi.glWindow;
    if (item == nullptr) {
        return;
    }
    const long index = item->argument();
    const auto path = zelvar::imagePathAt(view.res.folderPath, view.res.bitmapNames, index);
    if (!path) {
        return;
    }
    logLine("LABEL: ", view.res.bitmapNames[static_cast<std::size_t>(index)]);
    logLine("CHOSEN BITMAP: ", *path);
    view.colourByImage(*path, !view.heatMap);
    markOnly(*static_cast<Fl_Menu_*>(widget), item);
}
