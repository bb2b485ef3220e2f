// How the filter dialogs read their cut-off fields and pass buttons, how the view names the
// filter it shows, and how a shortage of memory is put to the user.
#include "app/filter_rules/filter_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

namespace {

// Leading whitespace, a sign and an exponent are accepted, and "12abc" gives the number at its
// start. Empty or non-numeric text, infinity, NaN and the out-of-range "1e999" all give 0.
TEST(FilterRules, CutoffTextsReadAsDecimalNumbersOrZero) {
    struct Case {
        const char* text;
        float expected;
    };
    const Case cases[] = {
        {"0.025", 0.025f}, {"2.5e-2", 0.025f}, {"+0.8", 0.8f},  {" 1.5", 1.5f}, {"-0.1", -0.1f},
        {"12abc", 12.0f},  {"", 0.0f},         {"abc", 0.0f},   {".", 0.0f},    {"-", 0.0f},
        {"inf", 0.0f},     {"nan", 0.0f},      {"1e999", 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zelvar::cutoffFromText(c.text), c.expected) << '"' << c.text << '"';
    }
}

// The buttons are checked in the order high, low, band, and the first one set decides: {false,
// true, true} gives "lpf". No button set gives no type.
TEST(FilterRules, TheFirstPassButtonSetGivesTheType) {
    using Set = std::array<bool, 3>;
    EXPECT_EQ(zelvar::filterTypeOf(Set{true, false, false}), "hpf");
    EXPECT_EQ(zelvar::filterTypeOf(Set{false, true, false}), "lpf");
    EXPECT_EQ(zelvar::filterTypeOf(Set{false, false, true}), "bpf");
    EXPECT_EQ(zelvar::filterTypeOf(Set{false, true, true}), "lpf");
    EXPECT_EQ(zelvar::filterTypeOf(Set{}), std::nullopt);
}

// The shortage is given in bytes and rounded up to whole megabytes: 1 byte gives 1 MB, exactly 1
// MB gives 1, and 300 MB plus 1 byte gives 301. A shortage of 0 gives a sentence with no figure.
TEST(FilterRules, AShortageOfMemoryIsToldInWholeMegabytesRoundedUp) {
    constexpr int64_t megabyte = int64_t{1} << 20;
    EXPECT_EQ(zelvar::filterMemoryText(1), "The filter needs 1 MB more memory than is free.");
    EXPECT_EQ(zelvar::filterMemoryText(megabyte),
              "The filter needs 1 MB more memory than is free.");
    EXPECT_EQ(zelvar::filterMemoryText(300 * megabyte + 1),
              "The filter needs 301 MB more memory than is free.");
    EXPECT_EQ(zelvar::filterMemoryText(0),
              "There is not enough free memory to filter the surface.");
}

// Cut-offs are shown with two decimals, so 1.234 gives 1.23. High and low pass show only L1 even
// when L2 is set, as 7.0 shows; band pass shows both.
TEST(FilterNote, SaysTheTypeAndTheCutOffsInMillimetres) {
    EXPECT_EQ(zelvar::filterNoteText("hpf", 0.8f, 0.0f), "High pass 0.80 mm");
    EXPECT_EQ(zelvar::filterNoteText("lpf", 1.234f, 7.0f), "Low pass 1.23 mm");
    EXPECT_EQ(zelvar::filterNoteText("bpf", 0.05f, 0.2f), "Band pass L1 0.05 mm, L2 0.20 mm");
}

} // namespace
