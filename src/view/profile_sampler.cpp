/*
 * Samples heights along the line between the pins by interpolating the grid in four neighbouring
 * points. heightAt locates a point with between, which clamps each coordinate onto the grid, then
 * interpolates in two steps: along the columns in both rows, then between the rows. sampleProfile
 * clamps both pins onto the grid and turns them into grid steps. It then walks the line in count
 * equal steps, limiting each height to the graph's range and tracking the extremes as it goes.
 */
#include "view/profile_sampler.h"

#include "view/mesh_layout.h"
#include "view/pin_geometry.h"

#include <algorithm>
#include <cmath>

namespace zelvar {

namespace {

bool isEmpty(const HeightGrid& grid) {
    return grid.heights == nullptr || grid.size.width <= 0 || grid.size.height <= 0;
}

// Row-major index; row is 64-bit, so the product cannot overflow int32 on a large grid.
double at(const HeightGrid& grid, int64_t column, int64_t row) {
    return grid.heights[row * grid.size.width + column];
}

// The grid line below the coordinate and the fraction of the way to the next one, both within
// [0, count - 1].
struct Between {
    int64_t low;
    int64_t high;
    double fraction;
};

// Example: coordinate 2.7 with count 5 gives low 2, high 3, fraction 0.7; coordinate 10 clamps to
// 4, giving low 4, high 4, fraction 0. A count of 1 always gives 0, 0, 0.
Between between(double coordinate, int32_t count) {
    const double last = static_cast<double>(count - 1);
    const double clamped = std::clamp(coordinate, 0.0, last);
    const auto low = static_cast<int64_t>(std::floor(clamped));
    return {low, std::min<int64_t>(low + 1, count - 1), clamped - static_cast<double>(low)};
}

// max is tested before min. A NaN fails both comparisons and passes through unchanged.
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

} // namespace

double heightAt(const HeightGrid& grid, glm::dvec2 point) {
    if (isEmpty(grid)) {
        return 0.0;
    }
    const Between c = between(point.x, grid.size.width);
    const Between r = between(point.y, grid.size.height);
    // lower mixes the two columns in row r.low, upper the same columns in row r.high; with
    // fraction 0 the high index is never weighed in.
    const double lower =
        at(grid, c.low, r.low) + (at(grid, c.high, r.low) - at(grid, c.low, r.low)) * c.fraction;
    const double upper =
        at(grid, c.low, r.high) + (at(grid, c.high, r.high) - at(grid, c.low, r.high)) * c.fraction;
    return lower + (upper - lower) * r.fraction;
}

ProfileSamples sampleProfile(const HeightGrid& grid, PinPair pins, ProfileRange range) {
    ProfileSamples profile;
    const glm::vec3 red = clampToGrid(pins.red, grid.size);
    const glm::vec3 blue = clampToGrid(pins.blue, grid.size);
    // The distance is set before the empty check, so it is reported even for an empty grid.
    profile.distance = pinDistance(red, blue);
    const glm::dvec2 start = inGridSteps(red);
    const glm::dvec2 end = inGridSteps(blue);
    if (isEmpty(grid)) {
        return profile;
    }
    profile.count = static_cast<int32_t>(std::lround(toGridSteps(profile.distance)));
    // A line shorter than half a grid step yields no points, only the height under the red pin as
    // both extremes.
    if (profile.count == 0) {
        profile.localMin = profile.localMax = limited(heightAt(grid, start), range);
        return profile;
    }

    profile.points.reserve(static_cast<std::size_t>(profile.count) * 3);
    float lowest = 0.0f;
    float highest = 0.0f;
    for (int32_t i = 0; i < profile.count; ++i) {
        // With count 4, along takes 0, 0.25, 0.5 and 0.75, so the last sample lies a step short of
        // the blue pin.
        const double along = static_cast<double>(i) / profile.count;
        const float value = limited(heightAt(grid, start + (end - start) * along), range);
        profile.points.insert(profile.points.end(), {toViewUnits(int64_t{i}), value, 0.0f});
        // The first sample seeds both extremes, so the initial zeros never take part.
        lowest = i == 0 ? value : std::min(lowest, value);
        highest = i == 0 ? value : std::max(highest, value);
    }
    profile.localMin = lowest;
    profile.localMax = highest;
    return profile;
}

} // namespace zelvar
