// How the filter dialogs read their cut-off fields and pass buttons, which settings can switch the
// filter on, and how a shortage of memory is put to the user.
#include "app/filter_rules/filter_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

namespace {

// Whitespace before the number, a sign and an exponent are accepted, and a number followed by
// letters keeps the number. Text with no number, infinities, NaN and values out of float range
// read as 0.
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

// The first button set, taken in the order high, low, band, gives the type, so a low and band pair
// gives "lpf". An empty set gives no type.
TEST(FilterRules, TheFirstPassButtonSetGivesTheType) {
    using Set = std::array<bool, 3>;
    EXPECT_EQ(zelvar::filterTypeOf(Set{true, false, false}), "hpf");
    EXPECT_EQ(zelvar::filterTypeOf(Set{false, true, false}), "lpf");
    EXPECT_EQ(zelvar::filterTypeOf(Set{false, false, true}), "bpf");
    EXPECT_EQ(zelvar::filterTypeOf(Set{false, true, true}), "lpf");
    EXPECT_EQ(zelvar::filterTypeOf(Set{}), std::nullopt);
}

// A missing type is refused before the lengths are looked at. L1 must be above 0 for every type,
// while L2 is checked only for band pass, so high or low pass with an L2 of 0 is accepted.
TEST(FilterRules, SettingsThatWouldFilterNothingOrFlattenTheSurfaceAreRefused) {
    const std::optional<std::string_view> none;
    struct Case {
        std::optional<std::string_view> type;
        float l1;
        float l2;
        // For a refusal, the exact sentence the user sees.
        const char* refusal; // null: accepted
    };
    const char* noType =
        "Nothing was filtered: choose High Pass, Low Pass or Band Pass in Options/Filter Settings.";
    const char* noL1 = "Nothing was filtered: L1 must be a cut-off length above 0 mm.";
    const char* noL2 = "Nothing was filtered: L2 must be a cut-off length above 0 mm.";
    const Case cases[] = {
        {none, 0.1f, 0.2f, noType},   {"hpf", 0.0f, 0.2f, noL1},    {"lpf", -0.5f, 0.0f, noL1},
        {"bpf", 0.0f, 0.2f, noL1},    {"bpf", 0.05f, 0.0f, noL2},   {"bpf", 0.05f, -1.0f, noL2},
        {"hpf", 0.1f, 0.0f, nullptr}, {"lpf", 0.1f, 0.0f, nullptr}, {"bpf", 0.05f, 0.2f, nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> refusal =
            zelvar::filterSettingsRefusal(c.type, c.l1, c.l2);
        // All cases share one loop, so each failure is labelled with its type, or "none", and both
        // lengths.
        SCOPED_TRACE(std::string(c.type.value_or("none")) + " " + std::to_string(c.l1) + " " +
                     std::to_string(c.l2));
        if (c.refusal == nullptr) {
            EXPECT_EQ(refusal, std::nullopt);
        } else {
            EXPECT_EQ(refusal, c.refusal);
        }
    }
}

// The byte count is rounded up to whole megabytes, so 1 byte and exactly 1 MB both give 1 MB and
// 300 MB plus 1 byte gives 301. A count of 0 gives the general sentence.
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

// Two decimals are shown, so 1.234 gives 1.23. High and low pass show only L1, and band pass names
// L1 and L2.
TEST(FilterNote, SaysTheTypeAndTheCutOffsInMillimetres) {
    EXPECT_EQ(zelvar::filterNoteText("hpf", 0.8f, 0.0f), "High pass 0.80 mm");
    EXPECT_EQ(zelvar::filterNoteText("lpf", 1.234f, 7.0f), "Low pass 1.23 mm");
    EXPECT_EQ(zelvar::filterNoteText("bpf", 0.05f, 0.2f), "Band pass L1 0.05 mm, L2 0.20 mm");
}

} // namespace
