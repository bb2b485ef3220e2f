#include "view/text/glyph_raster.h"
#include "view/text/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using zelvar::Glyph;
using zelvar::GlyphMap;

// A hand-made table: 'A' of 20 and a fraction pixels' advance, a descending 'g', a space without
// pixels, and the micro sign (0xB5).
GlyphMap smallTable() {
    GlyphMap glyphs;
    glyphs['A'] = Glyph{1, {10, 12}, {1, 12}, 20 * 64 + 63};
    glyphs['g'] = Glyph{2, {8, 14}, {0, 9}, 9 * 64};
    glyphs[' '] = Glyph{3, {0, 0}, {0, 0}, 5 * 64};
    glyphs[0xB5] = Glyph{4, {9, 13}, {1, 9}, 10 * 64};
    return glyphs;
}

TEST(TextLayout, AdvancesByWholePixelsAndSkipsBytesWithoutGlyphs) {
    struct Case {
        std::string text;
        std::vector<uint32_t> textures; // of the quads drawn, in order
        int advancePixels;              // the advances' whole pixels, summed
    };
    const std::vector<Case> cases = {
        {"Ag g", {1, 2, 2}, 20 + 9 + 5 + 9},
        // 0xE6 (code 230) and 0xFF have no glyph: nothing drawn, no advance.
        {"A\xE6g\xFF", {1, 2}, 20 + 9},
        {"\xB5"
         "A",
         {4, 1},
         10 + 20},
        {"", {}, 0},
    };
    const GlyphMap glyphs = smallTable();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const zelvar::TextLayout layout = zelvar::layoutText(c.text, {100.0f, 50.0f}, 0.4f, glyphs);
        EXPECT_EQ(layout.textures, c.textures);
        EXPECT_EQ(layout.quads.size(), c.textures.size());
        EXPECT_FLOAT_EQ(layout.penX, 100.0f + static_cast<float>(c.advancePixels) * 0.4f);
    }
}

TEST(TextLayout, QuadsSpanTheBitmapFromTheBearingBelowAndAboveTheBaseline) {
    // "Ag" at scale 0.5 from (10, 20): the 'g' starts after A's 20 whole pixels and reaches
    // 14 - 9 = 5 pixels below the baseline.
    const zelvar::TextLayout layout = zelvar::layoutText("Ag", {10.0f, 20.0f}, 0.5f, smallTable());
    ASSERT_EQ(layout.quads.size(), 2u);
    const float ax = 10.0f + 0.5f, ay = 20.0f, aw = 5.0f, ah = 6.0f;
    const zelvar::GlyphQuad a = {ax, ay + ah, 0, 0, ax,      ay, 0, 1, ax + aw, ay,      1, 1,
                                 ax, ay + ah, 0, 0, ax + aw, ay, 1, 1, ax + aw, ay + ah, 1, 0};
    EXPECT_EQ(layout.quads[0], a);
    const float gx = 20.0f, gy = 20.0f - 2.5f, gw = 4.0f, gh = 7.0f;
    const zelvar::GlyphQuad g = {gx, gy + gh, 0, 0, gx,      gy, 0, 1, gx + gw, gy,      1, 1,
                                 gx, gy + gh, 0, 0, gx + gw, gy, 1, 1, gx + gw, gy + gh, 1, 0};
    EXPECT_EQ(layout.quads[1], g);
}

TEST(TextLayout, FixedTwoDecimalsAndBaseNames) {
    EXPECT_EQ(zelvar::fixedTwoDecimals(12.0 + 1.0 / 3.0), "12.33");
    EXPECT_EQ(zelvar::fixedTwoDecimals(-1.5), "-1.50");
    EXPECT_EQ(zelvar::fixedTwoDecimals(static_cast<float>(1544 * 0.01)), "15.44");
    const std::vector<std::pair<std::string, std::string>> names = {
        {"/home/user/results/part 7.res", "part 7.res"},
        {"C:\\Results\\Batch 1\\COUNT3\\part.res", "part.res"},
        {"mixed\\folder/and\\name.res", "name.res"},
        {"bare.res", "bare.res"},
        {"/folder/", ""},
        {"", ""},
    };
    for (const auto& [path, name] : names) {
        EXPECT_EQ(zelvar::baseName(path), name) << path;
    }
}

std::string fontPath() {
    return zelvar::fontPathIn(ZELVAR_RESOURCE_ROOT);
}

TEST(GlyphRaster, RendersEveryCodeBelow230IncludingTheMicroSign) {
    testing::internal::CaptureStdout();
    const std::vector<zelvar::GlyphBitmap> bitmaps = zelvar::rasteriseGlyphs(fontPath(), {});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_EQ(bitmaps.size(), 230u);
    GlyphMap glyphs;
    for (const auto& bitmap : bitmaps) {
        EXPECT_EQ(bitmap.pixels.size(), static_cast<size_t>(bitmap.glyph.size.x) *
                                            static_cast<size_t>(bitmap.glyph.size.y));
        glyphs.emplace(bitmap.code, bitmap.glyph);
    }
    EXPECT_EQ(glyphs.rbegin()->first, 229);
    const auto micro =
        std::find_if(bitmaps.begin(), bitmaps.end(), [](const auto& b) { return b.code == 0xB5; });
    ASSERT_NE(micro, bitmaps.end());
    EXPECT_GT(micro->glyph.size.x, 0);
    // The micro sign's descender reaches below the baseline; its ink is in the bitmap.
    EXPECT_GT(micro->glyph.size.y, micro->glyph.bearing.y);
    EXPECT_GT(*std::max_element(micro->pixels.begin(), micro->pixels.end()), 200);
    // A 48-pixel font: capitals about 35 pixels high.
    EXPECT_NEAR(glyphs['H'].size.y, 35, 3);

    // A key label draws one quad per byte but the two leading spaces, the micro sign included.
    const zelvar::TextLayout label = zelvar::layoutText("  3.50\xB5m", {0.0f, 0.0f}, 1.0f, glyphs);
    EXPECT_EQ(label.quads.size(), 6u);

    // With every code held there is nothing left to render; with some missing only those are.
    EXPECT_TRUE(zelvar::rasteriseGlyphs(fontPath(), glyphs).empty());
    glyphs.erase(0xB5);
    glyphs.erase('A');
    const auto missing = zelvar::rasteriseGlyphs(fontPath(), glyphs);
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_EQ(missing[0].code, 'A');
    EXPECT_EQ(missing[1].code, 0xB5);
}

TEST(GlyphRaster, AMissingOrBrokenFontRendersNothing) {
    const std::string notAFont = std::string(ZELVAR_RESOURCE_ROOT) + "/CMakeCache.txt";
    for (const std::string& path : {std::string("/nonexistent/arial.ttf"), notAFont}) {
        testing::internal::CaptureStdout();
        EXPECT_TRUE(zelvar::rasteriseGlyphs(path, {}).empty()) << path;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error: FreeType failed to load font\n");
    }
}

} // namespace
