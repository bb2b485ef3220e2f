/*
 * Builds and fills the result panel: a window of one-line text displays, each on its own buffer,
 * for the title, five common rows, 21 algorithm rows and five separator lines. showResult writes
 * the common values, then picks a view from the record's algorithm. Each view resets every cell
 * through layoutCommonRows, hides the algorithm rows and view separators, and shows only the rows
 * and separators that resultView returns, at their boxes. fitTexts then shrinks each visible
 * cell's text down to a floor, and the tooltip holds any text still too wide. The constructor only
 * makes buffers, so buildWindow must run before any show call.
 */
#include "app/details/details_panel.h"

#include "app/details_rows/details_rows.h"

#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstdlib>

#include <string>

namespace {

// Indices of the common rows in the panel's arrays.
constexpr std::size_t partRow = 0;
// These indices follow the order of CommonValues and of commonY in buildWindow, not the order on
// screen, where date and time sit above the two type rows.
constexpr std::size_t surfaceTypeRow = 1;
constexpr std::size_t dataTypeRow = 2;
constexpr std::size_t dateRow = 3;
constexpr std::size_t timeRow = 4;

using zelvar::rowHeight;
using zelvar::standardLabelWidth;
using zelvar::standardValueWidth;

// A separator spans the panel window's full 220-pixel width.
constexpr int separatorWidth = 220;
constexpr int separatorHeight = 20;
// Separators A and B part the common rows; C, D and E are the views' own.
constexpr std::size_t firstViewSeparator = 2;

// A cell shows one line of text; a text wider than the cell is cut at its edge. The toolkit's
// fonts here are wider than those the panel's cell widths were chosen for, and scroll bars
// would cover the texts that then overrun.
Fl_Text_Display* cell(int x, int y, int w, int h, Fl_Text_Buffer* buffer) {
    auto* display = new Fl_Text_Display(x, y, w, h);
    display->buffer(buffer);
    display->scrollbar_align(FL_ALIGN_CENTER);
    return display;
}

// White text on black, without box or wrapping.
void styleCell(Fl_Text_Display* display, int textSize) {
    display->textsize(textSize);
    display->box(FL_NO_BOX);
    display->color(FL_BLACK);
    display->textcolor(FL_WHITE);
    display->labelcolor(FL_BLACK);
    display->wrap_mode(Fl_Text_Display::WRAP_NONE, 0);
}

// The buffers live as long as the program.
template <std::size_t N> void createBuffers(std::array<Fl_Text_Buffer*, N>& buffers) {
    // Each buffer is allocated once; later views only replace its text.
    for (Fl_Text_Buffer*& buffer : buffers) {
        buffer = new Fl_Text_Buffer();
    }
}

template <std::size_t N> void styleCells(const std::array<Fl_Text_Display*, N>& cells) {
    for (Fl_Text_Display* display : cells) {
        styleCell(display, zelvar::standardTextSize);
    }
}

void resizeTo(Fl_Text_Display* display, int w, int h) {
    display->resize(display->x(), display->y(), w, h);
}

void place(Fl_Text_Display* display, const zelvar::CellBox& box) {
    display->resize(box.x, box.y, box.w, box.h);
}

void showCell(Fl_Text_Display* display, Fl_Text_Buffer* buffer, const zelvar::DetailsCell& cell) {
    // The cell's text size is set here, so a view's size holds until the next layoutCommonRows
    // restores the standard one.
    buffer->text(cell.text.c_str());
    place(display, cell.box);
    display->textsize(cell.textSize);
    display->show();
}

// The text displays keep a few pixels free at each side of their text.
constexpr int cellMargins = 8;
// Smaller than this a value is hard to read; a text that fits at no size down to it keeps this
// size and shows whole in its tooltip.
constexpr int smallestTextSize = 10;

std::string textOf(const Fl_Text_Display* display) {
    // Fl_Text_Buffer::text returns a malloc'd copy that the caller must free; a null result
    // becomes an empty string.
    char* text = display->buffer()->text();
    std::string copy(text != nullptr ? text : "");
    std::free(text);
    return copy;
}

int textWidth(const Fl_Text_Display* display, const std::string& text, int size) {
    fl_font(display->textfont(), size);
    // Rounds the width up to whole pixels: 120.2 becomes 121, while 120.0 stays 120.
    return static_cast<int>(fl_width(text.c_str()) + 0.999);
}

// The text gets smaller until it fits its cell, within the panel; past what reads well, the
// tooltip shows it whole.
void fitWhole(Fl_Text_Display* display, int panelWidth) {
    const std::string text = textOf(display);
    // The room is the smaller of the cell's width and the space left to the panel's right edge,
    // less the margins. For example, a 150-wide cell at x=70 in a 220-wide panel gets min(150,
    // 150) - 8 = 142 pixels.
    const int room = std::min(display->w(), panelWidth - display->x()) - cellMargins;
    int size = display->textsize();
    // The size drops one point at a time and stops at smallestTextSize, even if the text still
    // overruns.
    while (size > smallestTextSize && textWidth(display, text, size) > room) {
        --size;
    }
    display->textsize(size);
    // A text that fits loses any tooltip an earlier result gave the cell.
    display->copy_tooltip(textWidth(display, text, size) > room ? text.c_str() : nullptr);
}

} // namespace

DetailsPanel::DetailsPanel(const zelvar::ResultDocument& shown)
    : result(shown.record()), titleBuffer(new Fl_Text_Buffer()),
      separatorBuffer(new Fl_Text_Buffer()) {
    createBuffers(commonLabelBuffers);
    createBuffers(commonValueBuffers);
    createBuffers(rowLabelBuffers);
    createBuffers(rowValueBuffers);
}

void DetailsPanel::buildWindow() {
    window = new Fl_Window(1060, 25, 220, 775);
    window->color(FL_BLACK);

    titleDisplay = cell(5, 5, 195, 60, titleBuffer);
    titleBuffer->text("KORV RESULT");
    styleCell(titleDisplay, 20);

    // First places, until the first result is laid out.
    constexpr std::array<int, commonRowCount> commonY{40, 130, 160, 70, 100};
    for (std::size_t i = 0; i < commonY.size(); ++i) {
        commonLabels[i] = cell(5, commonY[i], 65, rowHeight, commonLabelBuffers[i]);
        commonValues[i] =
            cell(70, commonY[i], standardValueWidth, rowHeight, commonValueBuffers[i]);
    }
    separatorBuffer->text("-----------------------------------------");
    for (Fl_Text_Display*& separator : separators) {
        // All separators share one buffer and so show the same dashes; only their places and
        // colors differ.
        separator = cell(5, 115, separatorWidth, 10, separatorBuffer);
    }
    for (std::size_t k = 0; k < rowLabels.size(); ++k) {
        // The first 17 rows stack from y=190, one rowHeight apart; rows 18 to 21 all start at 670
        // until a view places them.
        const int y = k < 17 ? 190 + rowHeight * static_cast<int>(k) : 670;
        rowLabels[k] = cell(5, y, 65, rowHeight, rowLabelBuffers[k]);
        rowValues[k] = cell(70, y, standardValueWidth, rowHeight, rowValueBuffers[k]);
    }
    window->end();
    window->hide();
}

void DetailsPanel::showResult() {
    showValues();
    // fitTexts must come after showValues because it measures the texts and cell sizes that
    // showValues sets.
    fitTexts();
}

void DetailsPanel::fitTexts() {
    const auto fit = [this](const auto& cells) {
        for (Fl_Text_Display* display : cells) {
            // Hidden cells are skipped, since their buffers may still hold an earlier view's text.
            if (display->visible()) {
                fitWhole(display, window->w());
            }
        }
    };
    fit(commonLabels);
    fit(commonValues);
    fit(rowLabels);
    fit(rowValues);
}

void DetailsPanel::showValues() {
    const std::string surfaceType = zelvar::surfaceTypeText(result.surfaceType);
    showCommonValues(surfaceType.c_str());
    const std::optional<AlgoType> view = zelvar::resultViewOf(result);
    // A record without a view, or with an algorithm not listed here, gets only the common rows,
    // with every algorithm row hidden.
    switch (view.value_or(AlgoType::NONE)) {
    case AlgoType::CC_KORV_STD:
        showCcKorvStd();
        return;
    case AlgoType::CC_RENAULT:
        showCcRenault();
        return;
    case AlgoType::CC_WS_BANDS:
        showCcWsBands();
        return;
    case AlgoType::EC_RM_KORV_STD:
        showEcRmKorvStd();
        return;
    case AlgoType::EC_RM_VW_STD:
        showEcRmVwStd();
        return;
    case AlgoType::EC_RM_GM_STD:
        showEcRmGmStd();
        return;
    case AlgoType::EC_RM_O_ROUGH:
        showEcRmORough();
        return;
    case AlgoType::EC_RM_WS_BANDS:
        showEcRmWsBands();
        return;
    default:
        layoutCommonRows();
        hideValueDisplays();
        // Only this path redraws here; the views redraw in showRows.
        window->redraw();
    }
}

void DetailsPanel::showCommonValues(const char* surfaceType) {
    const zelvar::CommonValues values = zelvar::commonValues(result, surfaceType);
    commonValueBuffers[partRow]->text(values.part.c_str());
    commonValueBuffers[surfaceTypeRow]->text(values.surfaceType.c_str());
    commonValueBuffers[dataTypeRow]->text(values.dataType.c_str());
    commonValueBuffers[dateRow]->text(values.date.c_str());
    commonValueBuffers[timeRow]->text(values.time.c_str());
}

void DetailsPanel::layoutCommonRows() {
    commonLabelBuffers[partRow]->text("Part:");
    commonLabelBuffers[dateRow]->text("Date:");
    commonLabelBuffers[timeRow]->text("Time:");
    commonLabelBuffers[surfaceTypeRow]->text("Surf. type:");
    commonLabelBuffers[dataTypeRow]->text("Data Type:");

    // The short labels sit in narrow cells, the type labels in wide ones.
    const auto placeCommon = [this](std::size_t row, int y, int width) {
        commonLabels[row]->resize(5, y, width, rowHeight);
        commonValues[row]->resize(5 + width, y, standardValueWidth, rowHeight);
    };
    // Part, date and time sit at y 40, 70 and 100 with standard labels. The two type rows sit at
    // 140 and 170 with 90-pixel labels, so their values start at x=95.
    placeCommon(partRow, 40, standardLabelWidth);
    placeCommon(dateRow, 70, standardLabelWidth);
    placeCommon(timeRow, 100, standardLabelWidth);
    placeCommon(surfaceTypeRow, 140, 90);
    placeCommon(dataTypeRow, 170, 90);

    for (std::size_t k = 0; k < rowLabels.size(); ++k) {
        const int row = static_cast<int>(k) + 1;
        // Rows up to placedRowCount get their standard boxes. Later rows keep their place and only
        // get standard sizes, until a view gives them boxes of its own.
        if (row <= zelvar::placedRowCount) {
            place(rowLabels[k], zelvar::standardLabelBox(row));
            place(rowValues[k], zelvar::standardValueBox(row));
        } else {
            resizeTo(rowLabels[k], standardLabelWidth, rowHeight);
            resizeTo(rowValues[k], standardValueWidth, rowHeight);
        }
    }
    // This also undoes the sizes that the previous view gave its cells.
    for (auto* cells : {&commonLabels, &commonValues}) {
        styleCells(*cells);
    }
    for (auto* cells : {&rowLabels, &rowValues}) {
        styleCells(*cells);
    }

    // Only A and B get fixed places; C to E keep wherever the last view put them, and are hidden.
    separators[0]->resize(5, 120, separatorWidth, separatorHeight);
    separators[1]->resize(5, 220, separatorWidth, separatorHeight);
    for (std::size_t i = 0; i < separators.size(); ++i) {
        Fl_Text_Display* separator = separators[i];
        resizeTo(separator, separatorWidth, separatorHeight);
        separator->box(FL_NO_BOX);
        separator->color(FL_BLACK);
        separator->wrap_mode(Fl_Text_Display::WRAP_NONE, 0);
        separator->textsize(FL_NORMAL_SIZE);
        // A and B are blue and stay visible; C, D and E are yellow and hidden until a view shows
        // them.
        separator->textcolor(i < firstViewSeparator ? FL_BLUE : FL_YELLOW);
        if (i >= firstViewSeparator) {
            separator->hide();
        }
    }
}

void DetailsPanel::hideValueDisplays() {
    for (auto* cells : {&rowLabels, &rowValues}) {
        for (Fl_Text_Display* display : *cells) {
            display->hide();
        }
    }
    // Starting at firstViewSeparator leaves A and B visible.
    for (std::size_t i = firstViewSeparator; i < separators.size(); ++i) {
        separators[i]->hide();
    }
}

void DetailsPanel::showCcKorvStd() {
    showView(AlgoType::CC_KORV_STD);
}
void DetailsPanel::showCcRenault() {
    showView(AlgoType::CC_RENAULT);
}
void DetailsPanel::showCcWsBands() {
    showView(AlgoType::CC_WS_BANDS);
}
void DetailsPanel::showEcRmKorvStd() {
    showView(AlgoType::EC_RM_KORV_STD);
}
void DetailsPanel::showEcRmVwStd() {
    showView(AlgoType::EC_RM_VW_STD);
}
void DetailsPanel::showEcRmGmStd() {
    showView(AlgoType::EC_RM_GM_STD);
}
void DetailsPanel::showEcRmORough() {
    showView(AlgoType::EC_RM_O_ROUGH);
}
void DetailsPanel::showEcRmWsBands() {
    showView(AlgoType::EC_RM_WS_BANDS);
}

int DetailsPanel::shownWidth() const {
    // The width is 0 both before buildWindow and while the window is hidden.
    return window != nullptr && window->visible() ? window->w() : 0;
}

void DetailsPanel::showView(AlgoType algorithm) {
    // Resetting first leaves nothing of the previous view's places, sizes or shown cells.
    layoutCommonRows();
    hideValueDisplays();
    showRows(zelvar::resultView(algorithm, result.results));
}

void DetailsPanel::showRows(const zelvar::ResultView& view) {
    for (const zelvar::DetailsRow& row : view.rows) {
        // Rows are numbered from 1, so row 1 lands at index 0. A row without a value shows only
        // its label, and its value cell stays hidden.
        const auto k = static_cast<std::size_t>(row.row - 1);
        showCell(rowLabels[k], rowLabelBuffers[k], row.label);
        if (row.value) {
            showCell(rowValues[k], rowValueBuffers[k], *row.value);
        }
    }
    for (const zelvar::DetailsSeparator& separator : view.separators) {
        // The separator's index selects directly among the five separators, with 0 being A.
        Fl_Text_Display* line = separators[static_cast<std::size_t>(separator.index)];
        place(line, separator.box);
        line->show();
    }
    // Cells moved and hid: the whole panel is drawn anew.
    window->redraw();
}
