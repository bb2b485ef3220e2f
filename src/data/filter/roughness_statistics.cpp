/*
 * Computes roughness statistics of height grids and profiles: mean absolute deviation over the
 * whole grid, by rows and by columns, peak-to-valley over segments, and the mean spacing of
 * profile elements between zero crossings. The grid functions check the size with fitsGrid first.
 * They then hand each row, or a copied column, to the profile helpers and average the results.
 */
#include "data/filter/fft_filter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

double mean(std::span<const double> values) {
    double sum = 0.0;
    for (const double value : values) {
        sum += value;
    }
    // An empty span would give 0 / 0. The only caller passes rows, columns or whole grids of
    // positive size.
    return sum / static_cast<double>(values.size());
}

// Mean absolute deviation of the values from their mean; the values are not empty.
double absDeviation(std::span<const double> values) {
    const double centre = mean(values);
    double sum = 0.0;
    for (const double value : values) {
        sum += std::abs(value - centre);
    }
    return sum / static_cast<double>(values.size());
}

// Only a strict change of sign counts, so 1, 0, -1 crosses nowhere.
bool crossesZero(double before, double after) {
    return (before > 0.0 && after < 0.0) || (before < 0.0 && after > 0.0);
}

} // namespace

double FFTFilter::meanAbsDeviation(std::span<const double> grid, int32_t width, int32_t height) {
    if (!fitsGrid(grid.size(), width, height)) {
        return 0.0;
    }
    return absDeviation(grid.first(static_cast<std::size_t>(width) * height));
}

double FFTFilter::meanAbsDeviationByRows(std::span<const double> grid, int32_t width,
                                         int32_t height) {
    if (!fitsGrid(grid.size(), width, height)) {
        return 0.0;
    }
    const auto columns = static_cast<std::size_t>(width);
    double sum = 0.0;
    for (std::size_t r = 0; r < static_cast<std::size_t>(height); ++r) {
        sum += absDeviation(grid.subspan(r * columns, columns));
    }
    // Every row weighs the same, so this is the mean of the row deviations, not the deviation of
    // the whole grid.
    return sum / height;
}

double FFTFilter::meanAbsDeviationByColumns(std::span<const double> grid, int32_t width,
                                            int32_t height) {
    if (!fitsGrid(grid.size(), width, height)) {
        return 0.0;
    }
    const auto columns = static_cast<std::size_t>(width);
    std::vector<double> column(static_cast<std::size_t>(height));
    double sum = 0.0;
    for (std::size_t c = 0; c < columns; ++c) {
        for (std::size_t r = 0; r < column.size(); ++r) {
            column[r] = grid[r * columns + c];
        }
        sum += absDeviation(column);
    }
    return sum / width;
}

double FFTFilter::maxValue(std::span<const double> values) {
    return values.empty() ? 0.0 : std::ranges::max(values);
}

double FFTFilter::minValue(std::span<const double> values) {
    return values.empty() ? 0.0 : std::ranges::min(values);
}

double FFTFilter::meanPeakToValley(std::span<const double> values, int32_t segments) {
    if (segments <= 0) {
        return 0.0;
    }
    // With 25 values and 10 segments, the length is 2, so the segments cover values 0 to 19 and
    // the last 5 are ignored. With fewer values than segments, the length is 0 and each segment
    // adds 0.
    const std::size_t length = values.size() / static_cast<std::size_t>(segments);
    double sum = 0.0;
    for (std::size_t k = 0; k < static_cast<std::size_t>(segments); ++k) {
        const std::span<const double> segment = values.subspan(k * length, length);
        sum += maxValue(segment) - minValue(segment);
    }
    return sum / segments;
}

// A crossing counts when it lies more than the minimum length after the last counted crossing
// (the first crossing to begin with) and the profile between them spans more than the threshold;
// it then starts the next element. Each element is thus measured from the crossing before it.
double FFTFilter::meanCrossingSpacing(std::span<const double> profile, float pixelSize) {
    const std::size_t n = profile.size();
    // With 250 values, minimumLength is 2, so a crossing counts only when it lies 3 or more
    // samples after the last counted one.
    const double threshold = 0.1 * meanPeakToValley(profile, 10);
    const auto minimumLength = static_cast<std::size_t>(0.01 * static_cast<double>(n));
    bool started = false;
    std::size_t first = 0;
    std::size_t start = 0;
    std::size_t last = 0;
    int64_t count = 0;
    double lowest = 0.0;
    double highest = 0.0;
    for (std::size_t i = 1; i < n; ++i) {
        if (started) {
            // The range is kept from the sample before i, so at a crossing it spans the samples
            // from start to i - 1.
            lowest = std::min(lowest, profile[i - 1]);
            highest = std::max(highest, profile[i - 1]);
        }
        if (!crossesZero(profile[i - 1], profile[i])) {
            continue;
        }
        if (started && (i - start <= minimumLength || highest - lowest <= threshold)) {
            continue;
        }
        if (started) {
            last = i;
            ++count;
        } else {
            started = true;
            first = i;
        }
        start = i;
        lowest = highest = profile[i];
    }
    count /= 2; // two crossings make one profile element
    if (count <= 1) {
        return 0.0;
    }
    // For example, with the first crossing at 10, the last counted one at 70, six counted
    // crossings (count 3) and 0.5 mm pixels, the spacing is 60 * 0.5 / 3 = 10 mm. Fewer than four
    // counted crossings give 0.
    return static_cast<float>(last - first) * pixelSize / static_cast<float>(count);
}

double FFTFilter::meanCrossingSpacingByRows(std::span<const double> grid, float pixelSize,
                                            int32_t width, int32_t height) {
    if (!fitsGrid(grid.size(), width, height)) {
        return 0.0;
    }
    const auto columns = static_cast<std::size_t>(width);
    double sum = 0.0;
    int32_t rows = 0;
    for (std::size_t r = 0; r < static_cast<std::size_t>(height); ++r) {
        const double spacing = meanCrossingSpacing(grid.subspan(r * columns, columns), pixelSize);
        // Rows with no measurable spacing are left out, so they do not pull the mean towards 0.
        if (spacing != 0.0) {
            sum += spacing;
            ++rows;
        }
    }
    return rows > 0 ? sum / rows : 0.0;
}
