// The profile window's texts: the graph's own texts, their words, numbers and places, and the
// figures and distance labels fitted beside them with the real font, clear of every other text.
#include "view/profile/profile_graph.h"
#include "view/profile/profile_texts.h"
#include "view/text/glyph_raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zelvar {
namespace {

// The start profile of a 150-row grid rising from -74.5 to 74.5 down its first column.
ProfileReadings startProfile() {
    // The count of 149 times the pixel size of 0.01 gives the "Distance: 1.49mm" of the first
    // graph case, the bounds of ±74.699 print as the ±74.70 end labels, and -74.5 and 73.5 are the
    // local extremes.
    return {149, 0.01, -74.699f, 74.699f, -74.5f, 73.5f, true, {37.25, 43.01, 148.0}};
}

// Each case fixes the readings and the window and lists every text graphTexts must give for them.
TEST(ProfileTexts, GraphTextsSayWhatTheProfileShowsAtTheirPlaces) {
    // Each distance is count times pixel size in millimetres: 141 × 0.01 gives 1.41mm, 7 × 0.5
    // gives 3.50mm and a count of 0 gives 0.00mm.
    struct Case {
        const char* what;
        ProfileReadings readings;
        glm::vec2 window;
        std::vector<std::string> labels; // from -R up to R
        std::string distance;
        std::string extremes;
    };
    const std::vector<Case> cases = {
        {"the start profile",
         startProfile(),
         {1130, 250},
         {"-74.70\xB5m", "-37.35\xB5m", "0.00\xB5m", "37.35\xB5m", "74.70\xB5m"},
         "Distance: 1.49mm",
         "Local min | max:  -74.500000 | 73.500000\xB5m"},
        {"a diagonal of 141 samples",
         {141, 0.01, -2.0f, 1.5f, -1.25f, 0.75f, true, {}},
         {910, 250},
         {"-2.00\xB5m", "-1.00\xB5m", "0.00\xB5m", "1.00\xB5m", "2.00\xB5m"},
         "Distance: 1.41mm",
         "Local min | max:  -1.250000 | 0.750000\xB5m"},
        {"a spike of 5 clamped into [-1, 1]",
         {20, 0.01, -1.0f, 1.0f, -1.0f, 1.0f, true, {}},
         {1130, 250},
         {"-1.00\xB5m", "-0.50\xB5m", "0.00\xB5m", "0.50\xB5m", "1.00\xB5m"},
         "Distance: 0.20mm",
         "Local min | max:  -1.000000 | 1.000000\xB5m"},
        {"pins on one spot",
         {0, 0.01, -3.0f, 3.0f, 2.5f, 2.5f, true, {}},
         {1130, 250},
         {"-3.00\xB5m", "-1.50\xB5m", "0.00\xB5m", "1.50\xB5m", "3.00\xB5m"},
         "Distance: 0.00mm",
         "Local min | max:  2.500000 | 2.500000\xB5m"},
        // Every number as "%f" and "%.2f" write it: the float's own digits, a negative zero kept.
        {"nanometres and a float's digits",
         {7, 0.5, -0.0035f, 0.001f, -1e-7f, 12345.678f, true, {}},
         {530, 200},
         {"-0.00\xB5m", "-0.00\xB5m", "0.00\xB5m", "0.00\xB5m", "0.00\xB5m"},
         "Distance: 3.50mm",
         "Local min | max:  -0.000000 | 12345.677734\xB5m"},
        {"a range of zeros",
         {10, 0.01, 0.0f, 0.0f, 0.0f, 0.0f, true, {}},
         {1130, 250},
         {"0.00\xB5m", "0.00\xB5m", "0.00\xB5m", "0.00\xB5m", "0.00\xB5m"},
         "Distance: 0.10mm",
         "Local min | max:  0.000000 | 0.000000\xB5m"},
        {"a line without heights",
         {9, 0.01, -1.0f, 1.0f, 0.0f, 0.0f, false, {}},
         {1130, 250},
         {"-1.00\xB5m", "-0.50\xB5m", "0.00\xB5m", "0.50\xB5m", "1.00\xB5m"},
         "Distance: 0.09mm",
         "Local min | max:  no heights"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<PlacedText> texts = graphTexts(c.readings, c.window);
        // Seven texts come back in a fixed order: the five height labels from bottom to top, then
        // the distance, then the extremes.
        ASSERT_EQ(texts.size(), 7u);
        // One percent of the window's height, so for a height of 250 the percent is 2.5.
        const float percent = c.window.y / 100.0f;
        for (int j = 0; j < heightLineCount; ++j) {
            const PlacedText& label = texts[static_cast<std::size_t>(j)];
            EXPECT_EQ(label.text, c.labels[static_cast<std::size_t>(j)]) << j;
            EXPECT_EQ(label.origin.x, 60.0f) << j;
            // A label sits at 12 percent plus 20.5 percent per step, so at height 250 label 0 is
            // at y 30 and label 4 is at 30 + 4 × 51.25 = 235.
            EXPECT_FLOAT_EQ(label.origin.y, percent * 12.0f + percent * 20.5f * j) << j;
            // Just under its line.
            EXPECT_LT(label.origin.y, bottomLineY(c.window.y) + 1.7f / 4 * j / 2 * c.window.y);
        }
        EXPECT_EQ(texts[5].text, c.distance);
        // The distance starts at 80 percent of the width, 904 in a 1130-wide window, and the
        // extremes start at 15 percent, 169.5; both sit at y 10.
        EXPECT_EQ(texts[5].origin, glm::vec2(0.8f * c.window.x, 10.0f));
        EXPECT_EQ(texts[6].text, c.extremes);
        EXPECT_EQ(texts[6].origin, glm::vec2(0.15f * c.window.x, 10.0f));
        // Every graph text is drawn at the same scale of 0.3.
        for (const PlacedText& text : texts) {
            EXPECT_EQ(text.scale, 0.3f) << text.text;
        }
    }
}

// Rasterises the font found under the resource root and keys each glyph by its code; whatever the
// rasteriser prints is captured and thrown away so it stays out of the test's output.
GlyphMap fontGlyphs() {
    GlyphMap glyphs;
    testing::internal::CaptureStdout();
    for (const GlyphBitmap& bitmap : rasteriseGlyphs(fontPathIn(ZELVAR_RESOURCE_ROOT), {})) {
        glyphs.emplace(bitmap.code, bitmap.glyph);
    }
    testing::internal::GetCapturedStdout();
    return glyphs;
}

// Two boxes are apart when one lies wholly beyond the other on either axis; the comparisons are
// strict, so boxes that share an edge coordinate count as touching.
bool apart(const PixelBox& a, const PixelBox& b) {
    return a.max.x < b.min.x || b.max.x < a.min.x || a.max.y < b.min.y || b.max.y < a.min.y;
}

// The figures stand on the bottom row between the extremes and the distance and the distance
// labels under their ticks above that row, wherever there is room; no fitted text touches
// another text or leaves the window, and none reaches into the graph.
TEST(ProfileTexts, FittedTextsCoverNoOtherTextAndStayInTheWindowBelowTheGraph) {
    // The test stops here if the font gave no glyphs, since every box below is measured with them.
    const GlyphMap glyphs = fontGlyphs();
    ASSERT_FALSE(glyphs.empty());
    struct Case {
        const char* what;
        ProfileReadings readings;
        glm::vec2 window;
        bool figures;    // whether the figures find room
        int fewestTicks; // distance labels shown at least
    };
    ProfileReadings noHeights = startProfile();
    noHeights.anyHeight = false;
    // A 2000-sample line at 0.5mm per sample, 1000mm long, whose heights are only thousandths of a
    // micrometre.
    const ProfileReadings longLine{2000,     0.5,       -0.004f, 0.0035f,
                                   -0.0035f, 0.003456f, true,    {0.000987, 0.0012345, 0.006956}};
    ProfileReadings onOneSpot = startProfile();
    onOneSpot.count = 0;
    const std::vector<Case> cases = {
        {"the start profile, details shown", startProfile(), {910, 250}, true, 5},
        {"the start profile, details hidden", startProfile(), {1130, 250}, true, 6},
        {"a wide window", startProfile(), {1900, 250}, true, 7},
        {"the narrowest window without details", startProfile(), {750, 250}, true, 4},
        {"the narrowest window with details", startProfile(), {530, 250}, false, 3},
        {"a low window", startProfile(), {1130, 180}, true, 0},
        {"no heights", noHeights, {910, 250}, false, 5},
        {"a long line of nanometres", longLine, {1130, 250}, true, 4},
        {"pins on one spot", onOneSpot, {1130, 250}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The graph's own texts are placed first; their boxes seed the list that each fitted text
        // must keep clear of.
        const std::vector<PlacedText> graph = graphTexts(c.readings, c.window);
        const std::vector<PlacedText> fitted = fittedTexts(c.readings, c.window, glyphs);
        std::vector<PixelBox> taken;
        for (const PlacedText& text : graph) {
            taken.push_back(placedBounds(text, glyphs));
        }
        // The figures can only be the first fitted text, and they are recognised by their "Pa "
        // start.
        const bool hasFigures = !fitted.empty() && fitted.front().text.starts_with("Pa ");
        EXPECT_EQ(hasFigures, c.figures);
        if (hasFigures) {
            EXPECT_EQ(fitted.front().origin.y, 10.0f);
            // The figures begin right of the extremes' box, which is graph text 6, and share its
            // row at y 10.
            EXPECT_GT(fitted.front().origin.x, taken[6].max.x);
        }
        // Every fitted text after the figures is a distance label.
        const auto ticks = static_cast<int>(fitted.size()) - (hasFigures ? 1 : 0);
        EXPECT_GE(ticks, c.fewestTicks);
        // The labels are the ticks' own texts, in their order, each under its tick unless the
        // window's edge moved it.
        const std::vector<AxisTick> all = distanceTicks(c.readings.count, c.readings.pixelSizeX);
        auto tick = all.begin();
        for (auto label = fitted.begin() + (hasFigures ? 1 : 0); label != fitted.end(); ++label) {
            tick = std::find_if(tick, all.end(),
                                [&label](const AxisTick& t) { return t.text == label->text; });
            ASSERT_NE(tick, all.end()) << label->text;
            const PixelBox box = placedBounds(*label, glyphs);
            // A tick's place comes from its share of the line's length; a tick at 0.745mm on the
            // 1.49mm start profile has a share of 0.5.
            const float x =
                distanceTickX(tick->value / (c.readings.count * c.readings.pixelSizeX), c.window.x);
            // The centre is checked only for labels lying more than a pixel inside both window
            // edges, since a label pushed in from an edge no longer centres on its tick.
            if (box.min.x > 1.0f && box.max.x < c.window.x - 1.0f) {
                EXPECT_NEAR((box.min.x + box.max.x) / 2.0f, x, 1.0f) << label->text;
            }
            // Each label's box starts beyond the extremes' box in y, so no label shares the bottom
            // row.
            EXPECT_GT(box.min.y, taken[6].max.y) << label->text;
            ++tick;
        }
        // Each fitted box is checked against the graph texts and all fitted boxes before it, then
        // added to them, so every pair is compared once.
        for (const PlacedText& text : fitted) {
            const PixelBox box = placedBounds(text, glyphs);
            EXPECT_GE(box.min.x, 0.0f) << text.text;
            EXPECT_LE(box.max.x, c.window.x) << text.text;
            EXPECT_GE(box.min.y, 0.0f) << text.text;
            EXPECT_LT(box.max.y, bottomLineY(c.window.y)) << text.text;
            for (const PixelBox& other : taken) {
                EXPECT_TRUE(apart(box, other)) << text.text;
            }
            taken.push_back(box);
        }
    }
}

} // namespace
} // namespace zelvar
