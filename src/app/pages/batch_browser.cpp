// The batch browser's pane, shown in the Project page's state: the current project's batches,
// one batch's measurements and one measurement's result files, five rows at a time, and a
// chosen result file shown in the main window's view. The moves between levels and pages are
// the rules of database/browser_rules.h; this file builds the pane and carries them out.
#include "app/pages/database_panel.h"

#include "app/pages/page_widgets.h"
#include "app/pages/store_wait.h"
#include "app/shell/open_action.h"
#include "app/shell_state/main_ui.h"
#include "data/store/batch_statements.h"
#include "data/store/measurement_database.h"
#include "data/store/store_folders.h"
#include "platform/log_line.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Window.H>

int32_t browserLevel = LEVEL_BATCHES;
int32_t batchOffset = 0;
int32_t countOffset = 0;
int32_t selectedBatch = 0;
int32_t selectedCount = 0;
int32_t selectedFile = 0;

using zelvar::BrowserAction;
using zelvar::discard;
using zelvar::IconSize;
using zelvar::userCode;

namespace {

zelvar::BrowserPosition browserPosition() {
    return {browserLevel, batchOffset, countOffset, selectedBatch, selectedCount, selectedFile};
}

void takePosition(const zelvar::BrowserPosition& position) {
    browserLevel = position.level;
    batchOffset = position.batchOffset;
    countOffset = position.countOffset;
    selectedBatch = position.selectedBatch;
    selectedCount = position.selectedCount;
    selectedFile = position.selectedFile;
}

zelvar::BrowserLists browserLists() {
    return {measurementDb.batches.size(), measurementDb.measCounts.size(),
            databasePanel.resFileNames.size()};
}

} // namespace

void DatabasePanel::showBatchBrowser() {
    // The pane always opens on the batch level; the offsets are kept.
    browserLevel = LEVEL_BATCHES;
    const zelvar::OutsideAnyGroup outside;
    for (int k = 0; k < browserRowCount; ++k) {
        const int y = 50 + 95 * k;
        batchRowBoxes[k] = new Fl_Box(FL_DOWN_BOX, 5, y, 550, 90, nullptr);
        batchRowBoxes[k]->color(FL_BLACK);
        auto* row = new Fl_Button(5, y, 550, 90);
        row->box(FL_NO_BOX);
        row->callback(batchRow_cb, userCode(k + 1));
        row->clear_visible_focus();
        batchRowButtons[k] = row;
    }
    buildBatchRows();
    levelUpButton =
        zelvar::iconButton(555, 5, 40, 40, exeDirectory, "Up_arrow.png", IconSize::button);
    levelUpButton->callback(browserBack_cb);
    navUpButton =
        zelvar::iconButton(560, 50, 30, 235, exeDirectory, "nav_up.png", IconSize::button);
    navUpButton->callback(browserNav_cb, userCode(-1));
    navDownButton =
        zelvar::iconButton(560, 285, 30, 235, exeDirectory, "nav_down.png", IconSize::button);
    navDownButton->callback(browserNav_cb, userCode(1));
    // Over the first row, which a list that cannot be read leaves empty.
    browserErrorDisplay = zelvar::errorLine(browserErrorBuffer);
    browserErrorDisplay->resize(10, 55, 540, 30);
    zelvar::addInOrder(pageWindow, {levelUpButton, navUpButton, navDownButton});
    loadBatches();
    // Last, so a click anywhere on a row, its cells included, reaches the row's button.
    for (Fl_Button* row : batchRowButtons) {
        pageWindow->add(row);
    }
    pageWindow->add(browserErrorDisplay);
}

void DatabasePanel::hideBatchBrowser() {
    for (int k = 0; k < browserRowCount; ++k) {
        discard(batchRowBoxes[k]);
        discard(batchRowButtons[k]);
    }
    discard(levelUpButton);
    discard(navUpButton);
    discard(navDownButton);
    discard(browserErrorDisplay);
    for (Fl_Text_Display*& cell : batchCellDisplays) {
        discard(cell);
    }
    clearResults();
    pageWindow->redraw();
}

void DatabasePanel::browse(const zelvar::BrowserStep& step) {
    takePosition(step.position);
    switch (step.action) {
    case BrowserAction::NoChange:
        return;
    case BrowserAction::LoadCounts:
        loadCounts(measurementDb.batches.at(static_cast<std::size_t>(selectedBatch)));
        return showBrowserTitle();
    case BrowserAction::ListFiles:
        loadResFiles();
        return showBrowserTitle();
    case BrowserAction::OpenFile:
        return openListedFile();
    case BrowserAction::RefillBatches:
        // The batch list was read whole; a measurement list that failed is left behind.
        showBrowserFault(std::nullopt);
        clearResults();
        showBrowserTitle();
        return fillBatchRows();
    case BrowserAction::RefillCounts:
        clearResults();
        showBrowserTitle();
        return fillCountRows();
    case BrowserAction::Leave:
        return handle(PageEvent::BrowserLevelUpAtTop);
    }
}

void DatabasePanel::showBrowserTitle() {
    browserTitleBuffer()->text(zelvar::browserTitle(measurementDb, browserPosition()).c_str());
}

void DatabasePanel::showBrowserFault(const std::optional<std::string>& fault) {
    if (fault) {
        zelvar::showError(browserErrorDisplay, *fault);
    } else {
        browserErrorDisplay->hide();
    }
}

void DatabasePanel::loadBatches() {
    clearBatchColumns();
    showBrowserFault(zelvar::awaitStore(
        [] { return measurementDb.loadBatchSummary(zelvar::batchSummaryStatement); }));
    fillBatchRows();
}

void DatabasePanel::clearBatchColumns() {
    for (std::vector<std::string>* column : measurementDb.batchColumns()) {
        column->clear();
    }
}

void DatabasePanel::loadCounts(const std::string& batch) {
    // The batch's text is a bound value of the statement, whatever it holds.
    showBrowserFault(zelvar::awaitStore([&batch] {
        return measurementDb.loadBatchMeasurements(zelvar::batchMeasurementsStatement, {batch});
    }));
    showCounts();
}

void DatabasePanel::loadResFiles() {
    resFileNames.clear();
    const zelvar::BrowserPath folder =
        zelvar::resultFolder(measurementDb, browserPosition(), zelvar::measurementFolder());
    if (folder.fault.empty()) {
        resFileNames = zelvar::resultFileNames(folder.path);
    } else {
        logLine("No result files listed: ", folder.fault);
    }
    for (const std::string& name : resFileNames) {
        logLine("Found Filename: ", name);
    }
    showResFiles();
}

void DatabasePanel::openListedFile() {
    const zelvar::BrowserPath file = zelvar::resultFilePath(
        measurementDb, browserPosition(), resFileNames, zelvar::measurementFolder());
    if (!file.fault.empty() || mainUi.glWindow == nullptr) {
        logLine("No result file opened: ", file.fault);
        return;
    }
    // Opened as the open action opens a file, so that nothing of the result open before stays
    // beside it; a file gone since it was listed, or one that fails the checks, leaves the view
    // with what it shows. The browser's own lines follow the steps they name.
    if (!openResultFile(file.path, MissingFile::told)) {
        return;
    }
    logLine("Updating Slider...");
    logLine("Redrawing OPGLWindow... ");
    logLine("FILEPATH: ", file.path);
}

void batchRow_cb(Fl_Widget*, void* data) {
    // The columns the rows are made of may be loading.
    if (zelvar::storeBusy()) {
        return;
    }
    const int row = zelvar::codeOf(data);
    if (browserLevel != LEVEL_FILES) {
        logLine(zelvar::rowSelectedText(row));
    }
    databasePanel.browse(zelvar::clickRow(browserPosition(), row, browserLists()));
}

void browserNav_cb(Fl_Widget* widget, void* data) {
    Fl_Widget* outermost = widget;
    while (outermost->parent() != nullptr) {
        outermost = outermost->parent();
    }
    navigateBrowser(outermost->user_data(), widget, zelvar::codeOf(data));
}

void navigateBrowser(void*, Fl_Widget*, int direction) {
    if (zelvar::storeBusy()) {
        return;
    }
    if (browserLevel != LEVEL_FILES && direction != -1 && direction != 1) {
        logLine("Error with navigation cb");
    }
    databasePanel.browse(zelvar::pageList(browserPosition(), direction, browserLists()));
}

void browserBack_cb(Fl_Widget*, void*) {
    if (zelvar::storeBusy()) {
        return;
    }
    databasePanel.browse(zelvar::levelUp(browserPosition()));
}
