// Areal height statistics of a grid (the heights the view draws), computed in double precision.
// Free of toolkit and GL code, so the window, the report and the command line share them and
// they are tested without a display.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

namespace zelvar {

// A height the view can draw: finite also as a float. NaN, infinities and heights beyond the
// float range are left out of the statistics and the height range, and coloured grey.
inline bool isDrawableHeight(double height) {
    return std::isfinite(static_cast<float>(height));
}

// Every value but `points` is in micrometres, except the skewness and the kurtosis, which have no
// unit. A value that is not defined (no point at all; the skewness and kurtosis of a surface
// without relief) is a quiet NaN.
struct ArealStatistics {
    static constexpr double undefined = std::numeric_limits<double>::quiet_NaN();

    int64_t points = 0; // drawable heights taken in
    double mean = undefined;
    double sa = undefined;  // mean absolute deviation from the mean
    double sq = undefined;  // root mean square deviation from the mean
    double sp = undefined;  // highest peak above the mean
    double sv = undefined;  // deepest pit below the mean, as a positive number
    double sz = undefined;  // sp + sv
    double ssk = undefined; // skewness: mean cubed deviation over sq cubed
    double sku = undefined; // kurtosis: mean fourth power of the deviation over sq to the fourth
};

// The statistics of the drawable heights. Two passes: the mean first, then the deviations from
// it, each summed with compensation, so that a large common offset costs no precision.
ArealStatistics arealStatistics(std::span<const double> heights);

} // namespace zelvar
