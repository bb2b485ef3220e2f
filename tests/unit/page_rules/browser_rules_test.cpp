// The batch browser's moves, row texts, result cells and file paths, over columns filled here.
#include "app/page_rules/browser_rules.h"
#include "data/store/measurement_database.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using zelvar::BrowserAction;
using zelvar::BrowserLists;
using zelvar::BrowserPosition;
using zelvar::BrowserStep;
using Texts = std::vector<std::string>;

// Directions passed to pageList: -1 pages back and 1 pages forward, and the later checks show that
// any other value, such as 0, keeps the offset.
constexpr int up = -1;
constexpr int down = 1;

// Paging the batch list from the first page: the offset and the number of rows shown after
// each arrow, for projects of several sizes.
TEST(BrowserPaging, ArrowsMoveByFiveAndStopAtTheEndsOfTheList) {
    // One project size: the number of batches, the arrows pressed in order, and the offset and
    // shown row count expected after each arrow.
    struct Case {
        std::size_t batches;
        std::vector<int> arrows;
        std::vector<int32_t> offsets;
        std::vector<int> rows;
    };
    // Down adds five but stops at the list's size, so the offset can land on an empty page just
    // past the end. Up takes five and stops at zero. For 11 batches, down goes 0→5→10→11, showing
    // 5, 1 and 0 rows; up then goes 11→6→1→0.
    const Case cases[] = {
        {0, {down, up}, {0, 0}, {0, 0}},
        {1, {down, up, up}, {1, 0, 0}, {0, 1, 1}},
        {5, {down, down, up}, {5, 5, 0}, {0, 0, 5}},
        {6, {down, down, up, up}, {5, 6, 1, 0}, {1, 0, 5, 5}},
        {7, {down, down, up, up}, {5, 7, 2, 0}, {2, 0, 5, 5}},
        {11, {down, down, down, up, up, up}, {5, 10, 11, 6, 1, 0}, {5, 1, 0, 5, 5, 5}},
    };
    // Each case starts from a default position, which the first expected offsets show to be the
    // first page.
    for (const Case& c : cases) {
        BrowserPosition at;
        for (std::size_t k = 0; k < c.arrows.size(); ++k) {
            // The lists are braced as batches, measurements and files; only the batch count
            // matters at this level.
            const BrowserStep step = zelvar::pageList(at, c.arrows[k], {c.batches, 0, 0});
            // Each arrow at the batch level asks for the batch rows to be refilled, even when the
            // offset did not move, as with 0 batches.
            EXPECT_EQ(step.action, BrowserAction::RefillBatches);
            // The returned position is carried into the next arrow, so the offsets build up across
            // the sequence.
            at = step.position;
            EXPECT_EQ(at.batchOffset, c.offsets[k]) << c.batches << " batches, arrow " << k;
            EXPECT_EQ(zelvar::rowsShown(at.batchOffset, c.batches), c.rows[k])
                << c.batches << " batches, arrow " << k;
        }
    }
}

TEST(BrowserPaging, EachLevelPagesItsOwnListOnly) {
    const BrowserLists lists{11, 7, 9};
    // The fields run: level, batch offset, measurement offset, chosen batch, chosen measurement
    // and chosen file. This position sits at the measurement level with batch 6 chosen.
    const BrowserPosition counts{LEVEL_COUNTS, 5, 0, 6, 0, 0};
    // The measurement level pages its own offset against the measurements' number.
    BrowserStep step = zelvar::pageList(counts, down, lists);
    // Only the measurement offset moves, from 0 to 5, and the batch offset stays at 5.
    EXPECT_EQ(step, (BrowserStep{{LEVEL_COUNTS, 5, 5, 6, 0, 0}, BrowserAction::RefillCounts}));
    step = zelvar::pageList(step.position, down, lists);
    // 5 plus 5 would pass the 7 measurements, so the offset stops at the list's end.
    EXPECT_EQ(step.position.countOffset, 7);
    // Another direction keeps the offset and refills all the same.
    EXPECT_EQ(zelvar::pageList(counts, 0, lists),
              (BrowserStep{counts, BrowserAction::RefillCounts}));
    // The file level shows its first five names and does not page.
    const BrowserPosition files{LEVEL_FILES, 5, 5, 6, 2, 0};
    // Both directions at the file level leave the position unchanged and ask for nothing.
    EXPECT_EQ(zelvar::pageList(files, down, lists), (BrowserStep{files, BrowserAction::NoChange}));
    EXPECT_EQ(zelvar::pageList(files, up, lists), (BrowserStep{files, BrowserAction::NoChange}));
}

TEST(BrowserMoves, ARowClickChoosesTheEntryItShowsAndNothingElse) {
    struct Case {
        const char* what;
        BrowserPosition at;
        int row;
        BrowserLists lists;
        BrowserStep expected;
    };
    // The chosen index is offset plus row minus one, because rows are numbered 1 to 5. Here, row 2
    // with batch offset 5 chooses batch 6.
    const BrowserPosition batches{LEVEL_BATCHES, 5, 3, 0, 1, 2};
    const BrowserPosition counts{LEVEL_COUNTS, 5, 5, 6, 1, 2};
    const BrowserPosition files{LEVEL_FILES, 5, 5, 6, 8, 2};
    // Row 1 of 6 batches chooses index 5, but row 2 would choose index 6, past the list, so it
    // does nothing. Row 4 of the measurements gives 5+4-1=8. File rows do not page, so row 5
    // chooses file 4.
    const Case cases[] = {
        {"row 2 of the second batch page",
         batches,
         2,
         {11, 0, 0},
         {{LEVEL_COUNTS, 5, 3, 6, 1, 2}, BrowserAction::LoadCounts}},
        {"a batch without measurements still opens",
         batches,
         1,
         {6, 0, 0},
         {{LEVEL_COUNTS, 5, 3, 5, 1, 2}, BrowserAction::LoadCounts}},
        {"a hidden row below the last batch",
         batches,
         2,
         {6, 0, 0},
         {batches, BrowserAction::NoChange}},
        {"row 0", batches, 0, {11, 0, 0}, {batches, BrowserAction::NoChange}},
        {"row 6", batches, 6, {11, 0, 0}, {batches, BrowserAction::NoChange}},
        {"row 4 of the measurements",
         counts,
         4,
         {11, 9, 0},
         {{LEVEL_FILES, 5, 5, 6, 8, 2}, BrowserAction::ListFiles}},
        {"a batch of no measurements shows no row",
         {LEVEL_COUNTS, 0, 0, 3, 0, 0},
         1,
         {6, 0, 0},
         {{LEVEL_COUNTS, 0, 0, 3, 0, 0}, BrowserAction::NoChange}},
        {"row 5 of seven files",
         files,
         5,
         {11, 9, 7},
         {{LEVEL_FILES, 5, 5, 6, 8, 4}, BrowserAction::OpenFile}},
        {"a row below the last file", files, 4, {11, 9, 3}, {files, BrowserAction::NoChange}},
    };
    // clickRow returns the whole step, so each case checks both the new position and the action.
    for (const Case& c : cases) {
        EXPECT_EQ(zelvar::clickRow(c.at, c.row, c.lists), c.expected) << c.what;
    }
}

// Each level up keeps the offset and choice fields as they are. It steps
// files→measurements→batches and asks for the matching refill, then asks to leave once it is
// already at the top.
TEST(BrowserMoves, LevelUpKeepsOffsetsAndSelectionsAndLeavesFromTheTop) {
    const BrowserPosition files{LEVEL_FILES, 5, 10, 7, 12, 3};
    BrowserStep step = zelvar::levelUp(files);
    EXPECT_EQ(step, (BrowserStep{{LEVEL_COUNTS, 5, 10, 7, 12, 3}, BrowserAction::RefillCounts}));
    step = zelvar::levelUp(step.position);
    EXPECT_EQ(step, (BrowserStep{{LEVEL_BATCHES, 5, 10, 7, 12, 3}, BrowserAction::RefillBatches}));
    step = zelvar::levelUp(step.position);
    EXPECT_EQ(step, (BrowserStep{{LEVEL_BATCHES, 5, 10, 7, 12, 3}, BrowserAction::Leave}));
}

// keptOffset keeps an offset from 0 up to the list's size, including the size itself. Anything
// past the size, or below zero, becomes 0.
TEST(BrowserMoves, AnOffsetBeyondAReloadedListFallsBackToTheFirstPage) {
    EXPECT_EQ(zelvar::keptOffset(5, 11), 5);
    EXPECT_EQ(zelvar::keptOffset(11, 11), 11); // the empty page down from the last one
    EXPECT_EQ(zelvar::keptOffset(10, 4), 0);
    EXPECT_EQ(zelvar::keptOffset(5, 0), 0);
    EXPECT_EQ(zelvar::keptOffset(-5, 3), 0);
    // A negative offset still shows the three rows the list holds, never more than that.
    EXPECT_EQ(zelvar::rowsShown(-5, 3), 3);
    EXPECT_EQ(zelvar::rowsShown(10, 4), 0);
}

// Only rows 1 to 5 have names; row 0 and row 6 fall outside the five visible rows.
TEST(BrowserMoves, ConsoleLinesNameTheRowClicked) {
    const Texts expected = {"Unrecognised item type!", "First item selected",
                            "Second item selected",    "Third item selected",
                            "Fourth item selected",    "Fifth item selected",
                            "Unrecognised item type!"};
    for (int row = 0; row <= 6; ++row) {
        EXPECT_EQ(zelvar::rowSelectedText(row), expected[static_cast<std::size_t>(row)]);
    }
}

// Two batches as the summary leaves them: an "EC_RM_O_ROUGH" batch with its limits and means,
// and a batch of another algorithm with empty band columns; and two measurements of the first.
class BrowserTexts : public testing::Test {
  protected:
    // gtest builds a new fixture for each test, so edits that a test makes to the store never
    // reach the next test.
    void SetUp() override {
        // The apostrophe in the first name appears unchanged in titles and paths in the tests
        // below.
        store.batches = {"B'1", "plain"};
        store.batchAlgos = {"EC_RM_O_ROUGH", "EC_RM_GM_STD"};
        store.batchCounts = {"3", "2"};
        store.batchDates = {"2024/03/08", "2024/03/07"};
        store.batchTimes = {"09:00:01", "17:30:00"};
        // The twelve band columns follow the summary's five.
        const std::array<Texts*, 17> columns = store.batchColumns();
        // The third and fourth values, 0.800000 and 8.000000, become the first batch's limits
        // "0.80mm - 8.00mm". The last eight are the means shown as result cells, and they include
        // a negative value, a non-number, an empty text and exponent notation.
        const Texts rough = {"2.500000", "2.500000", "0.800000",  "8.000000",
                             "1.500000", "0.333333", "12.000000", "0.250000",
                             "-0.004",   "abc",      "",          "7.5e2"};
        for (std::size_t k = 0; k < rough.size(); ++k) {
            *columns[5 + k] = {rough[k], ""};
        }
        // The second measurement's count "4" names its folder COUNT4 in titles and paths.
        store.measCounts = {"12", "4"};
        store.measAlgos = {"EC_RM_O_ROUGH", "EC_RM_O_ROUGH"};
        store.measDates = {"2024/03/08", "2024/03/01"};
        store.measTimes = {"09:00:01", "08:00:00"};
        // Entry 0 holds edge texts: halves to round, "nan", an overflowing exponent, blanks and a
        // trailing unit. Entry 1 holds plain numbers 1 to 8.
        store.measB1Sa = {"0.25", "1"};
        store.measB1Rax = {"1.005", "2"};
        store.measB1Ray = {"3", "3"};
        store.measB1Rsm = {"0.125", "4"};
        store.measB2Sa = {"nan", "5"};
        store.measB2Rax = {"1e40", "6"};
        store.measB2Ray = {"  ", "7"};
        store.measB2Rsm = {"5mm", "8"};
    }

    MeasurementDatabase store;
};

TEST_F(BrowserTexts, RowsShowTheColumnsOfTheirEntry) {
    EXPECT_EQ(zelvar::batchRowTexts(store, 0),
              (zelvar::RowTexts{"B'1 (0.80mm - 8.00mm)", "Counts: 3", "EC_RM_O_ROUGH",
                                "Modified:         2024/03/08 | 09:00:01"}));
    // Another algorithm has no band limits after its name.
    EXPECT_EQ(zelvar::batchRowTexts(store, 1),
              (zelvar::RowTexts{"plain", "Counts: 2", "EC_RM_GM_STD",
                                "Modified:         2024/03/07 | 17:30:00"}));
    // A measurement row shows its count first, and its second text stays empty.
    EXPECT_EQ(
        zelvar::countRowTexts(store, 1),
        (zelvar::RowTexts{"4", "", "EC_RM_O_ROUGH", "Modified:         2024/03/01 | 08:00:00"}));
    // An entry the columns do not hold shows empty texts, never another entry's.
    EXPECT_EQ(zelvar::batchRowTexts(store, 2),
              (zelvar::RowTexts{"", "Counts: ", "", "Modified:          | "}));
}

TEST_F(BrowserTexts, ResultCellsShowTwoDecimalsAndUnitsOrTheTextAsItIs) {
    // UTF-8 for the micro sign followed by "m"; every fourth cell uses "mm" instead.
    const std::string mu = "\xC2\xB5m";
    const std::string empty(12, '-');
    struct Case {
        int32_t level;
        std::size_t entry;
        std::array<std::string, 8> texts;
    };
    // -0.004 rounds to "-0.00", and 7.5e2 shows as 750.00mm. 0.125 shows as 0.12mm and 1.005 as
    // 1.00µm, so the cases fix how halves round. "5mm" is read as 5.
    const Case cases[] = {
        // A batch's means; a value that is no number shows as it is, an empty one as hyphens.
        {LEVEL_BATCHES,
         0,
         {"1.50" + mu, "0.33" + mu, "12.00" + mu, "0.25mm", "-0.00" + mu, "abc", empty,
          "750.00mm"}},
        {LEVEL_BATCHES, 1, {empty, empty, empty, empty, empty, empty, empty, empty}},
        // A measurement's own values; what is not a finite number is shown as it is.
        {LEVEL_COUNTS,
         0,
         {"0.25" + mu, "1.00" + mu, "3.00" + mu, "0.12mm", "nan", "1e40", "  ", "5.00mm"}},
        {LEVEL_COUNTS,
         1,
         {"1.00" + mu, "2.00" + mu, "3.00" + mu, "4.00mm", "5.00" + mu, "6.00" + mu, "7.00" + mu,
          "8.00mm"}},
        {LEVEL_COUNTS, 2, {empty, empty, empty, empty, empty, empty, empty, empty}},
        {LEVEL_FILES, 0, {empty, empty, empty, empty, empty, empty, empty, empty}},
    };
    for (const Case& c : cases) {
        // Missing entries, and the file level, show twelve hyphens in all eight cells.
        EXPECT_EQ(zelvar::resultTexts(store, c.level, c.entry), c.texts)
            << "level " << c.level << ", entry " << c.entry;
    }
}

TEST_F(BrowserTexts, OnlyORoughRowsShowResultsAndLimits) {
    for (const char* algorithm :
         {"EC_RM_GM_STD", "CC_KORV_STD", "ec_rm_o_rough", "EC_RM_O_ROUGH ", "", "EC_RM_WS_BANDS"}) {
        // The match is exact: a different case or a trailing space counts as another algorithm.
        EXPECT_FALSE(zelvar::showsResults(algorithm)) << algorithm;
    }
    EXPECT_TRUE(zelvar::showsResults("EC_RM_O_ROUGH"));
    // Equal low limits; a limit that is no number leaves the name alone.
    store.batchB1Low[0] = "1.0";
    store.batchB2Low[0] = "1.0";
    EXPECT_EQ(zelvar::bandLimitText(store, 0), " (1.00mm - 8.00mm)");
    // One limit that is not a number drops the whole limit text.
    store.batchB2High[0] = "high";
    EXPECT_EQ(zelvar::bandLimitText(store, 0), "");
    EXPECT_EQ(zelvar::bandLimitText(store, 1), "");
    // Batch 1 has no limits, and entry 7 is outside the columns; both give an empty text.
    EXPECT_EQ(zelvar::bandLimitText(store, 7), "");
}

TEST_F(BrowserTexts, TitlesNameTheChosenBatchAndMeasurement) {
    // The batch level has a fixed title whatever is chosen.
    EXPECT_EQ(zelvar::browserTitle(store, {LEVEL_BATCHES, 0, 0, 0, 1, 0}), "Saved Batches");
    EXPECT_EQ(zelvar::browserTitle(store, {LEVEL_COUNTS, 0, 0, 0, 1, 0}), "B'1");
    // The title is the chosen batch, then "/COUNT" followed by the chosen measurement's count,
    // which here is entry 1, "4".
    EXPECT_EQ(zelvar::browserTitle(store, {LEVEL_FILES, 0, 0, 0, 1, 0}), "B'1/COUNT4");
    // Choices outside the columns leave empty pieces around the fixed "/COUNT".
    EXPECT_EQ(zelvar::browserTitle(store, {LEVEL_FILES, 0, 0, 9, 9, 0}), "/COUNT");
}

TEST_F(BrowserTexts, PathsStayInTheirMeasurementFolder) {
    const std::string root = "/data/MEASUREMENT/";
    struct Case {
        std::string batch;
        std::string count;
        std::string folder; // empty: refused
    };
    // The folder is root + batch + "/COUNT" + count. Names that are empty, "..", contain a slash,
    // backslash or control character, or start with a slash are refused. An empty count is still
    // accepted.
    const Case cases[] = {
        {"B'1", "4", "/data/MEASUREMENT/B'1/COUNT4"},
        {"Batch 7", "", "/data/MEASUREMENT/Batch 7/COUNT"},
        {"../x", "4", ""},
        {"..", "4", ""},
        {"a/b", "4", ""},
        {"/etc", "4", ""},
        {"a\\b", "4", ""},
        {"a\nb", "4", ""},
        {"", "4", ""},
        {"B'1", "/../../etc", ""},
        {"B'1", "..", ""},
        {"B'1", "4\t", ""},
    };
    const Texts files = {"a.res", "b.res"};
    for (const Case& c : cases) {
        store.batches = {c.batch};
        store.measCounts = {c.count};
        // Batch 0, measurement 0 and file 1 are chosen, so the file is "b.res".
        const BrowserPosition at{LEVEL_FILES, 0, 0, 0, 0, 1};
        const zelvar::BrowserPath folder = zelvar::resultFolder(store, at, root);
        const zelvar::BrowserPath file = zelvar::resultFilePath(store, at, files, root);
        EXPECT_EQ(folder.path, c.folder) << c.batch << " / " << c.count;
        // A refused name gives an empty path and a non-empty fault; an accepted one gives no
        // fault.
        EXPECT_EQ(folder.fault.empty(), !c.folder.empty()) << c.batch << " / " << c.count;
        EXPECT_EQ(file.path, c.folder.empty() ? "" : c.folder + "/b.res");
    }
    // Choices outside the lists open nothing.
    store.batches = {"B'1"};
    store.measCounts = {"4"};
    // In order, these are a batch index past the list, a measurement index past the list, a
    // negative batch, and file 2 of two.
    for (const BrowserPosition& at :
         {BrowserPosition{LEVEL_FILES, 0, 0, 1, 0, 0}, BrowserPosition{LEVEL_FILES, 0, 0, 0, 1, 0},
          BrowserPosition{LEVEL_FILES, 0, 0, -1, 0, 0},
          BrowserPosition{LEVEL_FILES, 0, 0, 0, 0, 2}}) {
        const zelvar::BrowserPath file = zelvar::resultFilePath(store, at, files, root);
        EXPECT_EQ(file.path, "");
        EXPECT_FALSE(file.fault.empty());
    }
}

TEST(BrowserFiles, AFolderListsTheNamesHoldingResInNumericOrder) {
    const testsupport::TempFolder temp;
    for (const char* name :
         {"b.res", "a10.res", "a2.res", "notes.txt", "x.res.bak", "scan.RES", "res"}) {
        std::ofstream(temp.file(name)) << "x";
    }
    std::filesystem::create_directory(temp.file("folder.res"));
    EXPECT_EQ(zelvar::resultFileNames(temp.path().string()),
              (Texts{"a2.res", "a10.res", "b.res", "x.res.bak"}));
    // A folder that does not exist lists nothing rather than failing.
    EXPECT_TRUE(zelvar::resultFileNames(temp.file("missing").string()).empty());
}

} // namespace
