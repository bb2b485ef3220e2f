// Glyph bitmaps of a TrueType font, rendered with FreeType for the text renderer to upload.
#pragma once

#include "view/text/text_layout.h"

#include <string>
#include <vector>

namespace zelvar {

struct GlyphBitmap {
    unsigned char code = 0;
    Glyph glyph;                 // metrics; no texture yet
    std::vector<uint8_t> pixels; // coverage, size.y rows of size.x bytes, top row first
};

// Renders the codes 0 to glyphCodeCount - 1 that `held` lacks, glyphPixelHeight pixels high.
// Failures are logged: a code that fails is left out; when FreeType or the font fails, nothing is
// rendered.
std::vector<GlyphBitmap> rasteriseGlyphs(const std::string& fontPath, const GlyphMap& held);

// Where the text font lies below the program's folder.
std::string fontPathIn(const std::string& programFolder);

} // namespace zelvar
