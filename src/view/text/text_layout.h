// Layout of single-line texts drawn with one textured quad per byte: the glyph table a font
// gives and the quads of a text. Texts are byte strings in a one-byte code page, not UTF-8: the
// micro sign is the single byte 0xB5. No GL here, so the layout is tested without a display.
#pragma once

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zelvar {

// Codes 0 up to this one (exclusive) get a glyph, rendered this many pixels high.
inline constexpr int glyphCodeCount = 230;
inline constexpr int glyphPixelHeight = 48;

// The micro sign and "m", as the texts of the views write micrometres.
inline constexpr std::string_view micrometreUnit = "\xB5m";

struct Glyph {
    uint32_t textureId = 0; // single-channel texture of the bitmap; 0 until uploaded
    glm::ivec2 size{0};     // bitmap width and rows in pixels
    glm::ivec2 bearing{0};  // bitmap left and top in pixels
    uint32_t advance = 0;   // horizontal advance in 1/64 pixel
};

// Keyed by the byte's code (0-255), so the codes above 127 are found whatever the sign of char.
using GlyphMap = std::map<unsigned char, Glyph>;

// Six vertices (x, y, s, t) of a glyph's quad: two counter-clockwise triangles, 96 bytes.
inline constexpr int quadVertexCount = 6;
using GlyphQuad = std::array<float, quadVertexCount * 4>;

// The glyphs of a text to draw, in its order: the quads lie one after another, as they are
// uploaded together.
struct TextLayout {
    std::vector<uint32_t> textures; // each quad's glyph texture
    std::vector<GlyphQuad> quads;
    float penX = 0.0f; // x after the last advance
};

// Places the text's glyphs from `origin` (the baseline's start) at `scale` units per pixel of the
// glyph. A byte without a glyph draws nothing and does not advance; a glyph without pixels (a
// space) only advances.
TextLayout layoutText(std::string_view text, glm::vec2 origin, float scale, const GlyphMap& glyphs);

// The value in fixed notation with two decimals, whatever the locale.
std::string fixedTwoDecimals(double value);

// What follows the last '/' or '\' of a path; the whole path when it has neither.
std::string_view baseName(std::string_view path);

} // namespace zelvar
