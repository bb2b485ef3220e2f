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

#include <FL/Fl_Window.H>

int32_t browserLevel = LEVEL_BATCHES;
int32_t batchOffset = 0;
int32_t countOffset = 0;
int32_t selectedBatch = 0;
int32_t selectedCount = 0;
int32_t selectedFile = 0;

using zelvar::BrowserAction;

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

zelvar::BrowserLists browserLists(const DatabasePanel& panel) {
    return {measurementDb.batches.size(), measurementDb.measCounts.size(),
            panel.resFileNames.size()};
}

} // namespace

void DatabasePanel::showBatchBrowser() {
    // The pane always opens on the batch level; the offsets are kept.
    browserLevel = LEVEL_BATCHES;
    browser.build(*pageWindow, exeDirectory);
    loadBatches();
    browser.raise();
}

void DatabasePanel::hideBatchBrowser() {
    browser.discard();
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
        browser.showFault(std::nullopt);
        browser.clearResults();
        showBrowserTitle();
        return browser.fillBatchRows();
    case BrowserAction::RefillCounts:
        browser.clearResults();
        showBrowserTitle();
        return browser.fillCountRows();
    case BrowserAction::Leave:
        return handle(PageEvent::BrowserLevelUpAtTop);
    }
}

void DatabasePanel::showBrowserTitle() {
    browser.showTitle(zelvar::browserTitle(measurementDb, browserPosition()));
}

void DatabasePanel::loadBatches() {
    clearBatchColumns();
    browser.showFault(zelvar::awaitStore(
        [] { return measurementDb.loadBatchSummary(zelvar::batchSummaryStatement); }));
    browser.fillBatchRows();
}

void DatabasePanel::clearBatchColumns() {
    for (std::vector<std::string>* column : measurementDb.batchColumns()) {
        column->clear();
    }
}

void DatabasePanel::loadCounts(const std::string& batch) {
    // The batch's text is a bound value of the statement, whatever it holds.
    browser.showFault(zelvar::awaitStore([&batch] {
        return measurementDb.loadBatchMeasurements(zelvar::batchMeasurementsStatement, {batch});
    }));
    browser.showCounts();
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
    browser.showResFiles(resFileNames);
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
    databasePanel.browse(zelvar::clickRow(browserPosition(), row, browserLists(databasePanel)));
}

void browserNav_cb(Fl_Widget* widget, void* data) {
    Fl_Widget* outermost = widget;
    while (outermost->parent() != nullptr) {
        outermost = outermost->parent();
    }
    navigateBrowser(outermost->user_data(), widget, zelvar::codeOf(data));
}

void navigateBrowser(void* data, Fl_Widget*, int direction) {
    if (zelvar::storeBusy()) {
        return;
    }
    if (browserLevel != LEVEL_FILES && direction != -1 && direction != 1) {
        logLine("Error with navigation cb");
    }
    auto& panel = *static_cast<DatabasePanel*>(data);
    panel.browse(zelvar::pageList(browserPosition(), direction, browserLists(panel)));
}

void browserBack_cb(Fl_Widget*, void*) {
    if (zelvar::storeBusy()) {
        return;
    }
    databasePanel.browse(zelvar::levelUp(browserPosition()));
}
