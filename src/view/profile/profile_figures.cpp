/*
 * Computes what the profile window shows about the samples: the primary figures, the distance
 * axis's tick texts and the CSV export. Samples come as three floats each, the height second.
 * Non-finite heights count as gaps: they are left out of the figures and written as empty CSV
 * cells. Numbers become text through fixedText, and tick steps come from tickStep, stepDecimals
 * and ticksBetween.
 */
#include "view/profile/profile_figures.h"

#include "data/ticks/ticks.h"
#include "view/model/mesh_layout.h"
#include "view/text/text_layout.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zelvar {

namespace {

constexpr int distanceTickCount = 8;
// Millimetres to a nanometre in the export.
constexpr int exportDistanceDecimals = 6;

std::vector<double> heightsOf(const std::vector<float>& points) {
    std::vector<double> heights;
    heights.reserve(points.size() / 3);
    // k starts at 1 to read each sample's second float; NaN and infinite heights are skipped.
    for (std::size_t k = 1; k < points.size(); k += 3) {
        if (std::isfinite(points[k])) {
            heights.push_back(points[k]);
        }
    }
    return heights;
}

// std::to_chars with no format gives the shortest text that reads back to the same float, which
// fits well within 32 characters.
std::string shortest(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return {buffer, result.ptr};
}

} // namespace

PrimaryFigures primaryFigures(const std::vector<float>& points) {
    const std::vector<double> heights = heightsOf(points);
    if (heights.empty()) {
        return {};
    }
    // These are population figures, divided by the count rather than count - 1. Heights 1, 2 and 3
    // give mean 2, Pa 2/3, Pq sqrt(2/3) ≈ 0.816 and Pt 2.
    const auto count = static_cast<double>(heights.size());
    double sum = 0.0;
    for (const double height : heights) {
        sum += height;
    }
    const double mean = sum / count;
    double absolute = 0.0;
    double squares = 0.0;
    for (const double height : heights) {
        absolute += std::abs(height - mean);
        squares += (height - mean) * (height - mean);
    }
    const auto [lowest, highest] = std::ranges::minmax(heights);
    return {absolute / count, std::sqrt(squares / count), highest - lowest};
}

std::string figuresText(const PrimaryFigures& figures, int decimals) {
    const auto shown = [decimals](double value) {
        return fixedText(value, decimals) + std::string(micrometreUnit);
    };
    return "Pa " + shown(figures.pa) + "  Pq " + shown(figures.pq) + "  Pt " + shown(figures.pt);
}

std::vector<AxisTick> distanceTicks(int32_t count, double pixelSizeX) {
    const double length = toMillimetres(count, pixelSizeX);
    const double step = tickStep(length, distanceTickCount);
    const int decimals = stepDecimals(step);
    std::vector<AxisTick> ticks;
    for (const double value : ticksBetween(0.0, length, step)) {
        ticks.push_back({value, fixedText(value, decimals)});
    }
    // Only the last tick's text carries "mm", so the unit shows once; with no ticks nothing is
    // appended.
    if (!ticks.empty()) {
        ticks.back().text += "mm";
    }
    return ticks;
}

std::string profileCsv(const std::vector<float>& points, double pixelSizeX) {
    std::string csv = "distance (mm),height (\xC2\xB5m)\n";
    const std::size_t count = points.size() / 3;
    for (std::size_t i = 0; i < count; ++i) {
        // The distance is the sample's index times the pixel size, as on the graph's distance
        // axis, with six decimals.
        csv += fixedText(toMillimetres(static_cast<double>(i), pixelSizeX), exportDistanceDecimals);
        csv += ',';
        const float height = points[i * 3 + 1];
        // A missing height leaves the cell empty but keeps the row, so row i always matches sample
        // i.
        if (std::isfinite(height)) {
            csv += shortest(height);
        }
        csv += '\n';
    }
    return csv;
}

} // namespace zelvar
