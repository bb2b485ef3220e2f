// How the filter dialogs read their cut-off fields and pass buttons.
#include "app/filter_rules/filter_rules.h"

#include <gtest/gtest.h>

#include <array>

namespace {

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

TEST(FilterRules, TheFirstPassButtonSetGivesTheType) {
    using Set = std::array<bool, 3>;
    EXPECT_EQ(zelvar::filterTypeOf(Set{true, false, false}), "hpf");
    EXPECT_EQ(zelvar::filterTypeOf(Set{false, true, false}), "lpf");
    EXPECT_EQ(zelvar::filterTypeOf(Set{false, false, true}), "bpf");
    EXPECT_EQ(zelvar::filterTypeOf(Set{false, true, true}), "lpf");
    EXPECT_EQ(zelvar::filterTypeOf(Set{}), std::nullopt);
}

} // namespace
