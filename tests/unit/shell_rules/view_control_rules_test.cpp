// The scale and crop controls' rules: the steps of the scale buttons, the scale typed into its
// field, how a field's text reads as a number and the crop fields' unit.
#include "app/shell_rules/view_control_rules.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <optional>
#include <string>

namespace {

using zelvar::steppedScale;

TEST(ScaleButtons, StepByFivePercentOfTheDefaultAndStopAtTheMaximumAndTheLowest) {
    struct Case {
        float scale;
        bool up;
        float expected;
    };
    // Default 10, maximum 20: a step is 0.5.
    const Case cases[] = {
        {10.0f, true, 10.5f},  {19.9f, true, 20.4f}, // below the maximum: one step, even past it
        {20.0f, true, 20.0f},  {20.4f, true, 20.0f}, // at or past it: exactly the maximum
        {10.0f, false, 9.5f},  {0.6f, false, 0.1f},  // above one step: one step down
        {0.5f, false, 1e-10f}, {0.2f, false, 1e-10f}, {1e-10f, false, 1e-10f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(steppedScale(c.scale, 10.0f, 20.0f, c.up), c.expected)
            << c.scale << (c.up ? " plus" : " minus");
    }
}

TEST(ScaleButtons, PlusFromTheDefaultEndsOnTheMaximumAndMinusOnTheLowest) {
    const float defaultScale = 3.7f;
    const float maxScale = 2.0f * defaultScale;
    float scale = defaultScale;
    float highest = scale;
    for (int press = 0; press < 30; ++press) {
        scale = steppedScale(scale, defaultScale, maxScale, true);
        highest = std::max(highest, scale);
    }
    EXPECT_EQ(scale, maxScale);
    EXPECT_GT(highest, maxScale - 1e-4f);
    EXPECT_LE(highest, maxScale + 0.05f * defaultScale * 1.0001f);
    for (int press = 0; press < 50; ++press) {
        scale = steppedScale(scale, defaultScale, maxScale, false);
        EXPECT_GT(scale, 0.0f);
    }
    EXPECT_EQ(scale, zelvar::lowestButtonScale);
}

TEST(ScaleField, KeepsATypedScaleAndMendsOneOutsideTheRange) {
    struct Case {
        const char* typed;
        float scale;
        std::optional<std::string> fieldText;
        double slider;
    };
    const Case cases[] = {
        {"5", 5.0f, std::nullopt, 5.0},
        {"12.5x", 12.5f, std::nullopt, 12.5},
        {"24", 24.0f, std::nullopt, 24.0},
        {"30", 24.0f, "24.0x", 24.0},
        {"1e30", 24.0f, "24.0x", 24.0},
        {"-3", 1e-9f, "0", 0.0},
        {"0", 1e-9f, "0", 0.0},
        {"text", 1e-9f, "0", 0.0},
        {"", 1e-9f, "0", 0.0},
    };
    for (const Case& c : cases) {
        const zelvar::TypedScale typed = zelvar::typedScale(c.typed, 24.0f);
        EXPECT_FLOAT_EQ(typed.scale, c.scale) << c.typed;
        EXPECT_EQ(typed.fieldText, c.fieldText) << c.typed;
        EXPECT_DOUBLE_EQ(typed.sliderValue, c.slider) << c.typed;
    }
}

TEST(FieldNumbers, ReadTheLeadingNumberWhateverTheLocale) {
    // A chooser may switch the C locale to one with a decimal comma; the fields keep the point.
    const bool commaLocale = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    struct Case {
        const char* text;
        float value;
    };
    const Case cases[] = {
        {"12.5x", 12.5f},     {"12.3\xB5m", 12.3f}, {"  +4", 4.0f},   {"-0.25", -0.25f},
        {".5", 0.5f},         {"1e3", 1000.0f},     {"x12", 0.0f},    {"", 0.0f},
        {"-", 0.0f},          {"+-3", 0.0f},        {"nan", 0.0f},    {"1e39", FLT_MAX},
        {"-1e400", -FLT_MAX}, {"1e-400", 0.0f},     {"inf", FLT_MAX}, {"12,5", 12.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zelvar::leadingNumber(c.text), c.value) << c.text;
    }
    EXPECT_EQ(zelvar::scaleFieldText(12.46f), "12.5x");
    EXPECT_EQ(zelvar::oneDecimal(3.14159), "3.1");
    if (commaLocale) {
        std::setlocale(LC_NUMERIC, "C");
    }
}

TEST(CropFields, TakeTheUnitOffAndPutItOnAgain) {
    struct Case {
        const char* field;
        const char* stripped;
    };
    const Case cases[] = {
        {"12", "12"},
        {"12.3\xC2\xB5m", "12.3"},
        {"12.3\xB5m", "12.3"}, // a Latin-1 text pasted
        {"1\xC2\xB5m2", "12"}, // typed after the unit
        {"-4.0\xC2\xB5m\xB5m", "-4.0"},
        {"Minimum", "Miniu"},
        {"\xC2", "\xC2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zelvar::withoutHeightUnit(c.field), c.stripped) << c.field;
    }
    EXPECT_EQ(zelvar::withHeightUnit("12"), "12\xC2\xB5m");
}

TEST(CropFields, ShowTheWholeValueWithFewerDecimalsWhenNarrow) {
    const std::string um = "\xC2\xB5m";
    struct Case {
        float value, trueMin, trueMax;
        std::size_t room; // the most bytes the field shows whole
        std::string text;
    };
    const Case cases[] = {
        {-0.5587f, -0.5587f, 0.1234f, 20, "-0.5587" + um},
        {-0.5587f, -0.5587f, 0.1234f, 9, "-0.559" + um},
        {-0.5587f, -0.5587f, 0.1234f, 7, "-0.6" + um},
        {-0.5587f, -0.5587f, 0.1234f, 5, "-1" + um},
        {-123.4567f, -123.4567f, -123.4f, 9, "-123.5" + um},
        // Without a decimal left the text stays whole digits, even too wide.
        {-123456.0f, -123456.0f, 0.0f, 3, "-123456" + um},
        {12.5f, 0.0f, 63.8f, 20, "12.50" + um},
    };
    for (const Case& c : cases) {
        const std::string text = zelvar::fittedHeightFieldText(
            c.value, c.trueMin, c.trueMax, [&](std::string_view t) { return t.size() <= c.room; });
        EXPECT_EQ(text, c.text) << c.value << " in " << c.room;
    }
    EXPECT_EQ(zelvar::heightFieldText(-0.5587f, -0.5587f, 0.1234f), "-0.5587" + um);
}

TEST(CropFields, AFieldStillShowingItsValueKeepsItExactly) {
    struct Case {
        zelvar::CropField max, min;
        std::optional<zelvar::CropRange> range;
    };
    const Case cases[] = {
        // Both as shown (with fewer decimals than the value has): the exact values.
        {{"1.53", 1.5312f, "1.53"},
         {"-0.6", -0.5587f, "-0.6"},
         zelvar::CropRange{-0.5587f, 1.5312f}},
        // One typed anew: that one read, the other exact.
        {{"1.2", 1.5312f, "1.53"}, {"-0.6", -0.5587f, "-0.6"}, zelvar::CropRange{-0.5587f, 1.2f}},
        {{"1.53", 1.5312f, "1.53"}, {"-0.60", -0.5587f, "-0.6"}, zelvar::CropRange{-0.6f, 1.5312f}},
        // A top below the bottom is refused.
        {{"-2", 1.5312f, "1.53"}, {"-0.6", -0.5587f, "-0.6"}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto range = zelvar::typedCropRange(c.max, c.min);
        ASSERT_EQ(range.has_value(), c.range.has_value()) << c.max.typed << " " << c.min.typed;
        if (range) {
            EXPECT_EQ(range->min, c.range->min) << c.max.typed << " " << c.min.typed;
            EXPECT_EQ(range->max, c.range->max) << c.max.typed << " " << c.min.typed;
        }
    }
}

} // namespace
