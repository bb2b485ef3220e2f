// What the 3D view draws beside the mesh, laid out without GL: the colour key in clip
// coordinates, its six value labels and the file name in the 1130 x 775 text space, and the
// axis boxes and axis labels in grid coordinates (before the mesh is centred).
#pragma once

#include "view/model/heat_map.h"
#include "view/model/surface_model.h"
#include "view/text/text_layout.h"

#include <glm/common.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvar {

// The colour key: its centre, height and width in clip coordinates and its colour stops from
// the top (the highest value) down.
struct ColourKeyLayout {
    glm::vec2 position{0.75f, 0.0f};
    float height = 1.4f;
    float width = 0.05f;
};
inline constexpr ColourKeyLayout colourKey{};
inline constexpr int keyStopCount = static_cast<int>(heatMapStops.size());
// Positions (or colours) of the key's quads: two triangles of three floats between each pair of
// stops.
inline constexpr int keyFloatCount = (keyStopCount - 1) * 3 * 2 * 3;

inline constexpr std::array<glm::vec3, keyStopCount> keyStops = [] {
    std::array<glm::vec3, keyStopCount> stops{};
    for (size_t i = 0; i < stops.size(); ++i) {
        stops[i] = heatMapStops[stops.size() - 1 - i];
    }
    return stops;
}();

// The orthographic space of the view's texts, stretched over the whole view.
inline constexpr glm::vec2 textSpace{1130.0f, 775.0f};

struct PlacedText {
    std::string text;
    glm::vec2 origin{0.0f}; // start of the baseline in the text space
    float scale = 1.0f;
};

// The heights the key's labels span: the user's colour range while it is on, else the shown range
// [zMin, zMax] of the last rebuild.
struct HeightRange {
    float min = 0.0f;
    float max = 0.0f;
};
HeightRange keyLabelRange(const SurfaceModel& model, float zMin, float zMax);

// The key's labels from the top (max, beside the red end) to the bottom (min, beside the violet
// end), just right of the key.
std::array<PlacedText, keyStopCount> keyLabels(float min, float max);

// The open file's name in the top-left corner.
PlacedText fileNameLabel(std::string_view filePath);

// A black box along one axis: the unit cube scaled by halfExtents and moved to centre.
// heightScaled boxes and labels follow the height exaggeration.
struct AxisBox {
    glm::vec3 centre{0.0f};
    glm::vec3 halfExtents{0.0f};
    bool heightScaled = false;
};

// The y, x and height boxes of a grid of `columns` x `rows`, the last from zMin to zMax.
std::array<AxisBox, 3> axisBoxes(int columns, int rows, float zMin, float zMax);

struct AxisLabel {
    std::string text;
    glm::vec3 at{0.0f};
    bool heightScaled = false;
};

// Axis labels are drawn upright in window pixels at this text scale (a 17-pixel em), whatever
// the grid's size, pixel size or zoom, so they stay readable.
inline constexpr float axisLabelScale = 0.35f;

// "X", "Y", "Z", the grid's height and width in millimetres, and zMax and zMin in micrometres.
std::array<AxisLabel, 7> axisLabels(int columns, int rows, double pixelSizeX, double pixelSizeY,
                                    float zMin, float zMax);

// Tick marks of the rulers: short boxes across the x and y boxes at 1-2-5 steps in millimetres
// of the grid's extent, and across the height box at 1-2-5 steps in micrometres of
// [zMin, zMax].
std::vector<AxisBox> axisTicks(int columns, int rows, double pixelSizeX, double pixelSizeY,
                               float zMin, float zMax);

// A rectangle in window pixels, from the lower-left corner.
struct PixelBox {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
};

// The pixels a laid-out text covers, relative to its origin; empty at the origin for none.
PixelBox textBounds(const TextLayout& layout);

// Where axis labels may stand in a view of width x height pixels: inside it by a margin and,
// while the colour key shows, left of the key and its labels.
PixelBox labelArea(int width, int height, bool keyShown);

// An axis label to place: its anchor in clip coordinates (before the division by w) and the
// pixels its text covers relative to its origin.
struct LabelAnchor {
    glm::vec4 clip{0.0f};
    PixelBox bounds;
};

// The labels' origins in window pixels, in order: each starts at its anchor's pixel, moves into
// the area, then up (or down, where the area ends) off the labels placed before it, and back into
// the area. A label whose anchor lies behind the eye, or that is larger than the area, is not
// placed.
std::vector<std::optional<glm::vec2>> placeLabels(const std::vector<LabelAnchor>& labels,
                                                  PixelBox area, int width, int height);

// The cube with corners at +-1 as 12 triangles: 36 vertices of 3 floats.
inline constexpr int axisCubeFloatCount = 36 * 3;
std::array<float, axisCubeFloatCount> axisCube();

} // namespace zelvar
