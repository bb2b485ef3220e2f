#include "view/overlay/overlay_layout.h"

#include "data/ticks/ticks.h"
#include "view/model/mesh_layout.h"
#include "view/text/text_layout.h"

#include <algorithm>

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

// Ruler ticks: about this many along each edge, each a fiftieth of the grid's larger side long
// (the height ticks as long as the others), as thin as the boxes.
constexpr int rulerTickCount = 8;
constexpr float tickLengthShare = 0.02f;
// Labels keep this many pixels from the view's edges, the key and each other.
constexpr float labelMargin = 4.0f;
constexpr float keyLabelsLeft = 1.0f + 0.725f; // the key's left edge in clip x, plus 1
// A w this small or below puts the anchor at or behind the eye.
constexpr float nearestW = 1e-6f;

bool overlaps(const PixelBox& a, const PixelBox& b) {
    return a.min.x < b.max.x + labelMargin && b.min.x < a.max.x + labelMargin &&
           a.min.y < b.max.y + labelMargin && b.min.y < a.max.y + labelMargin;
}

PixelBox moved(const PixelBox& box, glm::vec2 by) {
    return {box.min + by, box.max + by};
}

// The shift that brings the box into the area along one axis.
float intoRange(float low, float high, float areaLow, float areaHigh) {
    if (low < areaLow) {
        return areaLow - low;
    }
    return high > areaHigh ? areaHigh - high : 0.0f;
}

PixelBox intoArea(const PixelBox& box, const PixelBox& area) {
    return moved(box, {intoRange(box.min.x, box.max.x, area.min.x, area.max.x),
                       intoRange(box.min.y, box.max.y, area.min.y, area.max.y)});
}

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

std::vector<AxisBox> axisTicks(int columns, int rows, double pixelSizeX, double pixelSizeY,
                               float zMin, float zMax) {
    const float width = toViewUnits(int64_t{columns});
    const float height = toViewUnits(int64_t{rows});
    const float halfLength = std::max(width, height) * tickLengthShare / 2.0f;
    const float thick = boxHalfThickness;
    std::vector<AxisBox> ticks;
    // Millimetres along an edge of `steps` grid steps of `pixelSize` each.
    const auto along = [](int steps, double pixelSize) {
        const double length = toMillimetres(steps, pixelSize);
        return ticksBetween(0.0, length, tickStep(length, rulerTickCount));
    };
    for (const double mm : along(columns, pixelSizeX)) {
        const float x = toViewUnits(static_cast<float>(mm / pixelSizeX));
        ticks.push_back({{x, boxOffset - halfLength, 0.0f}, {thick, halfLength, thick}, false});
    }
    for (const double mm : along(rows, pixelSizeY)) {
        const float y = toViewUnits(static_cast<float>(mm / pixelSizeY));
        ticks.push_back({{boxOffset - halfLength, y, 0.0f}, {halfLength, thick, thick}, false});
    }
    const double zStep = tickStep(static_cast<double>(zMax) - zMin, rulerTickCount);
    const float zThick = (zMax - zMin) * boxHalfThickness;
    for (const double um : ticksBetween(zMin, zMax, zStep)) {
        ticks.push_back({{boxOffset - halfLength, boxOffset, static_cast<float>(um)},
                         {halfLength, thick, zThick},
                         true});
    }
    return ticks;
}

PixelBox textBounds(const TextLayout& layout) {
    if (layout.quads.empty()) {
        return {};
    }
    PixelBox box{glm::vec2{layout.quads[0][0], layout.quads[0][1]},
                 glm::vec2{layout.quads[0][0], layout.quads[0][1]}};
    for (const GlyphQuad& quad : layout.quads) {
        for (int v = 0; v < quadVertexCount; ++v) {
            const glm::vec2 corner{quad[static_cast<size_t>(v) * 4],
                                   quad[static_cast<size_t>(v) * 4 + 1]};
            box.min = glm::min(box.min, corner);
            box.max = glm::max(box.max, corner);
        }
    }
    return box;
}

PixelBox labelArea(int width, int height, bool keyShown) {
    const auto w = static_cast<float>(width);
    const float right = keyShown ? keyLabelsLeft / 2.0f * w : w;
    return {{labelMargin, labelMargin},
            {right - labelMargin, static_cast<float>(height) - labelMargin}};
}

std::vector<std::optional<glm::vec2>> placeLabels(const std::vector<LabelAnchor>& labels,
                                                  PixelBox area, int width, int height) {
    std::vector<std::optional<glm::vec2>> origins;
    std::vector<PixelBox> placed;
    const glm::vec2 areaSize = area.max - area.min;
    for (const LabelAnchor& label : labels) {
        const glm::vec2 size = label.bounds.max - label.bounds.min;
        if (label.clip.w <= nearestW || size.x > areaSize.x || size.y > areaSize.y) {
            origins.emplace_back();
            continue;
        }
        const glm::vec2 ndc = glm::vec2{label.clip} / label.clip.w;
        const glm::vec2 anchor{(ndc.x + 1.0f) / 2.0f * static_cast<float>(width),
                               (ndc.y + 1.0f) / 2.0f * static_cast<float>(height)};
        PixelBox box = intoArea(moved(label.bounds, anchor), area);
        // Up past each label in the way; from the top of the area, down instead.
        float direction = 1.0f;
        for (std::size_t tries = 0; tries <= 2 * placed.size(); ++tries) {
            const auto blocking = std::ranges::find_if(
                placed, [&box](const PixelBox& other) { return overlaps(box, other); });
            if (blocking == placed.end()) {
                break;
            }
            const float step = direction > 0.0f ? blocking->max.y + labelMargin - box.min.y
                                                : blocking->min.y - labelMargin - box.max.y;
            const PixelBox next = moved(box, {0.0f, step});
            if (next.max.y > area.max.y || next.min.y < area.min.y) {
                direction = -direction;
                box = intoArea(next, area);
                continue;
            }
            box = next;
        }
        placed.push_back(box);
        origins.emplace_back(box.min - label.bounds.min);
    }
    return origins;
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
