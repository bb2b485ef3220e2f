// Layout of the profile graph: where the curve, the end bars, the height lines and the distance
// ticks go in the profile window, in clip coordinates and window pixels.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace zelvar {

// R: the graph shows heights from -R to R, the larger magnitude of the range's ends. A range
// of zero height (or a broken one) gets R = 1, so the curve stays finite and flat.
float graphRange(float rangeMin, float rangeMax);

// Sample i of `count`, placed at x = i / 1000 and y = its height, lands at clip
// x = -0.75 + 1.71 i / count and y = 0.1 + 0.85 height / R.
glm::mat4 curveScale(int32_t count, float range);
glm::mat4 curveMatrix(int32_t count, float range);

// Consecutive samples that have a height: the curve is drawn as one line strip per run, with a
// gap where the grid has none. `points` holds three floats per sample, the height second.
struct SampleRun {
    int32_t first = 0;
    int32_t count = 0;
};
std::vector<SampleRun> drawableRuns(const std::vector<float>& points);

// The end bars over the unit quad: red at the curve's start (x = -0.75), blue at its end
// (x = 0.96), both from y = -0.75 to 0.95.
inline constexpr float barHalfWidth = 0.015f;
glm::mat4 barScale();
glm::mat4 redBarMatrix();
glm::mat4 blueBarMatrix();

// The five black lines across the graph at the heights -R, -R / 2, 0, R / 2 and R: line j (0 to 4)
// at y = -0.75 + 1.7 / 4 j, from x = -0.735 to 0.975, over the unit quad, whose bottom edge is
// the line seen.
inline constexpr int heightLineCount = 5;
glm::mat4 lineScale();
glm::mat4 heightLineMatrix(int j);

// A short upright tick on the graph's bottom line, `share` of the way along the curve (0 at the
// red bar, 1 at the blue one), over the unit quad.
glm::mat4 tickScale();
glm::mat4 distanceTickMatrix(double share);

// In window pixels from the lower-left corner: the graph's bottom line in a window `height`
// pixels high, and the x of a distance tick in a window `width` pixels wide.
float bottomLineY(float height);
float distanceTickX(double share, float width);

} // namespace zelvar
