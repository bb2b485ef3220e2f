/*
 * Draws the colour key and its texts. createProgram and createBuffers make the key's GL objects,
 * and build fills the buffers from SurfaceModel's key geometry. draw renders the key's triangles
 * with the key program, and drawLabels writes the range labels and the file name with a shared
 * TextRenderer in the screen projection.
 */
#include "view/gl_view/colour_key.h"

#include "platform/log_line.h"
#include "view/gl/shader_program.h"
#include "view/gl/shader_sources.h"
#include "view/gl_view/gl_draw.h"
#include "view/model/surface_model.h"

#include <array>
#include <string>

namespace zelvar {

namespace {

// Attribute locations of the key program.
constexpr GLuint positionAttribute = 3;
// These locations differ from those of the flat-colour program, since each program has its own.
constexpr GLuint colourAttribute = 4;

} // namespace

void ColourKey::createProgram() {
    program = GlProgram::adopt(
        compileShaderProgram(keyVertexSource, keyFragmentSource, "KeyVS", "KeyFS"));
}

void ColourKey::createBuffers() {
    vertexArray = GlVertexArray::create();
    vertices = GlBuffer::create();
    colours = GlBuffer::create();
}

void ColourKey::release() {
    resetAll(program, vertexArray, vertices, colours);
}

void ColourKey::build() {
    logLine("BOUNDARIES: ", keyStopCount);
    // The arrays start zero-filled; buildKeyGeometry writes the positions and colours for keyStops
    // into them before both are uploaded.
    std::array<float, keyFloatCount> positions{};
    std::array<float, keyFloatCount> stopColours{};
    SurfaceModel::buildKeyGeometry(keyStops, positions.data(), stopColours.data(), colourKey.height,
                                   colourKey.width, colourKey.position);
    glBindVertexArray(vertexArray.id());
    // Dynamic usage, since build runs again each time the owner marks the key dirty.
    uploadFloats(vertices, positions.data(), keyFloatCount, GL_DYNAMIC_DRAW);
    uploadFloats(colours, stopColours.data(), keyFloatCount, GL_DYNAMIC_DRAW);
    glBindVertexArray(0);
}

void ColourKey::draw() const {
    glUseProgram(program.id());
    glBindVertexArray(vertexArray.id());
    pointAttribute(positionAttribute, vertices.id());
    pointAttribute(colourAttribute, colours.id());
    // Every three floats make one vertex, so the draw covers every vertex written.
    glDrawArrays(GL_TRIANGLES, 0, keyFloatCount / 3);
    // The attributes are disabled again while this array is still bound.
    glDisableVertexAttribArray(positionAttribute);
    glDisableVertexAttribArray(colourAttribute);
    glBindVertexArray(0);
}

void ColourKey::drawLabels(TextRenderer& text, HeightRange range, std::string_view filePath,
                           int64_t step) {
    // The positions and scale come from keyLabels; false draws the labels in the screen
    // projection, not in the scene.
    for (const PlacedText& label : keyLabels(range.min, range.max)) {
        text.drawText(label.text, label.origin.x, label.origin.y, label.scale, textColour, false);
    }
    PlacedText name = fileNameLabel(filePath);
    // A step of 1 adds nothing; step 4 makes the name end in "   1:4".
    if (step > 1) {
        // The surface is drawn from every k-th row and column.
        name.text += "   1:" + std::to_string(step);
    }
    text.drawText(name.text, name.origin.x, name.origin.y, name.scale, textColour, false);
}

} // namespace zelvar
