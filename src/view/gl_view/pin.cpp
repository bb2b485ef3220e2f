/*
 * Builds and draws one profile pin as a flat-coloured box. Its first draw in a context runs init,
 * which compiles the flat-colour program and fills a vertex array with two buffers that both hold
 * the unit cube; releaseGlObjects drops all four objects so the next draw makes them again. draw
 * and drawCube both set MVP, an identity M and the colorOvrr colour, then draw the cube as
 * triangles; draw uses the pin's own program and the model matrix built from its position and
 * half-extents, while drawCube takes the caller's program and matrix.
 */
#include "view/gl_view/pin.h"

#include "platform/log_line.h"
#include "view/gl/shader_program.h"
#include "view/gl/shader_sources.h"
#include "view/gl_view/unit_cube.h"
#include "view/profile/pin_geometry.h"

#include <glm/gtc/type_ptr.hpp>

namespace {

constexpr GLuint positionAttribute = 0;
constexpr GLuint colourAttribute = 1;

void uploadCube(const zelvar::GlBuffer& buffer) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer.id());
    glBufferData(GL_ARRAY_BUFFER, sizeof(zelvar::unitCube), zelvar::unitCube.data(),
                 GL_STATIC_DRAW);
}

// Reads tightly packed three-float vectors from the buffer. The location stays enabled after the
// draw, and the caller disables it.
void pointAttribute(GLuint location, const zelvar::GlBuffer& buffer) {
    glEnableVertexAttribArray(location);
    glBindBuffer(GL_ARRAY_BUFFER, buffer.id());
    glVertexAttribPointer(location, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
}

} // namespace

Pin::Pin(glm::vec3 where, glm::vec4 rgba, glm::vec3 halfExtents)
    : position(where), scale(halfExtents), colour(rgba) {}

void Pin::init() {
    vertexArrayID = zelvar::GlVertexArray::create();
    glBindVertexArray(vertexArrayID.id());
    logLine("PIN INIT::::<<< ");
    programID = zelvar::GlProgram::adopt(zelvar::compileShaderProgram(
        zelvar::pinVertexSource, zelvar::pinFragmentSource, "PINVS", "PINFS"));
    vertexBuffer = zelvar::GlBuffer::create();
    uploadCube(vertexBuffer);
    colourBuffer = zelvar::GlBuffer::create();
    uploadCube(colourBuffer);
}

void Pin::releaseGlObjects() {
    programID.reset();
    vertexArrayID.reset();
    vertexBuffer.reset();
    colourBuffer.reset();
}

glm::mat4 Pin::getModelMatrix() const {
    return zelvar::pinModelMatrix(position, scale);
}

void Pin::draw(const glm::mat4& viewProjection) {
    // The vertex array is empty until init runs or after releaseGlObjects, so all four objects are
    // made in whatever context is current at that draw.
    if (!vertexArrayID) {
        init();
    }
    drawCube(programID.id(), viewProjection * getModelMatrix(), colour);
}

void Pin::drawCube(GLuint program, const glm::mat4& mvp, glm::vec4 rgba) const {
    glUseProgram(program);
    const glm::mat4 identity{1.0f};
    glUniformMatrix4fv(glGetUniformLocation(program, "MVP"), 1, GL_FALSE, glm::value_ptr(mvp));
    // M is the identity because the placement is already part of mvp.
    glUniformMatrix4fv(glGetUniformLocation(program, "M"), 1, GL_FALSE, glm::value_ptr(identity));
    glUniform4fv(glGetUniformLocation(program, "colorOvrr"), 1, glm::value_ptr(rgba));
    glBindVertexArray(vertexArrayID.id());
    pointAttribute(positionAttribute, vertexBuffer);
    pointAttribute(colourAttribute, colourBuffer);
    glDrawArrays(GL_TRIANGLES, 0, zelvar::unitCubeVertices);
}
