/*
 * Renders every byte code the glyph map lacks with FreeType and hands back each one's metrics and
 * tightly packed coverage rows for upload. The library and face are held in unique_ptrs with
 * FreeType's release calls, so every return releases what was made. The face is declared last, so
 * it is released before the library.
 */
#include "view/text/glyph_raster.h"

#include "platform/log_line.h"
#include "platform/program_folder.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <memory>

namespace zelvar {

namespace {

struct LibraryCloser {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Library = std::unique_ptr<FT_LibraryRec_, LibraryCloser>;
using Face = std::unique_ptr<FT_FaceRec_, FaceCloser>;

// The rendered bitmap as tight rows, top row first, whatever its pitch.
std::vector<uint8_t> copyRows(const FT_Bitmap& bitmap) {
    // Only width bytes are kept per row, which drops any padding up to the pitch.
    std::vector<uint8_t> pixels;
    pixels.reserve(static_cast<size_t>(bitmap.width) * bitmap.rows);
    const auto pitch = static_cast<std::ptrdiff_t>(bitmap.pitch);
    // A negative pitch stores the rows bottom-up from the buffer's start.
    const uint8_t* top =
        pitch >= 0 ? bitmap.buffer
                   : bitmap.buffer - pitch * (static_cast<std::ptrdiff_t>(bitmap.rows) - 1);
    // Example with a negative pitch: for rows 3 and pitch -8, top is buffer + 16, and the rows are
    // read from offsets 16, 8 and 0.
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const uint8_t* start = top + pitch * static_cast<std::ptrdiff_t>(row);
        pixels.insert(pixels.end(), start, start + bitmap.width);
    }
    return pixels;
}

} // namespace

std::vector<GlyphBitmap> rasteriseGlyphs(const std::string& fontPath, const GlyphMap& held) {
    std::vector<GlyphBitmap> bitmaps;
    FT_Library madeLibrary = nullptr;
    if (FT_Init_FreeType(&madeLibrary) != 0) {
        logLine("FreeType initiation Failed");
        return bitmaps;
    }
    // Ownership is taken only after success, so a failed init leaves nothing to release.
    const Library library(madeLibrary);
    FT_Face madeFace = nullptr;
    if (FT_New_Face(library.get(), fontPath.c_str(), 0, &madeFace) != 0) {
        logLine("Error: FreeType failed to load font");
        return bitmaps;
    }
    const Face face(madeFace);
    // A width of 0 tells FreeType to match the height.
    FT_Set_Pixel_Sizes(face.get(), 0, glyphPixelHeight);
    for (int code = 0; code < glyphCodeCount; ++code) {
        const auto byte = static_cast<unsigned char>(code);
        // Codes already in the map are skipped, so a later call with a grown map renders only the
        // new ones.
        if (held.contains(byte)) {
            continue;
        }
        if (FT_Load_Char(face.get(), static_cast<FT_ULong>(code), FT_LOAD_RENDER) != 0) {
            logLine("FreeType unable to load Glyph");
            continue;
        }
        const FT_GlyphSlot slot = face->glyph;
        GlyphBitmap bitmap;
        bitmap.code = byte;
        bitmap.glyph.size = {static_cast<int>(slot->bitmap.width),
                             static_cast<int>(slot->bitmap.rows)};
        bitmap.glyph.bearing = {slot->bitmap_left, slot->bitmap_top};
        // advance.x is in 1/64 pixel, the unit Glyph.advance keeps.
        bitmap.glyph.advance = static_cast<uint32_t>(slot->advance.x);
        bitmap.pixels = copyRows(slot->bitmap);
        bitmaps.push_back(std::move(bitmap));
    }
    return bitmaps;
}

std::string fontPathIn(const std::string& programFolder) {
    return resourcePath(programFolder, "\\resources\\Fonts\\arial.ttf");
}

} // namespace zelvar
