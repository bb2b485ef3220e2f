// GL calls that the view's drawing routines share.
#pragma once

#include <GL/glew.h>

#include "view/gl/gl_objects.h"

#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace zelvar {

// The colour of the texts drawn over the view: the key's and the axes' labels, the notes.
inline constexpr glm::vec3 textColour{0.0f};

// Enables the attribute and points it at the buffer's tightly packed vertices of 3 floats.
inline void pointAttribute(GLuint location, GLuint buffer) {
    glEnableVertexAttribArray(location);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glVertexAttribPointer(location, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
}

// Gives the buffer a store of `count` floats copied from `floats`.
inline void uploadFloats(const GlBuffer& buffer, const float* floats, int count, GLenum usage) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(float)), floats, usage);
}

inline void setMatrix(GLuint program, const char* name, const glm::mat4& matrix) {
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, glm::value_ptr(matrix));
}

inline void setVector(GLuint program, const char* name, glm::vec3 value) {
    glUniform3fv(glGetUniformLocation(program, name), 1, glm::value_ptr(value));
}

} // namespace zelvar
