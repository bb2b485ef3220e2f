/*
 * Builds the model matrices and pixel positions of the profile graph. Each matrix is a translation
 * to a spot in clip coordinates times a scale applied to a unit shape, either the curve's points
 * or a unit quad. The curve spans from x = -0.75 over a width of 1.71, and y = 0.1 ± 0.85. The
 * bars, lines and ticks are placed against those same constants.
 */
#include "view/profile/profile_graph.h"

#include "view/model/mesh_layout.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace zelvar {

namespace {

constexpr float curveLeft = -0.75f;
constexpr float curveWidth = 1.71f;
constexpr float graphMiddle = 0.1f;
constexpr float graphHalfHeight = 0.85f;
constexpr float graphBottom = graphMiddle - graphHalfHeight;
constexpr float tickHalfWidth = 0.003f;
constexpr float tickHalfHeight = 0.02f;

// Maps clip -1..1 onto 0..size. The graph's bottom, -0.75, in a 400-pixel window gives 0.25 / 2 ×
// 400 = 50 pixels.
float toWindow(float clip, float size) {
    return (clip + 1.0f) / 2.0f * size;
}

glm::mat4 at(float x, float y, const glm::mat4& scale) {
    return glm::translate(glm::mat4{1.0f}, glm::vec3{x, y, 0.0f}) * scale;
}

} // namespace

float graphRange(float rangeMin, float rangeMax) {
    // The larger magnitude lets the symmetric graph hold both ends: the range [-3, 5] gives 5, so
    // the graph shows -5 to 5.
    const float range = std::max(std::abs(rangeMin), std::abs(rangeMax));
    return range > 0.0f && std::isfinite(range) ? range : 1.0f;
}

glm::mat4 curveScale(int32_t count, float range) {
    // No samples leave nothing to stretch; the curve is then empty anyway.
    const float width = count > 0 ? curveWidth / toViewUnits(int64_t{count}) : 1.0f;
    // Sample x values are i / 1000, so dividing by count / 1000 spreads them over curveWidth. The
    // last sample, i = count - 1, stops one step short of the blue bar.
    return glm::scale(glm::mat4{1.0f}, glm::vec3{width, graphHalfHeight / range, 1.0f});
}

glm::mat4 curveMatrix(int32_t count, float range) {
    return at(curveLeft, graphMiddle, curveScale(count, range));
}

std::vector<SampleRun> drawableRuns(const std::vector<float>& points) {
    std::vector<SampleRun> runs;
    const auto count = static_cast<int32_t>(points.size() / 3);
    for (int32_t i = 0; i < count; ++i) {
        if (!std::isfinite(points[static_cast<std::size_t>(i) * 3 + 1])) {
            continue;
        }
        // A run grows while each finite sample directly follows its last one, and a gap starts a
        // new run. Heights 1, NaN, 2, 3 give the runs {0, 1} and {2, 2}.
        if (runs.empty() || runs.back().first + runs.back().count != i) {
            runs.push_back({i, 0});
        }
        ++runs.back().count;
    }
    return runs;
}

glm::mat4 barScale() {
    return glm::scale(glm::mat4{1.0f}, glm::vec3{barHalfWidth, graphHalfHeight, 1.0f});
}

glm::mat4 redBarMatrix() {
    return at(curveLeft, graphMiddle, barScale());
}

glm::mat4 blueBarMatrix() {
    return at(curveLeft + curveWidth, graphMiddle, barScale());
}

glm::mat4 lineScale() {
    return glm::scale(glm::mat4{1.0f}, glm::vec3{0.855f, 0.0001f, 1.0f});
}

glm::mat4 heightLineMatrix(int j) {
    // j = 0 gives y = graphBottom (-0.75) and j = 4 gives 0.95, the graph's top, so the lines
    // divide the 1.7 height into quarters.
    return at(0.12f, 1.7f / 4.0f * static_cast<float>(j) + graphBottom, lineScale());
}

glm::mat4 tickScale() {
    return glm::scale(glm::mat4{1.0f}, glm::vec3{tickHalfWidth, tickHalfHeight, 1.0f});
}

glm::mat4 distanceTickMatrix(double share) {
    // The tick is raised by its half height so it stands on the bottom line instead of straddling
    // it.
    return at(curveLeft + curveWidth * static_cast<float>(share), graphBottom + tickHalfHeight,
              tickScale());
}

float bottomLineY(float height) {
    return toWindow(graphBottom, height);
}

float distanceTickX(double share, float width) {
    return toWindow(curveLeft + curveWidth * static_cast<float>(share), width);
}

} // namespace zelvar
