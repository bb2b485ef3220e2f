#include "app/shell/statistics_window.h"

#include "app/shell_state/main_ui.h"
#include "data/statistics/statistics_text.h"
#include "view/gl_view/gl_window.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Window.H>

#include <memory>
#include <vector>

Fl_Window* statisticsWindow = nullptr;

namespace {

constexpr int rowHeight = 24;
constexpr int labelWidth = 70;
constexpr int valueWidth = 170;
constexpr int margin = 10;

Fl_Box* sourceBox = nullptr;
std::vector<Fl_Box*> valueBoxes;
// The grid whose statistics are shown; a rebuild of the same grid does not take them again.
std::weak_ptr<double[]> shownGrid;
const double* shownHeights = nullptr;

Fl_Box* textBox(int x, int y, int w, const char* text) {
    auto* box = new Fl_Box(x, y, w, rowHeight, text);
    box->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
    return box;
}

bool sameGrid(const FilteredHeights& grid) {
    return grid.heights.get() == shownHeights && !shownGrid.expired();
}

void showStatistics(const GLWindow& view, const FilteredHeights& grid) {
    const auto samples =
        static_cast<std::size_t>(grid.width) * static_cast<std::size_t>(grid.height);
    const zelvar::ArealStatistics statistics = zelvar::arealStatistics(
        std::span<const double>(grid.heights.get(), grid.heights ? samples : 0));
    const bool filtered = grid.heights && grid.heights == view.filteredHeights.heights;
    sourceBox->copy_label(!grid.heights ? "No result open"
                          : filtered    ? "Filtered surface"
                                        : "Open surface");
    const std::vector<zelvar::StatisticRow> rows = zelvar::statisticRows(statistics);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        valueBoxes[i]->copy_label(rows[i].value.c_str());
    }
    shownGrid = grid.heights;
    shownHeights = grid.heights.get();
    statisticsWindow->redraw();
}

} // namespace

void buildStatisticsWindow() {
    // A row per statistic below the line that names the grid.
    const std::vector<zelvar::StatisticRow> rows = zelvar::statisticRows({});
    const int width = margin * 2 + labelWidth + valueWidth;
    const int height = margin * 2 + rowHeight * static_cast<int>(rows.size() + 1);
    statisticsWindow = new Fl_Window(width, height, "Statistics");
    sourceBox = textBox(margin, margin, labelWidth + valueWidth, "No result open");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int y = margin + rowHeight * static_cast<int>(i + 1);
        textBox(margin, y, labelWidth, nullptr)->copy_label(rows[i].label.c_str());
        valueBoxes.push_back(textBox(margin + labelWidth, y, valueWidth, "-"));
    }
    statisticsWindow->end();
    statisticsWindow->hide();
}

void showStatisticsWindow() {
    shownHeights = nullptr;
    statisticsWindow->show();
    updateStatisticsWindow();
}

void updateStatisticsWindow() {
    if (statisticsWindow == nullptr || !statisticsWindow->shown() || mainUi.glWindow == nullptr) {
        return;
    }
    const GLWindow& view = *mainUi.glWindow;
    const FilteredHeights grid = view.shownGrid();
    if (!sameGrid(grid)) {
        showStatistics(view, grid);
    }
}
