/*
 * Builds and draws single-line texts. init compiles the text program once, sets the screen
 * projection, rasterises and uploads the glyphs not yet held, and makes the vertex array and
 * buffer. drawText lays a text out as one quad per glyph, uploads all the quads at once and draws
 * each quad with its glyph's texture, either in the screen projection or in worldMVP. The glyph
 * map and the texture owners grow together, one texture per loaded code, and release empties both
 * along with the GL objects.
 */
#include "view/gl/text_renderer.h"

#include "view/gl/shader_program.h"
#include "view/gl/shader_sources.h"
#include "view/text/glyph_raster.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <iostream>
#include <new>

namespace {

// Each vertex reaches location 0 as four floats (x, y, s, t), the layout the buffer holds.
constexpr GLuint vertexAttribute = 0;

} // namespace

void TextRenderer::init(float width, float height, const std::string& baseDir) {
    // The program is compiled only while none is held, so a repeated init, or one after
    // deleteProgram, compiles at most once.
    if (!textProgram) {
        textProgram = zelvar::GlProgram::adopt(zelvar::compileShaderProgram(
            zelvar::textVertexSource, zelvar::textFragmentSource, "TextVS", "TextFS"));
    }
    // The projection is recomputed on every init because the size may change; with 800 x 600, (0,
    // 0) maps to the lower-left corner and (800, 600) to the upper-right corner of clip space.
    orthoProjection = glm::ortho(0.0f, width, 0.0f, height, -1.0f, 1.0f);
    glUseProgram(textProgram.id());
    glUniformMatrix4fv(glGetUniformLocation(textProgram.id(), "projection"), 1, GL_FALSE,
                       glm::value_ptr(orthoProjection));

    loadGlyphs(baseDir);

    if (!textVAO) {
        textVAO = zelvar::GlVertexArray::create();
    }
    if (!textVBO) {
        textVBO = zelvar::GlBuffer::create();
    }
}

void TextRenderer::loadGlyphs(const std::string& baseDir) {
    // The rasteriser is given the held map, so only the codes still missing are rendered.
    if (glyphs.size() == static_cast<size_t>(zelvar::glyphCodeCount)) {
        return; // every code is held
    }
    // Out of memory the texts go without the glyphs that did not load; the next init tries again.
    try {
        uploadGlyphs(rasterise(zelvar::fontPathIn(baseDir), glyphs));
    } catch (const std::bad_alloc&) {
        std::cerr << glyphFailureText << std::endl;
    }
}

void TextRenderer::uploadGlyphs(std::vector<zelvar::GlyphBitmap> bitmaps) {
    // Glyph rows are single bytes of red with no padding, so the default 4-byte row alignment
    // would misread a bitmap whose width is not a multiple of 4, such as a 7-pixel-wide glyph.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (zelvar::GlyphBitmap& bitmap : bitmaps) {
        zelvar::GlTexture texture = zelvar::GlTexture::create();
        glBindTexture(GL_TEXTURE_2D, texture.id());
        // A glyph with no pixels still gets a texture of its size, allocated without data.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RED, bitmap.glyph.size.x, bitmap.glyph.size.y, 0, GL_RED,
                     GL_UNSIGNED_BYTE, bitmap.pixels.empty() ? nullptr : bitmap.pixels.data());
        // Clamping keeps linear filtering at a quad's edge from blending in texels from the
        // opposite side.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // The id is copied into the glyph before the texture moves into glyphTextures, which keeps
        // the texture alive for as long as the map names it.
        bitmap.glyph.textureId = texture.id();
        glyphs.emplace(bitmap.code, bitmap.glyph);
        glyphTextures.push_back(std::move(texture));
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

void TextRenderer::drawText(std::string_view text, float x, float y, float scale, glm::vec3 colour,
                            bool inScene) {
    // A text whose bytes have no loaded glyph yields no quads, and then nothing is drawn.
    const zelvar::TextLayout layout = zelvar::layoutText(text, {x, y}, scale, glyphs);
    if (!textProgram || layout.quads.empty()) {
        return;
    }
    // Culling removes quads seen from behind, which can happen with inScene; it is switched off
    // again before returning, but blending is left on.
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Blending uses the alpha that the fragment program takes from the glyph's red channel, so
    // only the glyph's shape shows, in textCol.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const GLuint program = textProgram.id();
    glUseProgram(program);
    glUniformMatrix4fv(glGetUniformLocation(program, "projection"), 1, GL_FALSE,
                       glm::value_ptr(inScene ? worldMVP : orthoProjection));
    glUniform3fv(glGetUniformLocation(program, "textCol"), 1, glm::value_ptr(colour));
    // The sampler reads unit 0, where each glyph's texture is bound below.
    glUniform1i(glGetUniformLocation(program, "text"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(textVAO.id());
    // All quads of the text in one upload into a fresh store: rewriting one quad after another
    // in the same store would make the driver wait for each glyph's draw.
    glBindBuffer(GL_ARRAY_BUFFER, textVBO.id());
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(layout.quads.size() * sizeof(zelvar::GlyphQuad)),
                 layout.quads.data(), GL_STREAM_DRAW);
    glEnableVertexAttribArray(vertexAttribute);
    // Stride of four floats and offset zero: each vertex is read as one vec4 of (x, y, s, t).
    glVertexAttribPointer(vertexAttribute, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    // Quad i starts at vertex i * quadVertexCount, and each quad needs its own draw because each
    // glyph has its own texture; with 6 vertices per quad, the third quad draws vertices 12 to 17.
    for (size_t i = 0; i < layout.quads.size(); ++i) {
        glBindTexture(GL_TEXTURE_2D, layout.textures[i]);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(i) * zelvar::quadVertexCount,
                     zelvar::quadVertexCount);
    }

    // Unbinding keeps later drawing from changing the text's vertex array or a glyph texture.
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_CULL_FACE);
}

void TextRenderer::deleteProgram() {
    textProgram.reset();
}

void TextRenderer::release() {
    // The glyph map is cleared together with the textures, because its ids would otherwise name
    // deleted textures.
    zelvar::resetAll(textProgram, textVAO, textVBO);
    glyphs.clear();
    glyphTextures.clear();
}
