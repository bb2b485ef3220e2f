/*
 * Computes tick steps, tick positions and decimal counts for a scale. tickStep picks the step and
 * ticksBetween lists its multiples within a range. stepDecimals and fittedDecimals choose the
 * decimals that fixedText then prints. wholeSlack stops a value a rounding error away from a whole
 * number from losing a tick or an order of magnitude.
 */
#include "data/ticks/ticks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

namespace zelvar {

namespace {

constexpr int significantDigits = 4;
constexpr int mostDecimals = 12;
// Guards floor() against a quotient a rounding below a whole number.
constexpr double wholeSlack = 1e-9;

bool usable(double value) {
    return std::isfinite(value) && value > 0.0;
}

int decimalsBelow(double magnitude, int digits) {
    // log10(1000) may come out just under 3; the slack keeps the order at 3. For example, a
    // magnitude of 2.77 with 4 digits gives order 0, so 4-1-0 = 3 decimals.
    const auto order = static_cast<int>(std::floor(std::log10(magnitude) + wholeSlack));
    return std::clamp(digits - 1 - order, 0, mostDecimals);
}

} // namespace

double tickStep(double span, int maxTicks) {
    if (!usable(span)) {
        return 0.0;
    }
    const double least = span / std::max(1, maxTicks);
    // For a span of 10 and 4 ticks, least is 2.5 and decade is 1. Steps of 1 and 2 are too small,
    // so the step is 5.
    double decade = std::pow(10.0, std::floor(std::log10(least)));
    while (true) {
        for (const double factor : std::array{1.0, 2.0, 5.0}) {
            if (factor * decade >= least * (1.0 - wholeSlack)) {
                return factor * decade;
            }
        }
        decade *= 10.0;
    }
}

std::vector<double> ticksBetween(double low, double high, double step) {
    std::vector<double> ticks;
    if (!usable(step) || !std::isfinite(low) || !std::isfinite(high) || high < low) {
        return ticks;
    }
    const double first = std::ceil(low / step - wholeSlack);
    const double last = std::floor(high / step + wholeSlack);
    // Each tick is an integer index times the step, so rounding errors do not pile up across the
    // range.
    for (double k = first; k <= last; k += 1.0) {
        ticks.push_back(k * step);
    }
    return ticks;
}

int stepDecimals(double step) {
    return usable(step) ? decimalsBelow(step, 1) : 0;
}

int fittedDecimals(double low, double high) {
    const double span = high - low;
    if (usable(span)) {
        return decimalsBelow(span, significantDigits);
    }
    const double magnitude = std::max(std::abs(low), std::abs(high));
    return usable(magnitude) ? decimalsBelow(magnitude, significantDigits) : 1;
}

std::string fixedText(double value, int decimals) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << std::fixed << std::setprecision(std::clamp(decimals, 0, mostDecimals)) << value;
    std::string shown = text.str();
    // A negative value that rounds to zero reads as zero.
    if (shown.front() == '-' && shown.find_first_not_of("-0.") == std::string::npos) {
        shown.erase(0, 1);
    }
    return shown;
}

} // namespace zelvar
