// The batch browser's pane, shown in the Project page's state: a title, five rows of name,
// count, algorithm and date cells, result cells beside the rows of "EC_RM_O_ROUGH", the paging
// arrows and the level-up button. The pane builds its widgets into the panel's window when
// entered and removes them when left; the text buffers of its cells stay.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Fl_Box;
class Fl_Button;
class Fl_Text_Buffer;
class Fl_Text_Display;
class Fl_Window;

class BrowserPane {
  public:
    static constexpr int browserRowCount = 5;
    static constexpr int browserCellCount = 23;
    static constexpr int resultCellCount = 16;
    static constexpr int resultValueCount = 8;
    // Where each kind of cell starts in batchCellBuffers and batchCellDisplays: five cells a
    // kind, one per row, then the title and the two band headers.
    static constexpr int nameCells = 0;
    static constexpr int countCells = 5;
    static constexpr int dateCells = 10;
    static constexpr int titleCell = 15;
    static constexpr int algorithmCells = 16;
    static constexpr int bandHeaderCells = 21;

    BrowserPane();

    // The frames, cells and arrows; the row buttons and the error line are added by `raise`.
    void build(Fl_Window& window, const std::string& folder);
    // Adds the row buttons and the error line last, above every cell: a click anywhere on a row
    // reaches the row's button.
    void raise();
    void discard();

    void showTitle(const std::string& title);
    // The error line shows the fault, or goes when there is none.
    void showFault(const std::optional<std::string>& fault);

    // The rows of the batch, measurement and file levels, as the store's columns give them.
    void fillBatchRows();
    void showCounts();
    void fillCountRows();
    void showResFiles(const std::vector<std::string>& names);
    // Removes the result cells of every row.
    void clearResults();

    // Row cells, their displays, which rows show result cells.
    std::array<Fl_Text_Buffer*, browserCellCount> batchCellBuffers{};
    std::array<Fl_Text_Display*, browserCellCount> batchCellDisplays{};
    std::array<bool, browserRowCount> resultShown{};
    // Result cells per row, their value buffers and the shared label buffers.
    std::array<std::array<Fl_Text_Display*, browserRowCount>, resultCellCount> resultDisplays{};
    std::array<std::array<Fl_Text_Buffer*, browserRowCount>, resultValueCount> resultValueBuffers{};
    std::array<Fl_Text_Buffer*, 4> resultLabelBuffers{};
    // Row buttons and their frames, paging arrows, level-up button, error line.
    std::array<Fl_Button*, browserRowCount> batchRowButtons{};
    std::array<Fl_Box*, browserRowCount> batchRowBoxes{};
    Fl_Button* navUpButton = nullptr;
    Fl_Button* navDownButton = nullptr;
    Fl_Button* levelUpButton = nullptr;
    Fl_Text_Display* errorLine = nullptr;

  private:
    // The cell of row `row` (1 to 5) among the five cells of a kind starting at `first`.
    Fl_Text_Display* rowCell(int first, int row) const {
        return batchCellDisplays[first + row - 1];
    }
    Fl_Text_Buffer* rowBuffer(int first, int row) const {
        return batchCellBuffers[first + row - 1];
    }
    // The title, the cells of the five rows and the band headers, every cell "------------".
    void buildBatchRows();
    // Hides every cell of the last n rows (1 to 5); any other n hides the algorithm and date
    // cells of all rows.
    void hideLastRows(int n);
    // Shows the first n rows (1 to 5) with the cells their level shows.
    void showRows(int n);
    void fillResFileRows(const std::vector<std::string>& names);
    // The result cells of row `row` (1 to 5) for a row of "EC_RM_O_ROUGH"; none for another.
    void showAlgorithmResults(std::string_view algorithm, int row);
    void showORoughResults(int row);
    void writeResultValues(int row, const std::array<std::string, resultValueCount>& values);
    void destroyResultCells(int row);

    Fl_Window* pageWindow = nullptr;
    Fl_Text_Buffer* errorBuffer;
};
