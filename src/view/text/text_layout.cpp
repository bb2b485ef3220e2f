/*
 * Turns a byte string into one textured quad per visible glyph, moving a pen from the origin by
 * each glyph's advance. Two small string helpers follow.
 */
#include "view/text/text_layout.h"

#include <charconv>

namespace zelvar {

namespace {

GlyphQuad quadOf(const Glyph& glyph, glm::vec2 pen, float scale) {
    const float x0 = pen.x + static_cast<float>(glyph.bearing.x) * scale;
    // y0 is the bitmap's bottom edge. Example: rows 30, bearing top 24, scale 0.5 give y0 = pen.y
    // - 3 and a top edge at pen.y + 12.
    const float y0 = pen.y - static_cast<float>(glyph.size.y - glyph.bearing.y) * scale;
    const float w = static_cast<float>(glyph.size.x) * scale;
    const float h = static_cast<float>(glyph.size.y) * scale;
    // The bitmap's top row is its first, so t runs downwards.
    return {x0, y0 + h, 0.0f, 0.0f, x0,     y0, 0.0f, 1.0f, x0 + w, y0,     1.0f, 1.0f,
            x0, y0 + h, 0.0f, 0.0f, x0 + w, y0, 1.0f, 1.0f, x0 + w, y0 + h, 1.0f, 0.0f};
}

} // namespace

TextLayout layoutText(std::string_view text, glm::vec2 origin, float scale,
                      const GlyphMap& glyphs) {
    TextLayout layout;
    glm::vec2 pen = origin;
    for (const char c : text) {
        const auto found = glyphs.find(static_cast<unsigned char>(c));
        if (found == glyphs.end()) {
            continue;
        }
        const Glyph& glyph = found->second;
        if (glyph.size.x > 0 && glyph.size.y > 0) {
            // The textures and quads are pushed together, so the same index pairs a quad with its
            // texture.
            layout.textures.push_back(glyph.textureId);
            layout.quads.push_back(quadOf(glyph, pen, scale));
        }
        // The shift drops the 1/64 fractions: an advance of 1700 moves the pen 26 pixels times
        // scale.
        pen.x += static_cast<float>(glyph.advance >> 6) * scale;
    }
    layout.penX = pen.x;
    return layout;
}

std::string fixedTwoDecimals(double value) {
    // Enough for any double in fixed notation.
    std::array<char, 400> digits{};
    // The largest double in fixed notation needs 309 integer digits plus sign, point and two
    // decimals, which fits in 400.
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                       std::chars_format::fixed, 2);
    return {digits.data(), written.ptr};
}

std::string_view baseName(std::string_view path) {
    const size_t cut = path.find_last_of("/\\");
    // The result views the argument's characters, so the argument must outlive it. A path ending
    // in a separator gives an empty view.
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

} // namespace zelvar
