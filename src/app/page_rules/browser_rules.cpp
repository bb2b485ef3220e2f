/*
 * Turns the batch browser's position and the store's string columns into moves, row texts and file
 * paths, with no widgets. clickRow, pageList and levelUp each copy the current BrowserPosition
 * into a BrowserStep, change only the fields the move needs, and name the action the caller must
 * then carry out. They take list lengths from BrowserLists and never read the store. The text
 * functions read columns by index through entryOf, so a short column gives empty text rather than
 * an out-of-range read. resultFolder and resultFilePath build paths from the chosen batch and
 * count, and give a fault text in place of a path when a choice or a name cannot be used.
 */
#include "app/page_rules/browser_rules.h"

#include "data/store/measurement_database.h"
#include "data/store/store_folders.h"
#include "platform/files.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>

namespace zelvar {

namespace {

// Each page move shifts the offset by the five visible rows. It is int64_t so that offset +
// pageSize cannot overflow int32_t.
constexpr int64_t pageSize = browserRows;
// Marks a negative index. It is the largest size_t, past the end of any column, so every bounds
// check made with it fails.
constexpr std::size_t noEntry = static_cast<std::size_t>(-1);

// Entry `index` of a column; empty when the column has no such entry.
std::string_view entryOf(const std::vector<std::string>& column, std::size_t index) {
    return index < column.size() ? std::string_view(column[index]) : std::string_view();
}

std::size_t indexOf(int32_t value) {
    // Example: -1 becomes noEntry, so entryOf gives empty text and resultFolder refuses the
    // choice; 3 stays 3.
    return value < 0 ? noEntry : static_cast<std::size_t>(value);
}

// The finite number a text starts with, read the same in every locale.
std::optional<float> leadingNumber(std::string_view text) {
    float number = 0.0F;
    // std::from_chars ignores the locale and reads only a leading number. "1.5abc" gives 1.5,
    // while leading blanks or a '+' sign fail.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
    // Texts such as "inf" or "nan" parse but are refused here, so callers fall back to showing the
    // text as it is.
    if (result.ec != std::errc() || !std::isfinite(number)) {
        return std::nullopt;
    }
    return number;
}

std::string twoDecimals(float value) {
    // Room for the largest float written out in full.
    std::array<char, 64> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                      std::chars_format::fixed, 2);
    // Fixed notation with precision 2 rounds the value: 2.5F gives "2.50" and 0.126F gives "0.13".
    // result.ptr marks the end of the written characters, so no terminator is needed.
    return std::string(digits.data(), result.ptr);
}

// The entry `offset + row − 1` of a list, when the row (1 to 5) shows one.
std::optional<int32_t> entryInRow(int32_t offset, int row, std::size_t size) {
    // Summed in int64_t so that a large offset cannot overflow. Example: offset 5, row 3 and size
    // 9 give entry 7; with size 7 there is none.
    const int64_t entry = static_cast<int64_t>(offset) + row - 1;
    if (row < 1 || row > browserRows || entry < 0 || entry >= static_cast<int64_t>(size)) {
        return std::nullopt;
    }
    return static_cast<int32_t>(entry);
}

int32_t pagedOffset(int32_t offset, int direction, std::size_t size) {
    const auto end = static_cast<int64_t>(size);
    if (direction == -1) {
        // Paging up from offset 3 gives 0, and from 10 gives 5.
        return offset > pageSize ? static_cast<int32_t>(offset - pageSize) : 0;
    }
    if (direction == 1) {
        // Paging down stops at the list's length. With 12 entries, offset 5 goes to 10, and offset
        // 10 goes to 12, a page with no rows.
        return static_cast<int32_t>(offset + pageSize < end ? offset + pageSize : end);
    }
    return offset;
}

} // namespace

BrowserStep clickRow(const BrowserPosition& at, int row, const BrowserLists& lists) {
    // The step starts as a copy of the position with no action, so a row that shows nothing
    // returns the position unchanged.
    BrowserStep step{at, BrowserAction::NoChange};
    BrowserPosition& next = step.position;
    if (at.level == LEVEL_BATCHES) {
        if (const auto entry = entryInRow(at.batchOffset, row, lists.batches)) {
            // Only the batch choice, the level and the action change. countOffset and
            // selectedCount keep what they held before.
            next.selectedBatch = *entry;
            next.level = LEVEL_COUNTS;
            step.action = BrowserAction::LoadCounts;
        }
    } else if (at.level == LEVEL_COUNTS) {
        if (const auto entry = entryInRow(at.countOffset, row, lists.counts)) {
            next.selectedCount = *entry;
            next.level = LEVEL_FILES;
            step.action = BrowserAction::ListFiles;
        }
    } else if (at.level == LEVEL_FILES) {
        // The file level always shows the first five names.
        if (const auto entry = entryInRow(0, row, lists.files)) {
            next.selectedFile = *entry;
            step.action = BrowserAction::OpenFile;
        }
    }
    return step;
}

BrowserStep pageList(const BrowserPosition& at, int direction, const BrowserLists& lists) {
    BrowserStep step{at, BrowserAction::NoChange};
    // Only the batch and measurement levels page. At the file level the step keeps NoChange and
    // the position as it was.
    if (at.level == LEVEL_BATCHES) {
        step.position.batchOffset = pagedOffset(at.batchOffset, direction, lists.batches);
        step.action = BrowserAction::RefillBatches;
    } else if (at.level == LEVEL_COUNTS) {
        step.position.countOffset = pagedOffset(at.countOffset, direction, lists.counts);
        step.action = BrowserAction::RefillCounts;
    }
    return step;
}

BrowserStep levelUp(const BrowserPosition& at) {
    BrowserStep step{at, BrowserAction::NoChange};
    if (at.level == LEVEL_BATCHES) {
        // At the top level the position is returned unchanged, and only the action tells the
        // caller to leave.
        step.action = BrowserAction::Leave;
    } else if (at.level == LEVEL_COUNTS) {
        step.position.level = LEVEL_BATCHES;
        step.action = BrowserAction::RefillBatches;
    } else if (at.level == LEVEL_FILES) {
        step.position.level = LEVEL_COUNTS;
        step.action = BrowserAction::RefillCounts;
    }
    return step;
}

int32_t keptOffset(int32_t offset, std::size_t size) {
    // An offset equal to the size is kept as well. Example: with size 12, offsets 10 and 12 are
    // kept, while 13 or -1 become 0.
    return offset >= 0 && static_cast<std::size_t>(offset) <= size ? offset : 0;
}

int rowsShown(int32_t offset, std::size_t size) {
    // A negative offset counts as 0. Example: with size 12, offset 10 gives 2 rows, offset 12
    // gives 0, and offset 0 gives 12, clamped to 5.
    const int64_t left = static_cast<int64_t>(size) - std::max<int64_t>(offset, 0);
    return static_cast<int>(std::clamp<int64_t>(left, 0, browserRows));
}

std::string_view rowSelectedText(int row) {
    constexpr std::array<std::string_view, browserRows> texts = {
        "First item selected", "Second item selected", "Third item selected",
        "Fourth item selected", "Fifth item selected"};
    if (row < 1 || row > browserRows) {
        return "Unrecognised item type!";
    }
    return texts[static_cast<std::size_t>(row - 1)];
}

std::string browserTitle(const MeasurementDatabase& store, const BrowserPosition& at) {
    // A negative or out-of-range selectedBatch gives an empty batch name rather than a failure.
    const std::string batch(entryOf(store.batches, indexOf(at.selectedBatch)));
    if (at.level == LEVEL_COUNTS) {
        return batch;
    }
    if (at.level == LEVEL_FILES) {
        // Example: batch "B7" and count "3" give "B7/COUNT3".
        return batch + "/COUNT" + std::string(entryOf(store.measCounts, indexOf(at.selectedCount)));
    }
    // Every other level, unknown values included, shows the batches title.
    return std::string(savedBatchesTitle);
}

std::string dateText(std::string_view date, std::string_view time) {
    return "Modified:" + std::string(9, ' ') + std::string(date) + " | " + std::string(time);
}

RowTexts batchRowTexts(const MeasurementDatabase& store, std::size_t index) {
    // The name cell carries the band span after the batch name; the span is empty unless the
    // limits qualify. Each column is read on its own, so columns of unequal length leave only
    // their missing cells empty.
    return {std::string(entryOf(store.batches, index)) + bandLimitText(store, index),
            "Counts: " + std::string(entryOf(store.batchCounts, index)),
            std::string(entryOf(store.batchAlgos, index)),
            dateText(entryOf(store.batchDates, index), entryOf(store.batchTimes, index))};
}

RowTexts countRowTexts(const MeasurementDatabase& store, std::size_t index) {
    return {std::string(entryOf(store.measCounts, index)), "",
            std::string(entryOf(store.measAlgos, index)),
            dateText(entryOf(store.measDates, index), entryOf(store.measTimes, index))};
}

std::string valueText(std::string_view column, std::string_view unit) {
    if (column.empty()) {
        return std::string(emptyCellText);
    }
    if (const auto number = leadingNumber(column)) {
        // Example: "0.8234" with millimetres gives "0.82mm", while "n/a" falls through and shows
        // as "n/a".
        return twoDecimals(*number) + std::string(unit);
    }
    return std::string(column);
}

bool showsResults(std::string_view algorithm) {
    return algorithm == roughAlgorithm;
}

std::array<std::string, 8> resultTexts(const MeasurementDatabase& store, int32_t level,
                                       std::size_t index) {
    using Column = const std::vector<std::string>*;
    std::array<Column, 8> columns{};
    // Any other level leaves all eight pointers null, which gives eight placeholder cells.
    if (level == LEVEL_BATCHES) {
        columns = {&store.batchB1Sa, &store.batchB1Rax, &store.batchB1Ray, &store.batchB1Rsm,
                   &store.batchB2Sa, &store.batchB2Rax, &store.batchB2Ray, &store.batchB2Rsm};
    } else if (level == LEVEL_COUNTS) {
        columns = {&store.measB1Sa, &store.measB1Rax, &store.measB1Ray, &store.measB1Rsm,
                   &store.measB2Sa, &store.measB2Rax, &store.measB2Ray, &store.measB2Rsm};
    }
    std::array<std::string, 8> texts;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        // Rsm, the last of each band's four, is a length along the surface.
        const std::string_view unit = k % 4 == 3 ? millimetres : micrometres;
        // k is 3 or 7 for the two Rsm cells, which get millimetres. A null column reads as empty
        // text and so shows the placeholder.
        texts[k] = valueText(columns[k] != nullptr ? entryOf(*columns[k], index) : "", unit);
    }
    return texts;
}

std::string bandLimitText(const MeasurementDatabase& store, std::size_t index) {
    if (!showsResults(entryOf(store.batchAlgos, index))) {
        return "";
    }
    const auto low1 = leadingNumber(entryOf(store.batchB1Low, index));
    const auto high1 = leadingNumber(entryOf(store.batchB1High, index));
    const auto low2 = leadingNumber(entryOf(store.batchB2Low, index));
    const auto high2 = leadingNumber(entryOf(store.batchB2High, index));
    // All four limits must parse. One missing or non-numeric entry drops the whole span.
    if (!low1 || !high1 || !low2 || !high2) {
        return "";
    }
    // Cut-off lengths are millimetres.
    const std::string unit(millimetres);
    // Example: lows 0.08 and 0.25 with highs 0.8 and 2.5 give " (0.08mm - 2.50mm)".
    return " (" + twoDecimals(std::min(*low1, *low2)) + unit + " - " +
           twoDecimals(std::max(*high1, *high2)) + unit + ")";
}

BrowserPath resultFolder(const MeasurementDatabase& store, const BrowserPosition& at,
                         const std::string& root) {
    const std::size_t batchIndex = indexOf(at.selectedBatch);
    const std::size_t countIndex = indexOf(at.selectedCount);
    // Negative selections have become noEntry and fail this check, just as indexes past a column's
    // end do.
    if (batchIndex >= store.batches.size() || countIndex >= store.measCounts.size()) {
        return {"", "no measurement is chosen"};
    }
    const std::string& batch = store.batches[batchIndex];
    const std::string countFolder = "COUNT" + store.measCounts[countIndex];
    // Both texts come from the project's file: each must stay one folder name.
    if (const auto fault = pathPartFault(batch)) {
        return {"", "the batch text cannot name a folder: " + std::string(*fault)};
    }
    if (const auto fault = pathPartFault(countFolder)) {
        return {"", "the count text cannot name a folder: " + std::string(*fault)};
    }
    // No separator is added after root, so root must end in '/'. Example: root "/m/", batch "B7"
    // and count "3" give "/m/B7/COUNT3".
    return {root + batch + "/" + countFolder, ""};
}

bool listedAsResult(std::string_view name) {
    // This is a case-sensitive search anywhere in the name, not a suffix test.
    return name.find(".res") != std::string_view::npos;
}

std::vector<std::string> resultFileNames(const std::string& folder) {
    std::vector<std::string> names;
    // Folders are skipped even when their names hold ".res". Names are kept in the order
    // listFolder gives them.
    for (const FolderEntry& entry : listFolder(folder)) {
        if (!entry.isFolder && listedAsResult(entry.name)) {
            names.push_back(entry.name);
        }
    }
    return names;
}

BrowserPath resultFilePath(const MeasurementDatabase& store, const BrowserPosition& at,
                           const std::vector<std::string>& names, const std::string& root) {
    BrowserPath folder = resultFolder(store, at, root);
    // A folder fault is passed on as it is, so its message still names the batch or count problem.
    if (!folder.fault.empty()) {
        return folder;
    }
    const std::size_t fileIndex = indexOf(at.selectedFile);
    // A negative selectedFile maps to noEntry and is refused here as well.
    if (fileIndex >= names.size()) {
        return {"", "no listed file is chosen"};
    }
    // The names are entries of the folder's listing: each names one file in it.
    return {folder.path + "/" + names[fileIndex], ""};
}

} // namespace zelvar
