// What the profile window tells about the sampled line beside the curve: the primary-profile
// figures (ISO 4287 names for the unfiltered profile), the distance axis's ticks, and the
// samples as CSV rows for the export.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelvar {

// Over the samples that have a height, about their mean line: Pa the mean of the absolute
// deviations, Pq their root mean square, Pt the highest less the lowest sample. All 0 without
// samples. `points` holds three floats per sample, the height second.
struct PrimaryFigures {
    double pa = 0.0;
    double pq = 0.0;
    double pt = 0.0;
};
PrimaryFigures primaryFigures(const std::vector<float>& points);

// The figures in micrometres with `decimals` decimals.
std::string figuresText(const PrimaryFigures& figures, int decimals);

// The ticks of a graph axis: their values and the text of each.
struct AxisTick {
    double value = 0.0;
    std::string text;
};
// Distances along the line from 0 to count x pixelSizeX in millimetres, at 1-2-5 steps; the
// last tick's text carries the unit.
std::vector<AxisTick> distanceTicks(int32_t count, double pixelSizeX);

// The export: a header line, then one line per sample, its distance from the red pin in
// millimetres (index x pixelSizeX, as the graph's distance axis) and its height in
// micrometres, empty where the grid has no height.
std::string profileCsv(const std::vector<float>& points, double pixelSizeX);

} // namespace zelvar
