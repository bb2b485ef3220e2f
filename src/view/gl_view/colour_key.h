// The colour key at the right of the view with its six value labels, and the open file's name in
// the upper left corner.
#pragma once

// GLEW must come before any other GL header.
#include <GL/glew.h>

#include "view/gl/gl_objects.h"
#include "view/gl/text_renderer.h"
#include "view/overlay/overlay_layout.h"

#include <cstdint>
#include <string_view>

namespace zelvar {

class ColourKey {
  public:
    // Makes the key's program, then its arrays, in the current context.
    void createProgram();
    void createBuffers();
    // Deletes them in the current context, which made them.
    void release();

    // Uploads the key's quads and their colours.
    void build();
    // Draws the key in clip coordinates: it stays at the right of the view whatever the camera
    // does.
    void draw() const;
    // Draws the labels of the heights `range` beside the key and the name of `filePath`, with
    // the step of a mesh drawn from every step-th row and column.
    static void drawLabels(TextRenderer& text, HeightRange range, std::string_view filePath,
                           int64_t step);

  private:
    GlProgram program;
    GlVertexArray vertexArray;
    GlBuffer vertices;
    GlBuffer colours;
};

} // namespace zelvar
