// One of the two profile pins: a flat-coloured box standing on the surface in the 3D view. Its
// GL objects belong to the view's context: they are made by its first draw there and released by
// the view (releaseGlObjects) while that context is current.
#pragma once

// GLEW must come before any other GL header.
#include <GL/glew.h>

#include "view/gl/gl_objects.h"

#include <glm/glm.hpp>

class Pin {
  public:
    Pin(glm::vec3 position, glm::vec4 colour, glm::vec3 scale);

    // Draws the box with the view-projection matrix of the view's frame (the grid's placement
    // included, the height scale not). Leaves its attributes enabled for the caller to disable.
    void draw(const glm::mat4& viewProjection);
    // Draws this pin's cube with another flat-colour program and matrix (the pin line).
    void drawCube(GLuint program, const glm::mat4& mvp, glm::vec4 colour) const;

    glm::mat4 getModelMatrix() const;
    glm::vec3 getPosition() const { return position; }
    void setPosition(glm::vec3 where) { position = where; }
    glm::vec3 getScale() const { return scale; }

    void releaseGlObjects();

  private:
    void init();

    zelvar::GlProgram programID;
    zelvar::GlVertexArray vertexArrayID;
    zelvar::GlBuffer vertexBuffer;
    // The same cube again for attribute 1; the program colours everything with colorOvrr.
    zelvar::GlBuffer colourBuffer;
    glm::vec3 position;
    glm::vec3 scale;
    glm::vec4 colour;
};
