/*
 * Computes areal height statistics in two passes over the same span. The first pass finds the
 * count, the extremes and the compensated mean of the drawable heights. The second pass sums the
 * absolute, squared, cubed and fourth-power deviations from that mean, each in its own compensated
 * sum. Both passes skip the heights that isDrawableHeight rejects, so they see the same points.
 */
#include "data/statistics/areal_statistics.h"

#include <algorithm>

namespace zelvar {

namespace {

// Neumaier's compensated sum: the low-order bits each addition loses are kept apart and added
// back at the end, so millions of terms sum as exactly as a few.
class CompensatedSum {
  public:
    // The smaller of the two operands loses bits in the addition, and the branch recovers exactly
    // those bits. With total 1e16 and value 1, next rounds to 1e16 and lost gains (1e16 − 1e16) +
    // 1 = 1.
    void add(double value) {
        const double next = total + value;
        if (std::abs(total) >= std::abs(value)) {
            lost += (total - next) + value;
        } else {
            lost += (value - next) + total;
        }
        total = next;
    }
    double value() const { return total + lost; }

  private:
    double total = 0.0;
    double lost = 0.0;
};

struct FirstPass {
    int64_t points = 0;
    double mean = 0.0;
    double lowest = 0.0;
    double highest = 0.0;
};

FirstPass meanAndExtremes(std::span<const double> heights) {
    FirstPass pass;
    CompensatedSum sum;
    for (const double height : heights) {
        if (!isDrawableHeight(height)) {
            continue;
        }
        // The first drawable height seeds both extremes, so the initial 0.0 is never taken for a
        // peak or a pit.
        if (pass.points == 0) {
            pass.lowest = pass.highest = height;
        }
        pass.lowest = std::min(pass.lowest, height);
        pass.highest = std::max(pass.highest, height);
        sum.add(height);
        ++pass.points;
    }
    if (pass.points > 0) {
        pass.mean = sum.value() / static_cast<double>(pass.points);
    }
    return pass;
}

} // namespace

ArealStatistics arealStatistics(std::span<const double> heights) {
    const FirstPass first = meanAndExtremes(heights);
    ArealStatistics statistics;
    statistics.points = first.points;
    // With no drawable height, every value except points stays NaN.
    if (first.points == 0) {
        return statistics;
    }
    CompensatedSum absolute;
    CompensatedSum squares;
    CompensatedSum cubes;
    CompensatedSum fourths;
    for (const double height : heights) {
        if (!isDrawableHeight(height)) {
            continue;
        }
        const double d = height - first.mean;
        const double d2 = d * d;
        absolute.add(std::abs(d));
        squares.add(d2);
        cubes.add(d2 * d);
        fourths.add(d2 * d2);
    }
    const auto n = static_cast<double>(first.points);
    const double variance = squares.value() / n;
    statistics.mean = first.mean;
    statistics.sa = absolute.value() / n;
    statistics.sq = std::sqrt(variance);
    statistics.sp = first.highest - first.mean;
    statistics.sv = first.mean - first.lowest;
    statistics.sz = statistics.sp + statistics.sv;
    // A flat surface has zero variance, so ssk and sku stay NaN instead of dividing zero by zero.
    if (variance > 0.0) {
        statistics.ssk = cubes.value() / n / (variance * statistics.sq);
        statistics.sku = fourths.value() / n / (variance * variance);
    }
    return statistics;
}

} // namespace zelvar
