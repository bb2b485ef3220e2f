// The height profile between the two pins: heights of the grid sampled along the straight line
// from the red pin to the blue pin, one sample per grid step of the line's length.
#pragma once

#include "view/profile/pin_rules.h"

#include <cstdint>
#include <vector>

namespace zelvar {

// A row-major height grid (micrometres), row 0 first; not owned.
struct HeightGrid {
    const double* heights = nullptr;
    GridSize size;
};

// The graph's height range; with `clamp` every sample is limited to it.
struct ProfileRange {
    bool clamp = false;
    float min = 0.0f;
    float max = 0.0f;
};

struct ProfileSamples {
    // Three floats per sample: its index / 1000, its height, 0.
    std::vector<float> points;
    int32_t count = 0;
    // Highest and lowest sample after clamping, of those that have a height; with no samples,
    // the height under the red pin; 0 where there is none.
    float localMin = 0.0f;
    float localMax = 0.0f;
    // Whether any of them has a height: on a grid without a drawable height none has.
    bool anyHeight = false;
    // Length of the sampled line in view units (1 unit = 1000 grid steps).
    float distance = 0.0f;
};

// Height at a point given in grid steps (column, row), interpolated between the four grid points
// around it; points off the grid take the nearest point on it. Grid points without a drawable
// height are left out; NaN where none around the point has one (a gap in the curve). 0 for an
// empty grid.
double heightAt(const HeightGrid& grid, glm::dvec2 point);

// Samples the line between the pins as they are now; pins outside the grid (left from a larger
// one) are taken at their nearest place on it. The count is the line's length in grid steps,
// rounded; sample i lies i / count of the way from the red pin to the blue one.
ProfileSamples sampleProfile(const HeightGrid& grid, PinPair pins, ProfileRange range);

} // namespace zelvar
