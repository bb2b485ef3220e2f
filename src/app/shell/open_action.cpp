#include "app/shell/open_action.h"

#include "app/filter_dialogs/filter_window.h"
#include "app/shell/checked_result.h"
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
#include <FL/Fl_Native_File_Chooser.H>
#include <FL/Fl_Window.H>

#include <iostream>
#include <string>

namespace {

constexpr long commandLineMode = 2;

// The file picked in a chooser of ".res" files; empty when the user cancelled.
std::string chosenResultFile() {
    Fl_Native_File_Chooser chooser(Fl_Native_File_Chooser::BROWSE_FILE);
    chooser.filter("*.res");
    startChooser(chooser, mainUi.document.fileName());
    if (chooser.show() != 0 || chooser.filename() == nullptr) {
        return "";
    }
    rememberChosen(chooser);
    return chooser.filename();
}

// Camera-image colouring when the heat-map toggle is off and the folder has the camera image;
// otherwise heat-map colours (toggle on) or grey (toggle off) at the automatic scale.
void chooseColouring(const GLWindow& view, zelvar::ResultDocument& document) {
    if (!mainUi.heatmapShown && view.hasCapturedBitmap) {
        document.colourByImage(zelvar::cameraImagePath(document.record().folderPath), true);
    } else {
        document.stopImageColouring();
    }
}

// The info button is offered only for headers that carry result values; without it the view
// takes the whole width beside the tool column, above the profile window while that is open.
void updateResultValues(const resFile& record) {
    if (record.headerVersion >= 3) {
        mainUi.detailsPanel.showResult();
        mainUi.infoButton->show();
        return;
    }
    mainUi.infoButton->hide();
    mainUi.detailsPanel.window->hide();
    mainUi.detailsHidden = true;
    fitShellToWindow();
}

// What the main window shows of each result the document opens; the view has taken it (with
// the crop off, so the result is drawn once uncropped) before.
void showOpenedResult() {
    GLWindow& view = *mainUi.glWindow;
    zelvar::ResultDocument& document = mainUi.document;
    mainUi.logoBox->hide();
    // The open dropped the filtered grid of the result open before; a filter that is on is run
    // again on the new one.
    if (document.filter().on) {
        filterApply_cb(nullptr, &filterControls);
    }
    // The menu lists the images found as it is told of them.
    document.findImages();
    view.hasCapturedBitmap = zelvar::hasCameraImage(document.record().bitmapNames);
    chooseColouring(view, document);
    mainUi.profilerButton->show();

    // With the main window shown this draws the new file at once; from the command line the
    // first draw waits until main shows the window.
    view.resetViewEnabled = true;
    view.show();
    view.flush();

    zelvar::showScaleOf(document.scale());
    logLine("MAX SCALE: ", document.scale().largest);
    // Every result starts in automatic crop: the fields show the true extremes once the view
    // has drawn the result.
    cropManual = true;
    crop_cb(mainUi.cropButton, reinterpret_cast<void*>(4L));
    updateResultValues(document.record());
}

class OpenedResultShown final : public zelvar::DocumentObserver {
    void documentChanged(zelvar::Change what) override {
        if (zelvar::any(what, zelvar::Change::result)) {
            showOpenedResult();
        }
    }
};

OpenedResultShown openedResultShown;

} // namespace

void showOpenedResults() {
    mainUi.document.removeObserver(openedResultShown);
    mainUi.document.addObserver(openedResultShown);
}

bool openResultFile(const std::string& name, MissingFile missing) {
    const zelvar::CheckedRead checked = mainUi.document.open(name);
    if (checked.passed) {
        return true;
    }
    if (checked.refusal == zelvar::Refusal::missing && missing != MissingFile::told) {
        printConsole("File does not exist!");
        if (missing == MissingFile::noted) {
            return false;
        }
    }
    zelvar::tellRefusal(checked);
    return false;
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
    // A name given on the command line was typed by the user; the start screen alone would not
    // tell them it is wrong. A cancelled chooser names no file.
    openResultFile(name, fromCommandLine ? MissingFile::notedAndTold : MissingFile::noted);
}
