// The batch browser's rules, free of widgets: its three levels and the moves between them, the
// paging by five rows, the texts of each row and result cell read from the store's columns,
// and the paths of the measurements' result files. The panel shows what these give.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class MeasurementDatabase;

// What the browser lists: the project's batches, one batch's measurements, or one
// measurement's result files.
enum BrowserLevel : int32_t {
    LEVEL_BATCHES = 0,
    LEVEL_COUNTS = 1,
    LEVEL_FILES = 2,
};

namespace zelvar {

inline constexpr int browserRows = 5;
// A row cell no fill has written, and a result cell without a value.
inline constexpr std::string_view emptyCellText = "------------";
inline constexpr std::string_view savedBatchesTitle = "Saved Batches";
// The one algorithm whose rows carry band results.
inline constexpr std::string_view roughAlgorithm = "EC_RM_O_ROUGH";

// Where the browser stands: its level, the entry in the first row of the batch and measurement
// lists, and the batch, measurement and file last chosen (indexes into their lists).
struct BrowserPosition {
    int32_t level = LEVEL_BATCHES;
    int32_t batchOffset = 0;
    int32_t countOffset = 0;
    int32_t selectedBatch = 0;
    int32_t selectedCount = 0;
    int32_t selectedFile = 0;
    bool operator==(const BrowserPosition&) const = default;
};

// The lengths of the three levels' lists.
struct BrowserLists {
    std::size_t batches = 0;
    std::size_t counts = 0;
    std::size_t files = 0;
};

// What the browser does after it has taken a move's new position.
enum class BrowserAction {
    NoChange,
    LoadCounts,    // read the chosen batch's measurements and show them
    ListFiles,     // list the chosen measurement's result files and show them
    OpenFile,      // show the chosen file in the view
    RefillBatches, // show the batch list from the batch offset, as the columns hold it
    RefillCounts,  // show the measurement list from the measurement offset
    Leave,         // leave the browser for the Project page
};

struct BrowserStep {
    BrowserPosition position;
    BrowserAction action = BrowserAction::NoChange;
    bool operator==(const BrowserStep&) const = default;
};

// A click on row `row` (1 to 5). A row outside 1 to 5 or one that shows no entry changes
// nothing.
BrowserStep clickRow(const BrowserPosition& at, int row, const BrowserLists& lists);

// An arrow: −1 pages up, +1 down, by five entries, at the batch and measurement levels. Up
// stops at the first entry; down stops at the end of the list, which shows an empty page. Any
// other direction keeps the offset and refills all the same; the file level does not page.
BrowserStep pageList(const BrowserPosition& at, int direction, const BrowserLists& lists);

// The level-up button: one level up, and out of the browser from its top level. The level
// shown again keeps its offset and columns.
BrowserStep levelUp(const BrowserPosition& at);

// The offset of a list reloaded since it was set: kept while it lies within the list (at its
// end it shows the empty page it showed), else the first page.
int32_t keptOffset(int32_t offset, std::size_t size);

// How many rows show entries from `offset` on: 0 to 5.
int rowsShown(int32_t offset, std::size_t size);

// The console line of a click on row `row`: "First item selected" to "Fifth item selected", or
// "Unrecognised item type!".
std::string_view rowSelectedText(int row);

// The title of the pane at the position: "Saved Batches", the batch, or the batch, "/COUNT"
// and the measurement's count.
std::string browserTitle(const MeasurementDatabase& store, const BrowserPosition& at);

// The texts of a row's cells for entry `index` of the level's list. Count cells are shown at
// the batch level only.
struct RowTexts {
    std::string name;
    std::string count;
    std::string algorithm;
    std::string date;
    bool operator==(const RowTexts&) const = default;
};
RowTexts batchRowTexts(const MeasurementDatabase& store, std::size_t index);
RowTexts countRowTexts(const MeasurementDatabase& store, std::size_t index);

// "Modified:", nine blanks, the date, " | " and the time, as the columns hold them.
std::string dateText(std::string_view date, std::string_view time);

// The units of the result cells, in UTF-8.
inline constexpr std::string_view micrometres = "\xC2\xB5m";
inline constexpr std::string_view millimetres = "mm";

// A result value as a cell shows it: the number the text starts with, with two decimals and the
// unit; an empty text as "------------"; a text that starts with no finite number as it is.
std::string valueText(std::string_view column, std::string_view unit);

// Whether a row of this algorithm shows result cells.
bool showsResults(std::string_view algorithm);

// The eight value cells of entry `index` of the batch (LEVEL_BATCHES: the batch's means) or
// measurement list (LEVEL_COUNTS: the measurement's values), in the order band 1 Sa, Rax, Ray,
// Rsm, band 2 Sa, Rax, Ray, Rsm. An entry missing from a column shows as empty.
std::array<std::string, 8> resultTexts(const MeasurementDatabase& store, int32_t level,
                                       std::size_t index);

// The span of an "EC_RM_O_ROUGH" batch's cut-off lengths after its name: " (" the smallest low
// limit " - " the largest high limit ")", both in millimetres. Empty for another algorithm and
// when a limit is no number.
std::string bandLimitText(const MeasurementDatabase& store, std::size_t index);

// A path below the measurement folder, or why there is none (the path is then empty).
struct BrowserPath {
    std::string path;
    std::string fault;
    bool operator==(const BrowserPath&) const = default;
};

// The folder of the chosen measurement's result files below the measurement folder `root`
// (which ends in '/'): the batch text, then "COUNT" and the count text. Refused when there is
// no such measurement or a text could lead out of the measurement folder.
BrowserPath resultFolder(const MeasurementDatabase& store, const BrowserPosition& at,
                         const std::string& root);

// Whether a folder entry is listed as a result file: its name holds ".res" anywhere, in this
// case ("scan.res.old" is, "scan.RES" is not).
bool listedAsResult(std::string_view name);

// The result files of a folder, in numeric order; none when it cannot be read.
std::vector<std::string> resultFileNames(const std::string& folder);

// The path of the chosen result file in that folder; refused as the folder is, and when no
// listed file is chosen.
BrowserPath resultFilePath(const MeasurementDatabase& store, const BrowserPosition& at,
                           const std::vector<std::string>& names, const std::string& root);

} // namespace zelvar
