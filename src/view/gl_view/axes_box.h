// The black axis boxes along the edges of the drawn grid, with their rulers and labels.
#pragma once

// GLEW must come before any other GL header.
#include <GL/glew.h>

#include "view/camera/camera_math.h"
#include "view/gl/gl_objects.h"
#include "view/gl/text_renderer.h"
#include "view/overlay/overlay_layout.h"

#include <vector>

namespace zelvar {

// What the axes span: a grid of columns x rows points of the given sizes, and the heights
// [zMin, zMax].
struct AxesSpan {
    int columns = 0;
    int rows = 0;
    double pixelSizeX = 0.0;
    double pixelSizeY = 0.0;
    float zMin = 0.0f;
    float zMax = 0.0f;
};

class AxesBox {
  public:
    // Makes the arrays and the flat-colour program in the current context.
    void create();
    // Deletes them in the current context, which made them.
    void release();
    // Uploads the cube every box is drawn from.
    void upload();

    // Draws the boxes and the rulers' ticks with the camera's frame.
    void draw(const CameraState& camera, const AxesSpan& span) const;
    // Draws the labels in a view of width x height pixels, clear of the key while it shows;
    // returns where they were drawn.
    static std::vector<PixelBox> drawLabels(TextRenderer& text, const CameraState& camera,
                                            const AxesSpan& span, int width, int height,
                                            bool keyShown);

  private:
    GlVertexArray vertexArray;
    GlBuffer vertices;
    GlBuffer colours;
    GlProgram program;
};

} // namespace zelvar
