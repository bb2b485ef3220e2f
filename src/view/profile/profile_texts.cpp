#include "view/profile/profile_texts.h"

#include "data/ticks/ticks.h"
#include "view/model/mesh_layout.h"
#include "view/profile/profile_graph.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <iterator>
#include <optional>

namespace zelvar {

namespace {

constexpr float graphTextScale = 0.3f;
constexpr float heightLabelX = 60.0f;
constexpr float bottomRowY = 10.0f;
// The figures shrink to fit between the extremes and the distance, down to this scale.
constexpr float smallestFiguresScale = 0.2f;
// Distance labels fill the room between the bottom row and the bottom line, up to the first
// scale; below the second they would not be read.
constexpr float largestTickLabelScale = 0.25f;
constexpr float smallestTickLabelScale = 0.15f;
// Pixels kept free between two texts of a row, and around every fitted text.
constexpr float rowGap = 12.0f;
constexpr float clearance = 1.0f;

std::string sixDecimals(float value) {
    std::array<char, 64> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(),
                                       static_cast<double>(value), std::chars_format::fixed, 6);
    return {digits.data(), written.ptr};
}

bool isEmpty(const PixelBox& box) {
    return box.max.x <= box.min.x || box.max.y <= box.min.y;
}

bool apart(const PixelBox& a, const PixelBox& b) {
    return isEmpty(a) || isEmpty(b) || a.max.x + clearance <= b.min.x ||
           b.max.x + clearance <= a.min.x || a.max.y + clearance <= b.min.y ||
           b.max.y + clearance <= a.min.y;
}

// The graph's own texts, in the order graphTexts gives them.
constexpr std::size_t distanceIndex = heightLineCount;
constexpr std::size_t extremesIndex = heightLineCount + 1;

// What is taken of a window: a fitted text must lie inside it, below the graph's bottom line,
// and clear of every text placed before it.
struct Room {
    glm::vec2 window{0.0f};
    std::vector<PixelBox> taken;

    bool admits(const PixelBox& box) const {
        return box.min.x >= 0.0f && box.max.x <= window.x && box.min.y >= 0.0f &&
               box.max.y + clearance <= bottomLineY(window.y) &&
               std::ranges::all_of(taken,
                                   [&box](const PixelBox& other) { return apart(box, other); });
    }
};

// The figures on the bottom row after the extremes, shrunk to end before the distance.
std::optional<PlacedText> fitFigures(const ProfileReadings& readings, const GlyphMap& glyphs,
                                     const Room& room) {
    if (!readings.anyHeight) {
        return std::nullopt;
    }
    const float left = room.taken[extremesIndex].max.x + rowGap;
    const float space = room.taken[distanceIndex].min.x - rowGap - left;
    PlacedText figures{
        figuresText(readings.figures, fittedDecimals(readings.localMin, readings.localMax)),
        {left, bottomRowY},
        graphTextScale};
    const float width = placedBounds(figures, glyphs).max.x - left;
    if (width > space) {
        figures.scale *= space / width;
    }
    if (figures.scale < smallestFiguresScale || !room.admits(placedBounds(figures, glyphs))) {
        return std::nullopt;
    }
    return figures;
}

// The distance labels on a row of their own from `rowBottom` up to the bottom line, each centred
// under its tick and moved inside the window; a label that would touch another text is left out.
std::vector<PlacedText> fitDistanceLabels(const ProfileReadings& readings, const GlyphMap& glyphs,
                                          float rowBottom, Room& room) {
    std::vector<PlacedText> labels;
    const float digitHeight = placedBounds({"0123456789", {0.0f, 0.0f}, 1.0f}, glyphs).max.y;
    const float rowHeight = bottomLineY(room.window.y) - clearance - rowBottom;
    if (digitHeight <= 0.0f || rowHeight < smallestTickLabelScale * digitHeight) {
        return labels;
    }
    const float scale = std::min(largestTickLabelScale, rowHeight / digitHeight);
    const double length = toMillimetres(readings.count, readings.pixelSizeX);
    for (const AxisTick& tick : distanceTicks(readings.count, readings.pixelSizeX)) {
        PlacedText label{tick.text, {0.0f, 0.0f}, scale};
        const PixelBox shape = placedBounds(label, glyphs);
        const float centred =
            distanceTickX(tick.value / length, room.window.x) - (shape.min.x + shape.max.x) / 2.0f;
        label.origin = {std::max(-shape.min.x, std::min(centred, room.window.x - shape.max.x)),
                        rowBottom - shape.min.y};
        const PixelBox box = placedBounds(label, glyphs);
        if (room.admits(box)) {
            room.taken.push_back(box);
            labels.push_back(std::move(label));
        }
    }
    return labels;
}

} // namespace

float labelRange(float rangeMin, float rangeMax) {
    return std::max(std::abs(rangeMin), std::abs(rangeMax));
}

std::string heightLabel(float value) {
    return fixedTwoDecimals(value) + std::string(micrometreUnit);
}

std::string distanceText(int32_t count, double pixelSizeX) {
    return "Distance: " + fixedTwoDecimals(toMillimetres(count, pixelSizeX)) + "mm";
}

std::string extremesText(float localMin, float localMax, bool anyHeight) {
    const std::string start = "Local min | max:  ";
    if (!anyHeight) {
        return start + "no heights";
    }
    return start + sixDecimals(localMin) + " | " + sixDecimals(localMax) +
           std::string(micrometreUnit);
}

std::vector<PlacedText> graphTexts(const ProfileReadings& readings, glm::vec2 window) {
    std::vector<PlacedText> texts;
    const float range = labelRange(readings.rangeMin, readings.rangeMax);
    const float percent = window.y / 100.0f;
    for (int j = 0; j < heightLineCount; ++j) {
        const auto step = static_cast<float>(j);
        texts.push_back({heightLabel(range * step / 2.0f - range),
                         {heightLabelX, percent * 12.0f + percent * (82.0f / 4.0f * step)},
                         graphTextScale});
    }
    texts.push_back({distanceText(readings.count, readings.pixelSizeX),
                     {0.8f * window.x, bottomRowY},
                     graphTextScale});
    texts.push_back({extremesText(readings.localMin, readings.localMax, readings.anyHeight),
                     {0.15f * window.x, bottomRowY},
                     graphTextScale});
    return texts;
}

std::vector<PlacedText> fittedTexts(const ProfileReadings& readings, glm::vec2 window,
                                    const GlyphMap& glyphs) {
    Room room{window, {}};
    for (const PlacedText& text : graphTexts(readings, window)) {
        room.taken.push_back(placedBounds(text, glyphs));
    }
    float rowTop = std::max(room.taken[distanceIndex].max.y, room.taken[extremesIndex].max.y);
    std::vector<PlacedText> fitted;
    if (std::optional<PlacedText> figures = fitFigures(readings, glyphs, room)) {
        const PixelBox box = placedBounds(*figures, glyphs);
        rowTop = std::max(rowTop, box.max.y);
        room.taken.push_back(box);
        fitted.push_back(std::move(*figures));
    }
    std::ranges::move(fitDistanceLabels(readings, glyphs, rowTop + clearance, room),
                      std::back_inserter(fitted));
    return fitted;
}

PixelBox placedBounds(const PlacedText& text, const GlyphMap& glyphs) {
    const TextLayout layout = layoutText(text.text, text.origin, text.scale, glyphs);
    return layout.quads.empty() ? PixelBox{text.origin, text.origin} : textBounds(layout);
}

} // namespace zelvar
