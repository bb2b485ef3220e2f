// The side panel at the right edge of the main window that lists the open result: title, part,
// date, time, surface and data type, then the values of the result's evaluation algorithm.
// Each cell is a text display on a buffer of its own; what a view shows comes from
// app/details_rows.h, and the panel only copies it into its cells.
#pragma once

#include "data/document/result_document.h"
#include "data/records/res_file.h"

#include <array>

class Fl_Text_Buffer;
class Fl_Text_Display;
class Fl_Window;

namespace zelvar {
struct ResultView;
}

class DetailsPanel {
  public:
    static constexpr int commonRowCount = 5; // part, surface type, data type, date, time
    static constexpr int algorithmRowCount = 21;
    static constexpr int separatorCount = 5; // A to E

    // Creates the text buffers; no widget. Runs before main, with the global MainUi. The panel
    // shows the open result of `shown`, which must outlive it.
    explicit DetailsPanel(const zelvar::ResultDocument& shown);

    // Creates the hidden window and its cells inside the main window, which must be open for
    // children.
    void buildWindow();
    // Fills the panel from the open result's record: the common rows, then the record's algorithm
    // view, or only the common rows when it has none; every text shown whole (fitTexts).
    void showResult();
    void showCommonValues(const char* surfaceType);
    // Gives every cell its standard text, place and look and hides separators C, D and E.
    void layoutCommonRows();
    // Hides all algorithm rows and separators C, D and E.
    void hideValueDisplays();

    void showCcKorvStd();
    void showCcRenault();
    void showCcWsBands();
    void showEcRmKorvStd();
    void showEcRmVwStd();
    void showEcRmGmStd();
    void showEcRmORough();
    void showEcRmWsBands();

    // What the profile buttons ask: the panel's width while its window is shown, else 0.
    int shownWidth() const;

    const resFile& result; // the document's record
    Fl_Window* window = nullptr;
    Fl_Text_Display* titleDisplay = nullptr;
    std::array<Fl_Text_Display*, commonRowCount> commonLabels{};
    std::array<Fl_Text_Display*, algorithmRowCount> rowLabels{};
    std::array<Fl_Text_Display*, separatorCount> separators{};
    std::array<Fl_Text_Display*, commonRowCount> commonValues{};
    std::array<Fl_Text_Display*, algorithmRowCount> rowValues{};
    Fl_Text_Buffer* titleBuffer;
    std::array<Fl_Text_Buffer*, commonRowCount> commonLabelBuffers{};
    Fl_Text_Buffer* separatorBuffer;
    std::array<Fl_Text_Buffer*, algorithmRowCount> rowLabelBuffers{};
    std::array<Fl_Text_Buffer*, commonRowCount> commonValueBuffers{};
    std::array<Fl_Text_Buffer*, algorithmRowCount> rowValueBuffers{};

  private:
    // The common rows and the algorithm's view, as showResult describes.
    void showValues();
    // Every cell shown shows its text whole: smaller, wider up to the panel's edge, or (past
    // what reads well) in its tooltip.
    void fitTexts();
    // The view of an algorithm with result values, from the standard layout.
    void showView(AlgoType algorithm);
    void showRows(const zelvar::ResultView& view);
};
