/*
 * Converts doubles to six-decimal text without depending on the locale, converts that text back to
 * a double, and turns a std::tm into the date and time texts the configuration and result writers
 * store. Integer formats go through snprintf into a 64-byte buffer, and doubles go through
 * to_chars in fixed notation. roundedToSixDecimals reuses sixDecimals, so a number bound as a
 * double equals what a text writer would have stored.
 */
#include "data/store/measurement_formats.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

namespace zelvar {

namespace {

// snprintf returns a negative length on an encoding error; max with zero turns that into an empty
// string.
template <typename... Numbers> std::string formatted(const char* format, Numbers... numbers) {
    // Integers only: %d does not depend on the locale.
    std::array<char, 64> text{};
    const int length = std::snprintf(text.data(), text.size(), format, numbers...);
    return {text.data(), static_cast<std::size_t>(std::max(length, 0))};
}

} // namespace

std::string sixDecimals(double value) {
    // The largest double has 309 digits before the point.
    std::array<char, 330> text{};
    const auto written =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, 6);
    return {text.data(), written.ptr};
}

// The value is printed with six decimals and read back, so 2.5000004 becomes "2.500000" and then
// 2.5; if from_chars fails, rounded keeps the input unchanged.
double roundedToSixDecimals(double value) {
    const std::string text = sixDecimals(value);
    double rounded = value;
    std::from_chars(text.data(), text.data() + text.size(), rounded);
    return rounded;
}

std::string configDate(const std::tm& when) {
    return formatted("%d/%d/%04d", when.tm_mday, when.tm_mon + 1, when.tm_year + 1900);
}

std::string configTime(const std::tm& when) {
    return formatted("%d:%02d:%02d", when.tm_hour, when.tm_min, when.tm_sec);
}

std::string resultDate(const std::tm& when) {
    return formatted("%04d/%02d/%d", when.tm_year + 1900, when.tm_mon + 1, when.tm_mday);
}

std::string resultTime(const std::tm& when) {
    return formatted("%02d:%02d:%02d", when.tm_hour, when.tm_min, when.tm_sec);
}

std::tm localNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

} // namespace zelvar
