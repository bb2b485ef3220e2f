// Marks along a scale, shared by the profile graph, the axis rulers and the fields that show
// heights: ticks at 1, 2 or 5 times a power of ten, and numbers printed with as many decimals as
// the span they belong to needs.
#pragma once

#include <string>
#include <vector>

namespace zelvar {

// The smallest step of 1, 2 or 5 times a power of ten that puts at most `maxTicks` ticks on a
// span (at least one tick); 0 for an empty, negative or non-finite span.
double tickStep(double span, int maxTicks);

// The multiples of `step` from `low` to `high` (both ends included when they are multiples),
// ascending; none when the step is 0 or the range is empty or not finite.
std::vector<double> ticksBetween(double low, double high, double step);

// Decimals that tell the ticks of `step` apart: 0 for steps of 1 and more, 2 for 0.05.
int stepDecimals(double step);

// Decimals that show values of a span with about four significant digits: 3 for a span of 2.77,
// 6 for 0.002, 0 for 5000 and more. A span of 0 (or not finite) is measured by the magnitude
// instead; 1 when both are 0.
int fittedDecimals(double low, double high);

// The value in fixed notation with `decimals` decimals, whatever the locale; never "-0".
std::string fixedText(double value, int decimals);

} // namespace zelvar
