// The mesh as the view drew it before it shared vertices between cells: six vertices per cell,
// each with its own position, colour and normal, drawn by glDrawArrays. Made from the view's own
// buffers (each index's vertex copied into its slot), so the benchmarks can time the indexed
// frame against it and the tests can check that both give the same picture.
#pragma once

#include <GL/glew.h>

#include "view/gl/gl_objects.h"

class GLWindow;

namespace zelvar {

class SixVertexFrame {
  public:
    // Copies the mesh in the view's buffers; the view's context must be current and the view
    // must have drawn its mesh.
    explicit SixVertexFrame(GLWindow& view);

    // Draws the copy as the view's last frame drew its mesh (same program, uniforms and state),
    // over a cleared frame, without the key, the axes or the pins.
    void draw();

  private:
    GLWindow& view;
    GlVertexArray vertexArray;
    GlBuffer positions;
    GlBuffer colours;
    GlBuffer normals;
    bool withNormals = false;
    GLsizei vertexCount = 0;
};

} // namespace zelvar
