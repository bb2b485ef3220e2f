// How the measurement writers turn numbers, codes and the time of writing into stored values.
#pragma once

#include "data/records/measurement_config.h"

#include <cstdint>
#include <ctime>
#include <string>

namespace zelvar {

// The value in fixed point with exactly six decimals and no exponent (printf's %f), whatever
// the locale: a magnitude below half a millionth gives zero, with a minus sign when negative.
std::string sixDecimals(double value);

// The number a six-decimal text of the value stands for.
double roundedToSixDecimals(double value);

// The enumeration's text for the code; a code outside the enumeration gives a text of one
// character, the one whose code is the value's lowest byte (which may be NUL).
template <typename Enum> std::string codeText(Enum code) {
    if (const auto text = toText(code)) {
        return std::string(*text);
    }
    return std::string(1, static_cast<char>(static_cast<uint32_t>(code) & 0xFFU));
}

// The configuration writer's date, day/month/year ("5/3/2024"), and time ("9:05:07").
std::string configDate(const std::tm& when);
std::string configTime(const std::tm& when);

// The result writer's date, year/month/day with only the month padded ("2024/03/5"), and
// time ("09:05:07").
std::string resultDate(const std::tm& when);
std::string resultTime(const std::tm& when);

// The current local calendar time.
std::tm localNow();

} // namespace zelvar
