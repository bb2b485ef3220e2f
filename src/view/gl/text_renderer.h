// Single-line texts in an OpenGL view: one texture per glyph of the font, one textured quad per
// byte of a text, placed in window units or in the 3D scene. Each GL window owns one renderer
// and uses it only with its own context current.
#pragma once

#include "view/gl/gl_objects.h"
#include "view/text/glyph_raster.h"
#include "view/text/text_layout.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <string_view>
#include <vector>

class TextRenderer {
  public:
    // Builds what is missing: the program, the glyphs of the codes not held yet, the quad's
    // vertex array and buffer; what is held is kept, so a second call makes nothing twice. The
    // screen projection spans width x height units from the lower-left corner. Without FreeType
    // or the font there are no glyphs and texts draw nothing.
    void init(float width, float height, const std::string& baseDir);

    // Draws the text from (x, y) at `scale` units per glyph pixel: in the screen projection, or
    // with `inScene` in worldMVP's, where quads facing away from the camera are culled.
    void drawText(std::string_view text, float x, float y, float scale, glm::vec3 colour,
                  bool inScene);

    // Deletes the program only; the next init builds it again.
    void deleteProgram();
    // Deletes every GL object of the renderer and forgets the glyphs, with the owner's context
    // current; the next init starts afresh.
    void release();

    zelvar::GlProgram textProgram;
    zelvar::GlVertexArray textVAO;
    zelvar::GlBuffer textVBO; // the quads of the text drawn last: 6 vertices of (x, y, s, t)
    zelvar::GlyphMap glyphs;  // the codes that loaded
    glm::mat4 worldMVP{1.0f}; // written by the owner before it draws texts in the scene
    glm::mat4 orthoProjection{1.0f};
    // Renders the glyphs that init uploads: the font's, unless the owner gives another source.
    using GlyphRasteriser = std::vector<zelvar::GlyphBitmap> (*)(const std::string& fontPath,
                                                                 const zelvar::GlyphMap& held);
    GlyphRasteriser rasterise = zelvar::rasteriseGlyphs;

    // Written to standard error when the glyphs cannot be loaded for want of memory.
    static constexpr const char* glyphFailureText =
        "The font's glyphs cannot be loaded: out of memory.";

  private:
    void loadGlyphs(const std::string& baseDir);
    void uploadGlyphs(std::vector<zelvar::GlyphBitmap> bitmaps);

    std::vector<zelvar::GlTexture> glyphTextures; // owners of the glyphs' textures
};
