/*
 * Builds, shows and refreshes a window listing the areal statistics of the grid the document
 * shows. The window is built once, with a label box and a value box for each row of the initial
 * row list. showStatistics fills one value box per row, so the row count must stay the one it was
 * built with. Showing the window forgets the last grid, so the statistics are taken afresh. Later
 * updates recompute only when sameGrid finds the shown grid has changed.
 */
#include "app/shell/statistics_window.h"

#include "app/shell_state/main_ui.h"
#include "app/shell_state/window_place.h"
#include "data/statistics/statistics_text.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>

#include <memory>
#include <vector>

namespace {

constexpr int rowHeight = 24;
constexpr int labelWidth = 70;
constexpr int valueWidth = 170;
constexpr int margin = 10;
constexpr int buttonWidth = 80;
constexpr int buttonHeight = 25;

Fl_Box* sourceBox = nullptr;
std::vector<Fl_Box*> valueBoxes;
// The grid whose statistics are shown; a rebuild of the same grid does not take them again.
std::weak_ptr<double[]> shownGrid;
// sameGrid compares this address with the shown grid's. The expiry check on shownGrid stops a new
// grid that reuses a freed grid's address from counting as the same.
const double* shownHeights = nullptr;
// The rows on show, which "Copy" puts on the clipboard.
std::vector<zelvar::StatisticRow> shownRows = zelvar::statisticRows({});

Fl_Box* textBox(int x, int y, int w, const char* text) {
    auto* box = new Fl_Box(x, y, w, rowHeight, text);
    box->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
    return box;
}

bool sameGrid(const FilteredHeights& grid) {
    return grid.heights.get() == shownHeights && !shownGrid.expired();
}

void showStatistics(const zelvar::ResultDocument& document, const FilteredHeights& grid) {
    const auto samples =
        static_cast<std::size_t>(grid.width) * static_cast<std::size_t>(grid.height);
    // With no grid, an empty span is passed, so the statistics of zero samples fill the boxes
    // beside "No result open".
    const zelvar::ArealStatistics statistics = zelvar::arealStatistics(
        std::span<const double>(grid.heights.get(), grid.heights ? samples : 0));
    // The grid counts as filtered only when it is the very grid the filter holds, compared by
    // shared pointer.
    const bool filtered = grid.heights && grid.heights == document.filter().grid.heights;
    sourceBox->copy_label(!grid.heights ? "No result open"
                          : filtered    ? "Filtered surface"
                                        : "Open surface");
    shownRows = zelvar::statisticRows(statistics);
    for (std::size_t i = 0; i < shownRows.size(); ++i) {
        valueBoxes[i]->copy_label(zelvar::valueWithUnit(shownRows[i]).c_str());
    }
    shownGrid = grid.heights;
    shownHeights = grid.heights.get();
    mainUi.statisticsWindow->redraw();
}

// Puts the table on the clipboard as CSV text, for pasting into a spreadsheet.
void copyStatistics_cb(Fl_Widget*, void*) {
    const std::string csv = zelvar::statisticRowsCsv(shownRows);
    // The last argument 1 puts the text on the clipboard rather than on the selection buffer.
    Fl::copy(csv.c_str(), static_cast<int>(csv.size()), 1);
}

} // namespace

void buildStatisticsWindow() {
    // A row per statistic below the line that names the grid, the buttons below them.
    const int width = margin * 2 + labelWidth + valueWidth;
    // The extra row is the source line. With 8 rows, rowsEnd is 10 + 24 * 9 = 226.
    const int rowsEnd = margin + rowHeight * static_cast<int>(shownRows.size() + 1);
    const int height = rowsEnd + margin * 2 + buttonHeight;
    mainUi.statisticsWindow = new Fl_Window(width, height, "Statistics");
    sourceBox = textBox(margin, margin, labelWidth + valueWidth, "No result open");
    for (std::size_t i = 0; i < shownRows.size(); ++i) {
        const int y = margin + rowHeight * static_cast<int>(i + 1);
        textBox(margin, y, labelWidth, nullptr)->copy_label(shownRows[i].label.c_str());
        valueBoxes.push_back(textBox(margin + labelWidth, y, valueWidth, "-"));
    }
    const int buttonY = rowsEnd + margin;
    // With width 10 * 2 + 70 + 170 = 260, Copy starts at 260 - 20 - 160 = 80 and ends at 160.
    // Close starts at 170, leaving a margin between them and one at the right edge.
    auto* copyButton = new Fl_Button(width - margin * 2 - buttonWidth * 2, buttonY, buttonWidth,
                                     buttonHeight, "Copy");
    copyButton->callback(copyStatistics_cb);
    auto* closeButton =
        new Fl_Button(width - margin - buttonWidth, buttonY, buttonWidth, buttonHeight, "Close");
    closeButton->callback(hide_cb, mainUi.statisticsWindow);
    mainUi.statisticsWindow->end();
    mainUi.statisticsWindow->hide();
}

void showStatisticsWindow() {
    // Cleared so that the update below takes the statistics again, even for the grid shown last
    // time.
    shownHeights = nullptr;
    placeBelowMainMenu(*mainUi.statisticsWindow, WindowSide::middle);
    mainUi.statisticsWindow->show();
    // This must follow show(), because updateStatisticsWindow does nothing while the window is not
    // shown.
    updateStatisticsWindow();
}

void updateStatisticsWindow() {
    // Nothing is taken before the window is built or while it is hidden; showStatisticsWindow
    // takes them when it shows it.
    if (mainUi.statisticsWindow == nullptr || !mainUi.statisticsWindow->shown()) {
        return;
    }
    const FilteredHeights grid = mainUi.document.shownGrid();
    if (!sameGrid(grid)) {
        showStatistics(mainUi.document, grid);
    }
}
