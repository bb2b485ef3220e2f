/*
 * Draws the black axis boxes, the ruler ticks and the axis labels of the 3D view. create makes a
 * vertex array, two buffers and the flat-colour program, and upload fills the buffers with one
 * cube. draw reuses that cube for every box and tick through a model matrix built from the box's
 * centre and half extents. drawLabels projects each label's scene point through the camera, lets
 * placeLabels fit the labels into the free window area, and draws them as text in window pixels
 * with depth testing off.
 */
#include "view/gl_view/axes_box.h"

#include "platform/log_line.h"
#include "view/gl/shader_program.h"
#include "view/gl/shader_sources.h"
#include "view/gl_view/gl_draw.h"

#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cstddef>
#include <optional>

namespace zelvar {

namespace {

// Attribute locations of the flat-colour program.
constexpr GLuint positionAttribute = 0;
// The colour attribute is fed as well, although the program's uniform colour decides the shade.
constexpr GLuint colourAttribute = 1;

} // namespace

void AxesBox::create() {
    vertexArray = GlVertexArray::create();
    vertices = GlBuffer::create();
    colours = GlBuffer::create();
    program = GlProgram::adopt(
        compileShaderProgram(pinVertexSource, pinFragmentSource, "PIN/GRIDVS", "PIN/GRIDFS"));
}

void AxesBox::release() {
    resetAll(vertexArray, vertices, colours, program);
}

void AxesBox::upload() {
    const std::array<float, axisCubeFloatCount> cube = axisCube();
    logLine("SIZEOF XYZ AXIS array : ", sizeof(cube));
    glBindVertexArray(vertexArray.id());
    // The program colours everything alike, so the colour buffer's contents are never seen.
    uploadFloats(vertices, cube.data(), axisCubeFloatCount, GL_STATIC_DRAW);
    uploadFloats(colours, cube.data(), axisCubeFloatCount, GL_STATIC_DRAW);
    glBindVertexArray(0);
}

void AxesBox::draw(const CameraState& camera, const AxesSpan& span) const {
    const GLuint id = program.id();
    glUseProgram(id);
    // colorOvrr is set to opaque black, the colour every box and tick is drawn in.
    glUniform4f(glGetUniformLocation(id, "colorOvrr"), 0.0f, 0.0f, 0.0f, 1.0f);
    glBindVertexArray(vertexArray.id());
    // Both attributes are pointed at their buffers on every draw, each as vertices of three
    // floats.
    pointAttribute(positionAttribute, vertices.id());
    pointAttribute(colourAttribute, colours.id());
    // The ticks come first and the edge boxes are appended after them; all of them are drawn the
    // same way, so the order sets only the drawing order.
    std::vector<AxisBox> boxes =
        axisTicks(span.columns, span.rows, span.pixelSizeX, span.pixelSizeY, span.zMin, span.zMax);
    for (const AxisBox& box : axisBoxes(span.columns, span.rows, span.zMin, span.zMax)) {
        boxes.push_back(box);
    }
    for (const AxisBox& box : boxes) {
        // The model matrix translates, then scales, so a cube point p lands at centre +
        // halfExtents * p.
        const glm::mat4 model =
            glm::scale(glm::translate(glm::mat4{1.0f}, box.centre), box.halfExtents);
        // Boxes marked heightScaled also take the camera's height scale, so they follow the
        // surface's scaled z; the others stay in unscaled units.
        const glm::mat4 placement = box.heightScaled ? camera.scaleMatrix : glm::mat4{1.0f};
        setMatrix(id, "MVP", camera.axisMVP * placement * model);
        setMatrix(id, "M", model);
        // The cube holds positions of three floats each, so it has axisCubeFloatCount / 3
        // vertices.
        glDrawArrays(GL_TRIANGLES, 0, axisCubeFloatCount / 3);
    }
    glBindVertexArray(0);
}

std::vector<PixelBox> AxesBox::drawLabels(TextRenderer& text, const CameraState& camera,
                                          const AxesSpan& span, int width, int height,
                                          bool keyShown) {
    // Each label stands upright in window pixels where its point of the scene appears, moved
    // inside the view and clear of the key and of the other labels, so no grid size, pixel size
    // or camera puts it off the view or makes it too small to read.
    const std::array<AxisLabel, 7> labels =
        axisLabels(span.columns, span.rows, span.pixelSizeX, span.pixelSizeY, span.zMin, span.zMax);
    // There is one anchor per label, in the same order, so origins[i] below belongs to labels[i].
    std::vector<LabelAnchor> anchors;
    for (const AxisLabel& label : labels) {
        const glm::mat4 placement = label.heightScaled ? camera.scaleMatrix : glm::mat4{1.0f};
        // Each anchor pairs the label's point in clip coordinates with its text bounds laid out at
        // (0, 0), so the placer can move the box to any origin it picks.
        anchors.push_back(
            {camera.axisMVP * placement * glm::vec4{label.at, 1.0f},
             textBounds(layoutText(label.text, {0.0f, 0.0f}, axisLabelScale, text.glyphs))});
    }
    const std::vector<std::optional<glm::vec2>> origins =
        placeLabels(anchors, labelArea(width, height, keyShown), width, height);
    std::vector<PixelBox> placed;
    // worldMVP becomes a pixel projection of the view's size, so the scene-mode drawText calls
    // below place text in window pixels.
    text.worldMVP =
        glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    // Depth testing is switched off so the labels draw over the surface and the boxes, and it is
    // switched back on only if it was on before.
    const GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST);
    glDisable(GL_DEPTH_TEST);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (!origins[i]) {
            continue;
        }
        const glm::vec2 origin = *origins[i];
        text.drawText(labels[i].text, origin.x, origin.y, axisLabelScale, textColour, true);
        // A label's box is its bounds moved to its origin: bounds (0, 0)-(40, 12) at origin (100,
        // 50) give (100, 50)-(140, 62).
        placed.push_back({origin + anchors[i].bounds.min, origin + anchors[i].bounds.max});
    }
    if (depthTest == GL_TRUE) {
        glEnable(GL_DEPTH_TEST);
    }
    return placed;
}

} // namespace zelvar
