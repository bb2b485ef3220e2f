// The batch browser's five rows under its title: name, count, algorithm and date cells, the
// texts each level writes into them (database/browser_rules.h) and which of them show.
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

constexpr const char* emptyCell = zelvar::emptyCellText.data();

void setText(Fl_Text_Buffer* buffer, const std::string& text) {
    buffer->text(text.c_str());
}

} // namespace

void DatabasePanel::createBatchRowBuffers() {
    for (Fl_Text_Buffer*& buffer : batchCellBuffers) {
        buffer = new Fl_Text_Buffer(0, 1024);
    }
}

void DatabasePanel::buildBatchRows() {
    if (!batchBuffersCreated) {
        createBatchRowBuffers();
        batchBuffersCreated = true;
    }
    const zelvar::OutsideAnyGroup outside;
    batchCellDisplays[titleCell] = zelvar::textDisplay(5, 2, 550, 30, browserTitleBuffer(),
                                                       zelvar::savedBatchesTitle.data(), 20);
    struct CellPlace {
        int first;
        int x;
        int dy;
        int w;
        int h;
    };
    constexpr CellPlace places[] = {{nameCells, 8, 2, 254, 30},
                                    {countCells, 8, 34, 90, 25},
                                    {algorithmCells, 102, 34, 150, 25},
                                    {dateCells, 8, 61, 264, 25}};
    for (const CellPlace& place : places) {
        for (int row = 1; row <= browserRowCount; ++row) {
            const int y = 50 + 95 * (row - 1);
            batchCellDisplays[place.first + row - 1] =
                zelvar::textDisplay(place.x, y + place.dy, place.w, place.h,
                                    rowBuffer(place.first, row), emptyCell, FL_NORMAL_SIZE);
        }
    }
    batchCellDisplays[bandHeaderCells] =
        zelvar::textDisplay(282, 30, 80, 20, batchCellBuffers[bandHeaderCells], "Band 1", 10);
    batchCellDisplays[bandHeaderCells + 1] =
        zelvar::textDisplay(422, 30, 80, 20, batchCellBuffers[bandHeaderCells + 1], "Band 2", 10);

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

void DatabasePanel::hideLastRows(int n) {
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

void DatabasePanel::showRows(int n) {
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

void DatabasePanel::fillBatchRows() {
    // A reloaded list may be shorter than the page it was left on.
    batchOffset = zelvar::keptOffset(batchOffset, measurementDb.batches.size());
    const auto left = static_cast<int64_t>(measurementDb.batches.size()) - batchOffset;
    if (left == 0) {
        hideLastRows(browserRowCount);
        pageWindow->redraw();
        return;
    }
    if (left == 3) {
        logLine("Size of 3 detected");
    } else if (left >= browserRowCount) {
        logLine("5 or more cases detected...");
    }
    const int rows = zelvar::rowsShown(batchOffset, measurementDb.batches.size());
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
    if (rows < browserRowCount) {
        hideLastRows(browserRowCount - rows);
    }
    showRows(rows);
    pageWindow->redraw();
}

void DatabasePanel::showCounts() {
    clearResults();
    fillCountRows();
    for (int row = 1; row <= browserRowCount; ++row) {
        rowCell(countCells, row)->hide();
    }
}

void DatabasePanel::fillCountRows() {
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
        if (resultShown[row - 1]) {
            writeResultValues(row, zelvar::resultTexts(measurementDb, LEVEL_COUNTS, index));
        }
    }
    hideLastRows(browserRowCount - rows);
    showRows(rows);
    pageWindow->redraw();
}

void DatabasePanel::showResFiles() {
    clearResults();
    fillResFileRows();
}

void DatabasePanel::fillResFileRows() {
    const std::size_t names = resFileNames.size();
    if (names == 0) {
        hideLastRows(browserRowCount);
        pageWindow->redraw();
        return;
    }
    // The algorithm and date cells still hold the measurement level's texts.
    hideLastRows(0);
    const int rows = static_cast<int>(std::min<std::size_t>(names, browserRowCount));
    if (rows < browserRowCount) {
        hideLastRows(browserRowCount - rows);
    }
    for (int row = 1; row <= rows; ++row) {
        setText(rowBuffer(nameCells, row), resFileNames[static_cast<std::size_t>(row - 1)]);
    }
    showRows(rows);
    pageWindow->redraw();
}
