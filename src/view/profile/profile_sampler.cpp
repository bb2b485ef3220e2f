/*
 * Samples heights along the line between the pins from a height grid. heightAt interpolates
 * bilinearly between grid points, leaving out points that isDrawableHeight rejects. sampleProfile
 * clamps the pins to the grid, converts them to grid steps and takes one sample per step of their
 * distance. Each sample is optionally clamped into the user's range and stored as a view-space
 * point whose second float is the height. The extremes and anyHeight summarise the finite samples.
 */
#include "view/profile/profile_sampler.h"

#include "view/model/mesh_layout.h"
#include "view/profile/pin_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zelvar {

namespace {

bool isEmpty(const HeightGrid& grid) {
    return grid.heights == nullptr || grid.size.width <= 0 || grid.size.height <= 0;
}

double at(const HeightGrid& grid, int64_t column, int64_t row) {
    // The grid is row-major with width columns per row. The indices are int64_t, so row × width
    // does not overflow int32 on large grids.
    return grid.heights[row * grid.size.width + column];
}

// The grid line below the coordinate and the fraction of the way to the next one, both within
// [0, count - 1].
struct Between {
    int64_t low;
    int64_t high;
    double fraction;
};

// Coordinates outside the grid are clamped to its edge. With count 5, 2.3 gives low 2, high 3,
// fraction 0.3; 7.0 gives low 4, high 4, fraction 0.
Between between(double coordinate, int32_t count) {
    const double last = static_cast<double>(count - 1);
    const double clamped = std::clamp(coordinate, 0.0, last);
    const auto low = static_cast<int64_t>(std::floor(clamped));
    return {low, std::min<int64_t>(low + 1, count - 1), clamped - static_cast<double>(low)};
}

// NaN passes through unchanged, because both comparisons are false for it, so a missing height
// stays missing even with clamping on.
float limited(double value, ProfileRange range) {
    auto sample = static_cast<float>(value);
    if (!range.clamp) {
        return sample;
    }
    if (sample > range.max) {
        return range.max;
    }
    return sample < range.min ? range.min : sample;
}

glm::dvec2 inGridSteps(glm::vec3 pin) {
    return {toGridSteps(pin.x), toGridSteps(pin.y)};
}

// Over the samples that have a height; 0 when none has.
void setExtremes(ProfileSamples& profile, const std::vector<float>& values) {
    bool any = false;
    for (const float value : values) {
        if (!std::isfinite(value)) {
            continue;
        }
        // The first finite value replaces whatever the extremes held, and later values widen them.
        profile.localMin = any ? std::min(profile.localMin, value) : value;
        profile.localMax = any ? std::max(profile.localMax, value) : value;
        any = true;
    }
    profile.anyHeight = any;
}

} // namespace

double heightAt(const HeightGrid& grid, glm::dvec2 point) {
    if (isEmpty(grid)) {
        return 0.0;
    }
    const Between c = between(point.x, grid.size.width);
    const Between r = between(point.y, grid.size.height);
    struct Corner {
        int64_t column;
        int64_t row;
        double weight;
    };
    const Corner corners[] = {{c.low, r.low, (1.0 - c.fraction) * (1.0 - r.fraction)},
                              {c.high, r.low, c.fraction * (1.0 - r.fraction)},
                              {c.low, r.high, (1.0 - c.fraction) * r.fraction},
                              {c.high, r.high, c.fraction * r.fraction}};
    // Points the view cannot draw take no part; the others share their weight.
    double sum = 0.0;
    double weight = 0.0;
    for (const Corner& corner : corners) {
        // Corners of zero weight are skipped before they are read, so a point exactly on a grid
        // point needs only that point to be drawable.
        if (corner.weight <= 0.0) {
            continue;
        }
        const double height = at(grid, corner.column, corner.row);
        if (isDrawableHeight(height)) {
            sum += corner.weight * height;
            weight += corner.weight;
        }
    }
    // When no weighted corner is drawable the sample is NaN, which drawableRuns and the figures
    // treat as a gap. Halfway between two grid points where one is undrawable, the other's height
    // is returned alone.
    return weight > 0.0 ? sum / weight : std::numeric_limits<double>::quiet_NaN();
}

ProfileSamples sampleProfile(const HeightGrid& grid, PinPair pins, ProfileRange range) {
    ProfileSamples profile;
    // Clamping first keeps both the distance and the sampled line inside the grid, even when a pin
    // lies outside it.
    const glm::vec3 red = clampToGrid(pins.red, grid.size);
    const glm::vec3 blue = clampToGrid(pins.blue, grid.size);
    profile.distance = pinDistance(red, blue);
    const glm::dvec2 start = inGridSteps(red);
    const glm::dvec2 end = inGridSteps(blue);
    // The distance is set before the empty check, so an empty grid still reports it, with no
    // points.
    if (isEmpty(grid)) {
        return profile;
    }
    // One sample per grid step of pin distance, rounded: pins 10.4 steps apart give 10 samples.
    profile.count = static_cast<int32_t>(std::lround(toGridSteps(profile.distance)));
    if (profile.count == 0) {
        // Pins less than half a step apart give no points, but the extremes still come from the
        // height under the red pin.
        setExtremes(profile, {limited(heightAt(grid, start), range)});
        return profile;
    }

    profile.points.reserve(static_cast<std::size_t>(profile.count) * 3);
    std::vector<float> values;
    values.reserve(static_cast<std::size_t>(profile.count));
    for (int32_t i = 0; i < profile.count; ++i) {
        // along runs from 0 to (count - 1) / count, so the last sample falls one step short of the
        // blue pin. x is stored as i in view units, which is what curveScale expects.
        const double along = static_cast<double>(i) / profile.count;
        values.push_back(limited(heightAt(grid, start + (end - start) * along), range));
        profile.points.insert(profile.points.end(), {toViewUnits(int64_t{i}), values.back(), 0.0f});
    }
    setExtremes(profile, values);
    return profile;
}

} // namespace zelvar
