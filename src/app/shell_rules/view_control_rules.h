// What the tool column's scale and crop controls compute and show, free of toolkit widgets so
// the rules are tested headless. Numbers are read and written in the classic locale, whatever
// locale a file chooser has switched to.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zelvar {

// The micro sign, in UTF-8 as the toolkit takes its texts: a lone Latin-1 byte would show as the
// sign too, but an input field could not place its cursor right before it.
inline constexpr std::string_view microSign = "\xC2\xB5";
// The unit the crop fields and the Edit Heatmap labels show heights in (the GL texts write the
// sign as the single byte 0xB5 instead).
inline constexpr std::string_view fieldMicrometreUnit = "\xC2\xB5m";

// The value in fixed notation with one decimal: 3.14159 gives "3.1".
std::string oneDecimal(double value);

// The scale field's text: the scale with one decimal and "x" (12.46 gives "12.5x").
std::string scaleFieldText(float scale);

// The number a field's text starts with, as a single-precision value: "12.5x" reads 12.5;
// leading blanks and a '+' are passed over. A text that starts with no number reads 0; a number
// beyond the float range reads as the largest float of its sign.
float leadingNumber(std::string_view text);

// The step of the scale buttons is 5 % of the file's default scale. Plus: a step up while the
// scale is below the maximum (so one step may pass it), else the maximum itself. Minus: a step
// down while that stays above 0, else lowestButtonScale.
inline constexpr float lowestButtonScale = 1e-10f;
float steppedScale(float scale, float defaultScale, float maxScale, bool up);

// A scale typed into the scale field: never above the maximum; 0 or less (or no number) gives
// lowestTypedScale with the field "0" and the slider at 0.
inline constexpr float lowestTypedScale = 1e-9f;
struct TypedScale {
    float scale = 0.0f;
    std::optional<std::string> fieldText; // a text to replace the typed one, if any
    double sliderValue = 0.0;
};
TypedScale typedScale(std::string_view text, float maxScale);

// A crop field's text without its unit: every micro sign (in UTF-8, or as the lone Latin-1 byte)
// and every letter 'm' removed.
std::string withoutHeightUnit(std::string_view text);

// A crop field's text from a number's text: the text and the unit.
std::string withHeightUnit(std::string_view number);

// A crop field's text for a height of a surface whose true extremes are trueMin and trueMax:
// the value with the decimals that range needs (about four significant digits) and the unit.
std::string heightFieldText(float value, float trueMin, float trueMax);

// The same text shown whole in a narrow field: with fewer decimals as long as `fits` says the
// text is too wide, down to none.
std::string fittedHeightFieldText(float value, float trueMin, float trueMax,
                                  const std::function<bool(std::string_view)>& fits);

// A crop field: the text typed into it without unit, the value it stands for and that value's
// text as the field shows it, without unit.
struct CropField {
    std::string_view typed;
    float current = 0.0f;
    std::string_view shownForCurrent;
};

// The manual crop range as the fields give it. A field whose text still reads as the text shown
// for its current value keeps that value exactly, so a field left alone does not move the
// surface by the rounding of its text. Nothing when the top is below the bottom: the range is
// refused.
struct CropRange {
    float min = 0.0f;
    float max = 0.0f;
};
std::optional<CropRange> typedCropRange(const CropField& max, const CropField& min);

} // namespace zelvar
