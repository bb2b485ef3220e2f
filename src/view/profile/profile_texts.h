// The texts of the profile window, in window pixels from its lower-left corner. The graph's own
// texts stand at fixed places: the five height labels at the left, each just under its line,
// and the line's length and the curve's extremes along the bottom edge. The line's figures and
// the distance axis's labels are fitted into the room those leave, covering none of them.
#pragma once

#include "view/overlay/overlay_layout.h"
#include "view/profile/profile_figures.h"
#include "view/text/text_layout.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace zelvar {

// What the texts tell of the profile as last sampled.
struct ProfileReadings {
    int32_t count = 0;       // samples on the line
    double pixelSizeX = 0.0; // millimetres from one column to the next
    float rangeMin = 0.0f;   // the height range the graph spans
    float rangeMax = 0.0f;
    float localMin = 0.0f; // the curve's extremes
    float localMax = 0.0f;
    bool anyHeight = false; // some sample has a height
    PrimaryFigures figures;
};

// The height labels' R: the larger magnitude of the range's ends, 0 for a range of zeros.
float labelRange(float rangeMin, float rangeMax);

// "-0.50\xB5m": a height with two decimals and the micro sign and "m".
std::string heightLabel(float value);
// "Distance: 1.41mm": count x the column spacing with two decimals.
std::string distanceText(int32_t count, double pixelSizeX);
// "Local min | max:  -1.000000 | 1.000000\xB5m", each number with six decimals; "no heights" in
// place of the numbers when no sample has a height.
std::string extremesText(float localMin, float localMax, bool anyHeight);

// The graph's own texts in a window of `window` pixels, in this order: the height labels of the
// lines from -R up to R, the distance, the extremes.
std::vector<PlacedText> graphTexts(const ProfileReadings& readings, glm::vec2 window);

// The figures on the bottom row between the extremes and the distance, and the distance axis's
// labels between that row and the graph's bottom line, each under its tick: none of them covers
// another text, and all lie inside the window. A text that finds no room is left out; without
// heights there are no figures.
std::vector<PlacedText> fittedTexts(const ProfileReadings& readings, glm::vec2 window,
                                    const GlyphMap& glyphs);

// The pixels a placed text covers in the window.
PixelBox placedBounds(const PlacedText& text, const GlyphMap& glyphs);

} // namespace zelvar
