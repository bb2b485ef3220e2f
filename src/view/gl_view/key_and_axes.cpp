// The colour key beside the mesh with its six value labels and the file name, and the black
// axis boxes along the grid's edges with their labels.
#include "view/gl_view/gl_window.h"

#include "platform/log_line.h"
#include "view/gl/shader_program.h"
#include "view/gl/shader_sources.h"
#include "view/gl_view/gl_draw.h"
#include "view/overlay/overlay_layout.h"

#include <glm/gtc/matrix_transform.hpp>

#include <optional>
#include <string>
#include <vector>

namespace {

// Attribute locations of the key program and of the flat-colour program.
constexpr GLuint keyPositionAttribute = 3;
constexpr GLuint keyColourAttribute = 4;
constexpr GLuint axisPositionAttribute = 0;
constexpr GLuint axisColourAttribute = 1;

constexpr glm::vec3 black{0.0f};

void uploadFloats(const zelvar::GlBuffer& buffer, const float* floats, int count, GLenum usage) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(float)), floats, usage);
}

} // namespace

void GLWindow::generateKeyBuffers() {
    keyVAO = zelvar::GlVertexArray::create();
    keyVertexVBO = zelvar::GlBuffer::create();
    keyColourVBO = zelvar::GlBuffer::create();
}

void GLWindow::buildKey() {
    logLine("BOUNDARIES: ", zelvar::keyStopCount);
    std::array<float, zelvar::keyFloatCount> vertices{};
    std::array<float, zelvar::keyFloatCount> colours{};
    SurfaceModel::buildKeyGeometry(zelvar::keyStops, vertices.data(), colours.data(),
                                   zelvar::colourKey.height, zelvar::colourKey.width,
                                   zelvar::colourKey.position);
    glBindVertexArray(keyVAO.id());
    uploadFloats(keyVertexVBO, vertices.data(), zelvar::keyFloatCount, GL_DYNAMIC_DRAW);
    uploadFloats(keyColourVBO, colours.data(), zelvar::keyFloatCount, GL_DYNAMIC_DRAW);
    glBindVertexArray(0);
}

void GLWindow::drawKey() {
    // Clip coordinates: the key stays at the right of the view whatever the camera does.
    glUseProgram(keyProgram.id());
    glBindVertexArray(keyVAO.id());
    zelvar::pointAttribute(keyPositionAttribute, keyVertexVBO.id());
    zelvar::pointAttribute(keyColourAttribute, keyColourVBO.id());
    glDrawArrays(GL_TRIANGLES, 0, zelvar::keyFloatCount / 3);
    glDisableVertexAttribArray(keyPositionAttribute);
    glDisableVertexAttribArray(keyColourAttribute);
    glBindVertexArray(0);
}

void GLWindow::drawKeyLabels() {
    // The values follow the current range at every redraw, so a rebuilt model relabels the key
    // without rebuilding it.
    const zelvar::HeightRange range = zelvar::keyLabelRange(surfaceModel, zMin, zMax);
    for (const zelvar::PlacedText& label : zelvar::keyLabels(range.min, range.max)) {
        textRenderer.drawText(label.text, label.origin.x, label.origin.y, label.scale, black,
                              false);
    }
    zelvar::PlacedText name = zelvar::fileNameLabel(filePath);
    if (meshStep() > 1) {
        // The surface is drawn from every k-th row and column.
        name.text += "   1:" + std::to_string(meshStep());
    }
    textRenderer.drawText(name.text, name.origin.x, name.origin.y, name.scale, black, false);
}

void GLWindow::initAxisShader() {
    axisVAO = zelvar::GlVertexArray::create();
    axisVertexVBO = zelvar::GlBuffer::create();
    axisColourVBO = zelvar::GlBuffer::create();
    axisProgram = zelvar::GlProgram::adopt(zelvar::compileShaderProgram(
        zelvar::pinVertexSource, zelvar::pinFragmentSource, "PIN/GRIDVS", "PIN/GRIDFS"));
}

void GLWindow::uploadAxisCube() {
    const std::array<float, zelvar::axisCubeFloatCount> cube = zelvar::axisCube();
    logLine("SIZEOF XYZ AXIS array : ", sizeof(cube));
    glBindVertexArray(axisVAO.id());
    // The program colours everything alike, so the colour buffer's contents are never seen.
    uploadFloats(axisVertexVBO, cube.data(), zelvar::axisCubeFloatCount, GL_STATIC_DRAW);
    uploadFloats(axisColourVBO, cube.data(), zelvar::axisCubeFloatCount, GL_STATIC_DRAW);
    glBindVertexArray(0);
}

// The axes span the grid in the buffers, which the frame's centring is made for.
void GLWindow::drawAxes() {
    // Filled even while the mesh is drawn as points.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    drawAxisLabels();

    const GLuint program = axisProgram.id();
    glUseProgram(program);
    glUniform4f(glGetUniformLocation(program, "colorOvrr"), 0.0f, 0.0f, 0.0f, 1.0f);
    glBindVertexArray(axisVAO.id());
    zelvar::pointAttribute(axisPositionAttribute, axisVertexVBO.id());
    zelvar::pointAttribute(axisColourAttribute, axisColourVBO.id());
    std::vector<zelvar::AxisBox> boxes = zelvar::axisTicks(
        surfaceMesh.columns(), surfaceMesh.rows(), res.pixelSizeX, res.pixelSizeY, zMin, zMax);
    for (const zelvar::AxisBox& box :
         zelvar::axisBoxes(surfaceMesh.columns(), surfaceMesh.rows(), zMin, zMax)) {
        boxes.push_back(box);
    }
    for (const zelvar::AxisBox& box : boxes) {
        const glm::mat4 model =
            glm::scale(glm::translate(glm::mat4{1.0f}, box.centre), box.halfExtents);
        const glm::mat4 placement = box.heightScaled ? camera.scaleMatrix : glm::mat4{1.0f};
        zelvar::setMatrix(program, "MVP", camera.axisMVP * placement * model);
        zelvar::setMatrix(program, "M", model);
        glDrawArrays(GL_TRIANGLES, 0, zelvar::axisCubeFloatCount / 3);
    }
    glBindVertexArray(0);
}

void GLWindow::drawAxisLabels() {
    // Each label stands upright in window pixels where its point of the scene appears, moved
    // inside the view and clear of the key and of the other labels, so no grid size, pixel size
    // or camera puts it off the view or makes it too small to read.
    const std::array<zelvar::AxisLabel, 7> labels = zelvar::axisLabels(
        surfaceMesh.columns(), surfaceMesh.rows(), res.pixelSizeX, res.pixelSizeY, zMin, zMax);
    std::vector<zelvar::LabelAnchor> anchors;
    for (const zelvar::AxisLabel& label : labels) {
        const glm::mat4 placement = label.heightScaled ? camera.scaleMatrix : glm::mat4{1.0f};
        anchors.push_back(
            {camera.axisMVP * placement * glm::vec4{label.at, 1.0f},
             zelvar::textBounds(zelvar::layoutText(label.text, {0.0f, 0.0f}, zelvar::axisLabelScale,
                                                   textRenderer.glyphs))});
    }
    const int width = pixel_w();
    const int height = pixel_h();
    const std::vector<std::optional<glm::vec2>> origins =
        zelvar::placeLabels(anchors, zelvar::labelArea(width, height, showKey), width, height);
    placedAxisLabels.clear();
    textRenderer.worldMVP =
        glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    const GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST);
    glDisable(GL_DEPTH_TEST);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (!origins[i]) {
            continue;
        }
        const glm::vec2 origin = *origins[i];
        textRenderer.drawText(labels[i].text, origin.x, origin.y, zelvar::axisLabelScale, black,
                              true);
        placedAxisLabels.push_back(
            {origin + anchors[i].bounds.min, origin + anchors[i].bounds.max});
    }
    if (depthTest == GL_TRUE) {
        glEnable(GL_DEPTH_TEST);
    }
}
