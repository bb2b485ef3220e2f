// The database pages' lists (a window of rows with arrows) and what their inputs accept.
#include "app/page_rules/list_window.h"
#include "app/page_rules/page_inputs.h"
#include "data/store/store_folders.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using zelvar::ListKind;
using zelvar::ListWindow;
using Texts = std::vector<std::string>;

// Rows shown, as the entries they show, then the two arrows.
struct Shown {
    // The entries that the shown rows point to, in row order.
    std::vector<std::size_t> entries;
    bool towardStart;
    bool towardEnd;
    bool operator==(const Shown&) const = default;
};

// The arrows are read from the window, and the entries come from every row that rowShown allows.
Shown shown(const ListWindow& window) {
    Shown result{{}, window.towardStartShown(), window.towardEndShown()};
    for (int row = 0; row < window.rows; ++row) {
        if (window.rowShown(row)) {
            result.entries.push_back(window.entry(row));
        }
    }
    return result;
}

// Steps of 1 and -1 move by one entry, and any other step keeps the offset. The offset stays
// between 0 and size minus rows: with 7 entries and 6 rows, it never passes 1.
TEST(ListWindow, ScrollsOneEntryAtATimeWithinTheList) {
    struct Case {
        const char* what;
        std::size_t size;
        int rows;
        int32_t offset;
        std::vector<int> steps;
        Shown expected;
    };
    const Case cases[] = {
        {"seven entries", 7, 6, 0, {}, {{0, 1, 2, 3, 4, 5}, false, true}},
        {"seven, one down", 7, 6, 0, {1}, {{1, 2, 3, 4, 5, 6}, true, false}},
        {"seven, down at the end stays", 7, 6, 0, {1, 1, 1}, {{1, 2, 3, 4, 5, 6}, true, false}},
        {"seven, down and up", 7, 6, 0, {1, -1}, {{0, 1, 2, 3, 4, 5}, false, true}},
        {"up at the start stays", 7, 6, 0, {-1}, {{0, 1, 2, 3, 4, 5}, false, true}},
        {"exactly six", 6, 6, 0, {1}, {{0, 1, 2, 3, 4, 5}, false, false}},
        {"none", 0, 6, 0, {1, -1}, {{}, false, false}},
        {"three", 3, 6, 0, {}, {{0, 1, 2}, false, false}},
        {"six schemas, five choices, one down", 6, 5, 0, {1}, {{1, 2, 3, 4, 5}, true, false}},
        {"other steps change nothing", 9, 6, 1, {0, 2, -2}, {{1, 2, 3, 4, 5, 6}, true, true}},
    };
    for (const Case& c : cases) {
        int32_t offset = c.offset;
        for (const int step : c.steps) {
            offset = zelvar::scrolledOffset(offset, step, c.size, c.rows);
        }
        // The window is braced as offset, list size and rows.
        EXPECT_EQ(shown({offset, c.size, c.rows}), c.expected) << c.what;
    }
}

TEST(ListWindow, AnOffsetBeyondAShorterListComesBackWithinIt) {
    // Eight tags scrolled to the end, one deleted: the window moves back so six rows show tags.
    EXPECT_EQ(zelvar::offsetWithinList(2, 7, 6), 1);
    EXPECT_EQ(shown({zelvar::offsetWithinList(2, 7, 6), 7, 6}),
              (Shown{{1, 2, 3, 4, 5, 6}, true, false}));
    // Six left: the window goes to the top and both arrows go.
    EXPECT_EQ(zelvar::offsetWithinList(2, 6, 6), 0);
    // Schemas deleted since the choices were scrolled far down; an offset never negative.
    EXPECT_EQ(zelvar::offsetWithinList(40, 3, 5), 0);
    EXPECT_EQ(zelvar::offsetWithinList(-3, 10, 5), 0);
    // scrolledOffset also brings an offset beyond the list back within it before stepping.
    EXPECT_EQ(zelvar::scrolledOffset(40, 1, 3, 5), 0);
}

TEST(PageInputs, TagsAreDistinctAndNotEmpty) {
    const Texts tags = {"c", "b", "a"};
    EXPECT_EQ(zelvar::tagFault("", tags), "Error: no value entered for field name.");
    EXPECT_EQ(zelvar::tagFault("b", tags), "Error: Field name already exists.");
    // The duplicate check is case-sensitive.
    EXPECT_EQ(zelvar::tagFault("B", tags), std::nullopt);
    EXPECT_EQ(zelvar::tagFault("d", tags), std::nullopt);
}

TEST(PageInputs, SavingAListNeedsANameAndEntriesAndAFreeName) {
    struct Case {
        ListKind kind;
        std::string name;
        Texts entries;
        Texts taken;
        std::optional<std::string> expected;
    };
    const Texts some = {"Part"};
    // An empty name is checked first, then an empty list, then a name already taken; "s" does not
    // clash with "S".
    const Case cases[] = {
        {ListKind::schema, "", some, {}, "Error, No name input for schema."},
        {ListKind::schema, "", {}, {"S"}, "Error, No name input for schema."},
        {ListKind::schema, "S", some, {"S"}, "Error, schema name already exists."},
        // Both faults: the empty list is the one reported.
        {ListKind::schema, "S", {}, {"S"}, "Error, no fields entered."},
        {ListKind::schema, "S", {}, {}, "Error, no fields entered."},
        {ListKind::schema, "S", some, {"T", "s"}, std::nullopt},
        {ListKind::layout, "", some, {}, "Error, No name input for layout."},
        {ListKind::layout, "L", some, {"L"}, "Error, layout name already exists."},
        {ListKind::layout, "L", {}, {}, "Error, no tags entered."},
        {ListKind::layout, "L", some, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zelvar::listSaveFault(c.kind, c.name, c.entries, c.taken), c.expected) << c.name;
    }
}

TEST(PageInputs, ProjectNamesThatCannotBeFileNamesAreRefusedWithAMessage) {
    // Quotes and SQL-like text pass, since only names that cannot be file names are refused.
    EXPECT_EQ(zelvar::projectNameError("a'b); DROP TABLE PROJECTS;--"), std::nullopt);
    EXPECT_EQ(zelvar::projectNameError("Panels 2024"), std::nullopt);
    for (const char* refused : {"a/b", "..", "MASTER", "tab\there"}) {
        const auto error = zelvar::projectNameError(refused);
        ASSERT_TRUE(error.has_value()) << refused;
        EXPECT_TRUE(error->starts_with("Error, project name refused: ")) << *error;
    }
}

TEST(PageInputs, FieldValuesKeepFieldOrderWhenTheUserGoesBack) {
    // stepsBack counts how many fields the user has gone back. Storing a value overwrites the
    // field at size minus stepsBack and lowers the count by one; at zero, the value is appended.
    Texts values;
    int32_t stepsBack = 0;
    zelvar::storeFieldValue(values, stepsBack, "a");                    // Next on field 0
    zelvar::storeFieldValue(values, stepsBack, "b");                    // Next on field 1
    EXPECT_EQ(zelvar::keptFieldValue(values, stepsBack), std::nullopt); // field 2 is new
    ++stepsBack;                                                        // Prev to field 1
    EXPECT_EQ(zelvar::keptFieldValue(values, stepsBack), "b");
    ++stepsBack; // Prev to field 0
    EXPECT_EQ(zelvar::keptFieldValue(values, stepsBack), "a");
    // With stepsBack 2, "x" replaces values[0] and stepsBack drops to 1, so the kept value is then
    // "b".
    zelvar::storeFieldValue(values, stepsBack, "x");
    EXPECT_EQ(zelvar::keptFieldValue(values, stepsBack), "b");
    zelvar::storeFieldValue(values, stepsBack, "y");
    // "y" overwrites "b" and brings stepsBack to 0, so "z" is appended.
    zelvar::storeFieldValue(values, stepsBack, "z");
    EXPECT_EQ(values, (Texts{"x", "y", "z"}));
    EXPECT_EQ(stepsBack, 0);
    // An empty value is a value.
    zelvar::storeFieldValue(values, stepsBack, "");
    EXPECT_EQ(values.size(), 4U);
}

} // namespace
