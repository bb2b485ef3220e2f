// The batch browser's pane and its five rows under the title: name, count, algorithm and date
// cells, the texts each level writes into them (page_rules/browser_rules.h) and which of them
// show.
#include "app/pages/browser_pane.h"

#include "app/page_rules/browser_rules.h"
#include "app/pages/database_panel.h"
#include "app/pages/page_widgets.h"
#include "data/store/measurement_database.h"
#include "platform/log_line.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Window.H>

#include <algorithm>

namespace {

// The text every row cell is built with in buildBatchRows, until a level writes its own text into
// the cell.
constexpr const char* emptyCell = zelvar::emptyCellText.data();

// Fl_Text_Buffer::text copies the characters, so the RowTexts the text came from can go as soon as
// this returns.
void setText(Fl_Text_Buffer* buffer, const std::string& text) {
    buffer->text(text.c_str());
}

} // namespace

// Made once and never deleted here; build and discard only create and destroy the displays, so a
// buffer written before a discard is the same buffer the next build's display shows.
BrowserPane::BrowserPane() : errorBuffer(new Fl_Text_Buffer(0, 1024)) {
    // The result labels are the first buffers; all live as long as the pane.
    for (Fl_Text_Buffer*& buffer : resultLabelBuffers) {
        buffer = new Fl_Text_Buffer(0, 1024);
    }
    for (Fl_Text_Buffer*& buffer : batchCellBuffers) {
        buffer = new Fl_Text_Buffer(0, 1024);
    }
}

void BrowserPane::build(Fl_Window& window, const std::string& folder) {
    pageWindow = &window;
    const zelvar::OutsideAnyGroup outside;
    for (int k = 0; k < browserRowCount; ++k) {
        // Each row is 90 high with a 5-pixel gap: k = 0 starts at 50, k = 4 at 430 and ends at
        // 520, inside the panel's 532-high window.
        const int y = 50 + 95 * k;
        batchRowBoxes[k] = new Fl_Box(FL_DOWN_BOX, 5, y, 550, 90, nullptr);
        batchRowBoxes[k]->color(FL_BLACK);
        // The row's button covers exactly its frame and draws no box, so the cells built over the
        // frame stay visible; the code 1 to 5 is the row number batchRow_cb passes to the rules.
        auto* row = new Fl_Button(5, y, 550, 90);
        row->box(FL_NO_BOX);
        row->callback(batchRow_cb, zelvar::userCode(k + 1));
        row->clear_visible_focus();
        batchRowButtons[k] = row;
    }
    buildBatchRows();
    levelUpButton =
        zelvar::iconButton(555, 5, 40, 40, folder, "Up_arrow.png", zelvar::IconSize::button);
    levelUpButton->callback(browserBack_cb);
    // The two arrows split the rows' height between them, 50 to 285 and 285 to 520; their codes -1
    // and 1 reach navigateBrowser as the direction.
    navUpButton =
        zelvar::iconButton(560, 50, 30, 235, folder, "nav_up.png", zelvar::IconSize::button);
    navUpButton->callback(browserNav_cb, zelvar::userCode(-1));
    navDownButton =
        zelvar::iconButton(560, 285, 30, 235, folder, "nav_down.png", zelvar::IconSize::button);
    navDownButton->callback(browserNav_cb, zelvar::userCode(1));
    // Over the first row, which a list that cannot be read leaves empty.
    errorLine = zelvar::errorLine(errorBuffer);
    errorLine->resize(10, 55, 540, 30);
    // Only these three join the window here; the row buttons and the error line wait for raise so
    // that they end up after every cell.
    zelvar::addInOrder(pageWindow, {levelUpButton, navUpButton, navDownButton});
}

// Must follow build, which makes the row buttons and the error line without adding them.
void BrowserPane::raise() {
    for (Fl_Button* row : batchRowButtons) {
        pageWindow->add(row);
    }
    pageWindow->add(errorLine);
}

// The result cells go through clearResults; the buffers stay for the next build.
void BrowserPane::discard() {
    for (int k = 0; k < browserRowCount; ++k) {
        zelvar::discard(batchRowBoxes[k]);
        zelvar::discard(batchRowButtons[k]);
    }
    zelvar::discard(levelUpButton);
    zelvar::discard(navUpButton);
    zelvar::discard(navDownButton);
    zelvar::discard(errorLine);
    for (Fl_Text_Display*& cell : batchCellDisplays) {
        zelvar::discard(cell);
    }
    clearResults();
    pageWindow->redraw();
}

void BrowserPane::showTitle(const std::string& title) {
    batchCellBuffers[titleCell]->text(title.c_str());
}

void BrowserPane::showFault(const std::optional<std::string>& fault) {
    if (fault) {
        zelvar::showError(errorLine, *fault);
    } else {
        errorLine->hide();
    }
}

// One title, four kinds of five row cells and two band headers: 1 + 20 + 2 = 23 displays, filling
// batchCellDisplays.
void BrowserPane::buildBatchRows() {
    const zelvar::OutsideAnyGroup outside;
    batchCellDisplays[titleCell] = zelvar::textDisplay(5, 2, 550, 30, batchCellBuffers[titleCell],
                                                       zelvar::savedBatchesTitle.data(), 20);
    struct CellPlace {
        int first;
        int x;
        int dy;
        int w;
        int h;
    };
    // Offsets are from the top of each row: the name on the first line, count and algorithm side
    // by side on the second, the date on the third; row 2 (y = 145) puts its name at 147, count
    // and algorithm at 179, date at 206.
    constexpr CellPlace places[] = {{nameCells, 8, 2, 254, 30},
                                    {countCells, 8, 34, 90, 25},
                                    {algorithmCells, 102, 34, 150, 25},
                                    {dateCells, 8, 61, 270, 25}};
    for (const CellPlace& place : places) {
        for (int row = 1; row <= browserRowCount; ++row) {
            const int y = 50 + 95 * (row - 1);
            batchCellDisplays[place.first + row - 1] =
                zelvar::textDisplay(place.x, y + place.dy, place.w, place.h,
                                    rowBuffer(place.first, row), emptyCell, FL_NORMAL_SIZE);
        }
    }
    // The band headers sit between the title and the first row, at y 30.
    batchCellDisplays[bandHeaderCells] =
        zelvar::textDisplay(282, 30, 80, 20, batchCellBuffers[bandHeaderCells], "Band 1", 10);
    batchCellDisplays[bandHeaderCells + 1] =
        zelvar::textDisplay(422, 30, 80, 20, batchCellBuffers[bandHeaderCells + 1], "Band 2", 10);

    // Frames are added before the cells, so each cell is drawn over its row's frame.
    for (Fl_Box* frame : batchRowBoxes) {
        pageWindow->add(frame);
    }
    pageWindow->add(batchCellDisplays[titleCell]);
    for (const int first : {nameCells, countCells, algorithmCells, dateCells}) {
        for (int row = 1; row <= browserRowCount; ++row) {
            pageWindow->add(rowCell(first, row));
        }
    }
    pageWindow->add(batchCellDisplays[bandHeaderCells]);
    pageWindow->add(batchCellDisplays[bandHeaderCells + 1]);
}

// For n = 2 the loop starts at row 5 + 1 - 2 = 4 and hides rows 4 and 5; hiding the button as well
// keeps a click on an emptied row from reaching batchRow_cb.
void BrowserPane::hideLastRows(int n) {
    if (n < 1 || n > browserRowCount) {
        for (int row = 1; row <= browserRowCount; ++row) {
            rowCell(algorithmCells, row)->hide();
            rowCell(dateCells, row)->hide();
        }
        return;
    }
    for (int row = browserRowCount + 1 - n; row <= browserRowCount; ++row) {
        for (const int first : {nameCells, countCells, algorithmCells, dateCells}) {
            rowCell(first, row)->hide();
        }
        batchRowButtons[row - 1]->hide();
        batchRowBoxes[row - 1]->hide();
    }
}

// Only shows, never hides: a cell kind that the current level does not show keeps whatever
// visibility it had, so callers hide those cells themselves.
void BrowserPane::showRows(int n) {
    if (n < 1 || n > browserRowCount) {
        return;
    }
    for (int row = 1; row <= n; ++row) {
        rowCell(nameCells, row)->show();
        batchRowButtons[row - 1]->show();
        batchRowBoxes[row - 1]->show();
        if (browserLevel == LEVEL_BATCHES) {
            rowCell(countCells, row)->show();
        }
        if (browserLevel != LEVEL_FILES) {
            rowCell(algorithmCells, row)->show();
            rowCell(dateCells, row)->show();
        }
    }
}

void BrowserPane::fillBatchRows() {
    // A reloaded list may be shorter than the page it was left on.
    batchOffset = zelvar::keptOffset(batchOffset, measurementDb.batches.size());
    const auto left = static_cast<int64_t>(measurementDb.batches.size()) - batchOffset;
    // An empty batch list, or an offset at its end, leaves no rows at all.
    if (left == 0) {
        hideLastRows(browserRowCount);
        pageWindow->redraw();
        return;
    }
    // These branches only log; the rows are filled the same way in every case.
    if (left == 3) {
        logLine("Size of 3 detected");
    } else if (left >= browserRowCount) {
        logLine("5 or more cases detected...");
    }
    const int rows = zelvar::rowsShown(batchOffset, measurementDb.batches.size());
    // With rowsShown giving 2, rows 1 and 2 take the batches at batchOffset and batchOffset + 1,
    // and rows 3 to 5 are hidden below.
    for (int row = 1; row <= rows; ++row) {
        const auto index = static_cast<std::size_t>(batchOffset + row - 1);
        const zelvar::RowTexts texts = zelvar::batchRowTexts(measurementDb, index);
        logLine("ALGO VAL AT: ", index, " --- ", texts.algorithm);
        setText(rowBuffer(nameCells, row), texts.name);
        setText(rowBuffer(dateCells, row), texts.date);
        setText(rowBuffer(countCells, row), texts.count);
        setText(rowBuffer(algorithmCells, row), texts.algorithm);
        showAlgorithmResults(texts.algorithm, row);
    }
    // The guard matters: hideLastRows(0) would hide the algorithm and date cells of every row.
    if (rows < browserRowCount) {
        hideLastRows(browserRowCount - rows);
    }
    showRows(rows);
    pageWindow->redraw();
}

// The batch level's result cells go first; count cells are hidden afterwards because showRows at
// the measurement level neither shows nor hides them.
void BrowserPane::showCounts() {
    clearResults();
    fillCountRows();
    for (int row = 1; row <= browserRowCount; ++row) {
        rowCell(countCells, row)->hide();
    }
}

void BrowserPane::fillCountRows() {
    // Only the measurement level has count rows; RefillCounts can reach here at another level and
    // then changes nothing.
    if (browserLevel != LEVEL_COUNTS) {
        return;
    }
    // Kept from the last batch shown; a shorter list of this batch starts at its first page.
    countOffset = zelvar::keptOffset(countOffset, measurementDb.measCounts.size());
    const int rows = zelvar::rowsShown(countOffset, measurementDb.measCounts.size());
    for (int row = rows; row >= 1; --row) {
        const auto index = static_cast<std::size_t>(countOffset + row - 1);
        const zelvar::RowTexts texts = zelvar::countRowTexts(measurementDb, index);
        setText(rowBuffer(nameCells, row), texts.name);
        setText(rowBuffer(dateCells, row), texts.date);
        setText(rowBuffer(algorithmCells, row), texts.algorithm);
        showAlgorithmResults(texts.algorithm, row);
        // Values are written only into rows whose result cells showAlgorithmResults has just made.
        if (resultShown[row - 1]) {
            writeResultValues(row, zelvar::resultTexts(measurementDb, LEVEL_COUNTS, index));
        }
    }
    // Called even when all five rows show: n = 0 then hides the algorithm and date cells of every
    // row, and showRows(5) shows them again at this level.
    hideLastRows(browserRowCount - rows);
    showRows(rows);
    pageWindow->redraw();
}

// The measurement level's result cells are removed before the file names take the rows.
void BrowserPane::showResFiles(const std::vector<std::string>& names) {
    clearResults();
    fillResFileRows(names);
}

void BrowserPane::fillResFileRows(const std::vector<std::string>& names) {
    // With no files every row is hidden, buttons included, so no row can be clicked.
    if (names.empty()) {
        hideLastRows(browserRowCount);
        pageWindow->redraw();
        return;
    }
    // The algorithm and date cells still hold the measurement level's texts.
    hideLastRows(0);
    // No offset applies at this level: with 7 names the rows show names 0 to 4, and with 3 names
    // rows 4 and 5 are hidden.
    const int rows = static_cast<int>(std::min<std::size_t>(names.size(), browserRowCount));
    if (rows < browserRowCount) {
        hideLastRows(browserRowCount - rows);
    }
    for (int row = 1; row <= rows; ++row) {
        setText(rowBuffer(nameCells, row), names[static_cast<std::size_t>(row - 1)]);
    }
    showRows(rows);
    pageWindow->redraw();
}
