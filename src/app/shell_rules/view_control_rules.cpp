/*
 * Turns the scale and crop fields' text into numbers and back, in the classic locale.
 * leadingNumber reads what a field starts with, and typedScale and typedCropRange use it to clamp
 * or refuse what is typed. The field-text builders write values with oneDecimal or fixedText and
 * the micrometre unit.
 */
#include "app/shell_rules/view_control_rules.h"

#include "data/ticks/ticks.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>
#include <system_error>

namespace zelvar {

namespace {

constexpr float buttonStepShare = 0.05f;
constexpr char latin1MicroSign = '\xB5';

// The value a field stands for: the current one while its text is the one shown for it.
float fieldValue(const CropField& field) {
    return field.typed == field.shownForCurrent ? field.current : leadingNumber(field.typed);
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

} // namespace

std::string oneDecimal(double value) {
    std::ostringstream text;
    // The classic locale keeps '.' as the decimal point, whatever the global locale is.
    text.imbue(std::locale::classic());
    text << std::fixed << std::setprecision(1) << value;
    return text.str();
}

std::string scaleFieldText(float scale) {
    return oneDecimal(scale) + "x";
}

float leadingNumber(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && isBlank(text[at])) {
        ++at;
    }
    // from_chars takes a '-' but no '+'; a '+' before another sign is no number.
    if (at < text.size() && text[at] == '+' && (at + 1 == text.size() || text[at + 1] != '-')) {
        ++at;
    }
    const char* first = text.data() + at;
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(first, text.data() + text.size(), value, std::chars_format::general);
    // On out of range, from_chars leaves value unset but marks where the number ends, so "1e999"
    // and "1e-999" are told apart by the sign after the exponent.
    if (error == std::errc::result_out_of_range) {
        // Beyond even the double range: tiny when its exponent is negative, else huge.
        const std::string_view number(first, static_cast<std::size_t>(end - first));
        const std::size_t exponent = number.find_first_of("eE");
        const bool tiny = exponent != std::string_view::npos && number[exponent + 1] == '-';
        value = tiny ? 0.0 : (number.front() == '-' ? -DBL_MAX : DBL_MAX);
    } else if (error != std::errc{} || std::isnan(value)) {
        return 0.0f;
    }
    // Clamping before the cast keeps 1e300 at FLT_MAX rather than infinity.
    return static_cast<float>(std::clamp<double>(value, -FLT_MAX, FLT_MAX));
}

float steppedScale(float scale, float defaultScale, float maxScale, bool up) {
    const float step = buttonStepShare * defaultScale;
    if (up) {
        // Example with default 2 and maximum 10: the step is 0.1, so 9.95 goes to 10.05 and 10
        // stays 10.
        return maxScale - scale > 0.0f ? scale + step : maxScale;
    }
    // From 0.1 with step 0.1 the result would be 0, so lowestButtonScale is returned instead.
    return scale - step > 0.0f ? scale - step : lowestButtonScale;
}

TypedScale typedScale(std::string_view text, float maxScale) {
    const float typed = leadingNumber(text);
    if (typed > maxScale) {
        return {maxScale, scaleFieldText(maxScale), maxScale};
    }
    if (typed <= 0.0f) {
        return {lowestTypedScale, "0", 0.0};
    }
    return {typed, std::nullopt, typed};
}

std::string withoutHeightUnit(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The UTF-8 sign is matched whole first: its second byte equals the Latin-1 sign, so the
        // byte test alone would keep the lead byte 0xC2.
        if (text.substr(i, microSign.size()) == microSign) {
            i += microSign.size() - 1;
            continue;
        }
        if (text[i] != latin1MicroSign && text[i] != 'm') {
            kept += text[i];
        }
    }
    return kept;
}

std::string withHeightUnit(std::string_view number) {
    std::string text(number);
    text += fieldMicrometreUnit;
    return text;
}

std::string heightFieldText(float value, float trueMin, float trueMax) {
    return withHeightUnit(fixedText(value, fittedDecimals(trueMin, trueMax)));
}

std::string fittedHeightFieldText(float value, float trueMin, float trueMax,
                                  const std::function<bool(std::string_view)>& fits) {
    int decimals = fittedDecimals(trueMin, trueMax);
    std::string text = withHeightUnit(fixedText(value, decimals));
    // One decimal fewer on each pass; with none left, the text is returned even if fits still says
    // no.
    while (decimals > 0 && !fits(text)) {
        --decimals;
        text = withHeightUnit(fixedText(value, decimals));
    }
    return text;
}

std::optional<CropRange> typedCropRange(const CropField& max, const CropField& min) {
    const CropRange typed{fieldValue(min), fieldValue(max)};
    if (typed.max < typed.min) {
        return std::nullopt;
    }
    return typed;
}

} // namespace zelvar
