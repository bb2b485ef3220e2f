#include "view/profile/profile_graph.h"

#include "view/model/mesh_layout.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

namespace zelvar {

namespace {

constexpr float curveLeft = -0.75f;
constexpr float curveWidth = 1.71f;
constexpr float graphMiddle = 0.1f;
constexpr float graphHalfHeight = 0.85f;
constexpr float lineSpacing = 2.0f * graphHalfHeight / (graphLineCount - 1);

glm::mat4 at(float x, float y, const glm::mat4& scale) {
    return glm::translate(glm::mat4{1.0f}, glm::vec3{x, y, 0.0f}) * scale;
}

// Numbers in the labels keep a '.' whatever locale a file chooser left behind.
std::ostringstream classicStream() {
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    return stream;
}

const char* const micrometres = "\xB5m";

} // namespace

float graphRange(float rangeMin, float rangeMax) {
    const float range = std::max(std::abs(rangeMin), std::abs(rangeMax));
    return range > 0.0f && std::isfinite(range) ? range : 1.0f;
}

glm::mat4 curveScale(int32_t count, float range) {
    // No samples leave nothing to stretch; the curve is then empty anyway.
    const float width = count > 0 ? curveWidth / toViewUnits(int64_t{count}) : 1.0f;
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

glm::mat4 graphLineMatrix(int j) {
    return at(0.12f, lineSpacing * static_cast<float>(j) + graphMiddle - graphHalfHeight,
              lineScale());
}

float graphLineValue(int j, float range) {
    return range * static_cast<float>(j) / 2.0f - range;
}

glm::vec2 graphLabelPosition(int j, float height) {
    const float percent = height / 100.0f;
    return {60.0f, percent * 12.0f + percent * (82.0f / 4.0f * static_cast<float>(j))};
}

std::string heightLabel(float value) {
    std::ostringstream text = classicStream();
    text << std::fixed << std::setprecision(2) << value << micrometres;
    return text.str();
}

std::string distanceText(int32_t count, double pixelSizeX) {
    std::ostringstream text = classicStream();
    text << "Distance: " << std::fixed << std::setprecision(2) << toMillimetres(count, pixelSizeX)
         << "mm";
    return text.str();
}

std::string extremesText(float localMin, float localMax) {
    std::ostringstream text = classicStream();
    text << std::fixed << std::setprecision(6) << "Local min | max:  " << localMin << " | "
         << localMax << micrometres;
    return text.str();
}

} // namespace zelvar
