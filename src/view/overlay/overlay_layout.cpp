#include "view/overlay/overlay_layout.h"

#include "view/model/mesh_layout.h"
#include "view/text/text_layout.h"

namespace zelvar {

namespace {

// Labels beside the key: 0.4 of a glyph's 48 pixels; the file name smaller.
constexpr float keyLabelScale = 0.4f;
constexpr glm::vec2 fileNameOrigin{20.0f, 750.0f};
constexpr float fileNameScale = 0.3f;

// Axis boxes are 0.003 grid units thick, stand 0.01 off the grid's edges and reach 0.05 beyond
// each end of them.
constexpr float boxHalfThickness = 0.0015f;
constexpr float boxOffset = -0.01f;
constexpr int64_t boxOverhangSteps = 100;
// Axis labels stand off the grid.
constexpr float labelOffset = -0.05f;
constexpr float farLabelOffset = -0.2f;

std::string micrometres(float value) {
    return fixedTwoDecimals(value) + std::string(micrometreUnit);
}

std::string millimetres(int64_t steps, double pixelSize) {
    return fixedTwoDecimals(
               static_cast<float>(toMillimetres(static_cast<double>(steps), pixelSize))) +
           "mm";
}

} // namespace

HeightRange keyLabelRange(const SurfaceModel& model, float zMin, float zMax) {
    if (model.useGlobalRange) {
        return {model.globalMin, model.globalMax};
    }
    return {zMin, zMax};
}

std::array<PlacedText, keyStopCount> keyLabels(float min, float max) {
    // Just right of the key, level with each stop; the key's clip coordinates mapped onto the
    // text space.
    const float x = textSpace.x / 2.0f * (1.0f + colourKey.position.x + colourKey.width);
    const float step = colourKey.height / static_cast<float>(keyStopCount - 1);
    const float valueStep = (max - min) / static_cast<float>(keyStopCount - 1);
    std::array<PlacedText, keyStopCount> labels;
    for (int i = 0; i < keyStopCount; ++i) {
        const auto n = static_cast<float>(i);
        const float y = 387.0f + textSpace.y / 2.0f * (colourKey.height / 2.0f - step * n);
        labels[static_cast<size_t>(i)] = {
            "  " + micrometres(max - valueStep * n), {x, y}, keyLabelScale};
    }
    return labels;
}

PlacedText fileNameLabel(std::string_view filePath) {
    return {std::string(baseName(filePath)), fileNameOrigin, fileNameScale};
}

std::array<AxisBox, 3> axisBoxes(int columns, int rows, float zMin, float zMax) {
    const float width = toViewUnits(int64_t{columns});
    const float height = toViewUnits(int64_t{rows});
    const float thick = boxHalfThickness;
    const float halfRange = (zMax - zMin) / 2.0f;
    return {{
        {{boxOffset, height / 2.0f, 0.0f},
         {thick, toViewUnits(rows + boxOverhangSteps) / 2.0f, thick},
         false},
        {{width / 2.0f, boxOffset, 0.0f},
         {toViewUnits(columns + boxOverhangSteps) / 2.0f, thick, thick},
         false},
        {{boxOffset, boxOffset, halfRange + zMin}, {thick, thick, halfRange}, true},
    }};
}

std::array<AxisLabel, 7> axisLabels(int columns, int rows, double pixelSizeX, double pixelSizeY,
                                    float zMin, float zMax) {
    const float width = toViewUnits(int64_t{columns});
    const float height = toViewUnits(int64_t{rows});
    return {{
        {"X", {width / 2.0f, labelOffset, 0.0f}, false},
        {"Y", {labelOffset, height / 2.0f, 0.0f}, false},
        {"Z", {labelOffset, labelOffset, 0.0f}, false},
        {millimetres(rows, pixelSizeY), {farLabelOffset, height, 0.0f}, false},
        {millimetres(columns, pixelSizeX), {width, labelOffset, 0.0f}, false},
        {micrometres(zMax), {0.0f, labelOffset, zMax}, true},
        {micrometres(zMin), {farLabelOffset, 0.0f, zMin}, true},
    }};
}

std::array<float, axisCubeFloatCount> axisCube() {
    // Each face as two triangles over its four corners, listed as (x, y, z) signs.
    constexpr int faces[6][4][3] = {
        {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}}, // back
        {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},     // front
        {{-1, -1, -1}, {-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}}, // left
        {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}},     // right
        {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}, // bottom
        {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}},     // top
    };
    constexpr int triangleCorners[6] = {0, 1, 2, 0, 2, 3};
    std::array<float, axisCubeFloatCount> cube{};
    size_t at = 0;
    for (const auto& face : faces) {
        for (const int corner : triangleCorners) {
            for (const int sign : face[corner]) {
                cube[at++] = static_cast<float>(sign);
            }
        }
    }
    return cube;
}

} // namespace zelvar
