// Reading back what the 3D view and the other GL windows draw in GUI tests, mouse events sent to
// them as the X handler sends them, and the small grids they open.
#pragma once

// gtest first: the X11 headers, which some toolkit headers pull in, define None and Status.
#include <gtest/gtest.h>

// GLEW before the toolkit's GL header, which the view's header brings.
#include <GL/glew.h>

#include "view/gl_view/gl_window.h"

#include <glm/glm.hpp>

#include <filesystem>
#include <functional>
#include <vector>

namespace viewtest {

using HeightOf = std::function<double(int column, int row)>;

// A result of columns x rows heights given by heightOf, as a .res file at path.
std::filesystem::path writeGrid(const std::filesystem::path& path, int columns, int rows,
                                const HeightOf& heightOf);

// What the open action does after its checks: load, mark the model, redraw, and wait.
void openInView(GLWindow& view, const std::filesystem::path& path);

// One frame read back from the view, as linear colours, rows bottom-up as GL gives them.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<glm::vec3> pixels;

    glm::vec3 at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
    // Mean of the 3 x 3 pixels around a point.
    glm::vec3 around(glm::ivec2 p) const;
    // Pixels further than the tolerance from the colour.
    long countUnlike(glm::vec3 colour, float tolerance = 0.03f) const;
    long countDiffering(const Picture& other) const;
};

// Reads the current context's back buffer, decoding sRGB where the buffer is encoded so.
Picture readBack(int width, int height);

// Draws the window once with its context current (its standard output swallowed) and reads what
// it drew.
template <class GlWindow> Picture capture(GlWindow& window) {
    window.make_current();
    testing::internal::CaptureStdout();
    window.draw();
    testing::internal::GetCapturedStdout();
    return readBack(window.pixel_w(), window.pixel_h());
}

// Draws a frame of the view and reads it back.
inline Picture drawAndRead(GLWindow& view) {
    return capture(view);
}

// Sends a mouse event at window coordinates through the toolkit's dispatcher.
int sendMouse(Fl_Window& window, int event, int x, int y, int button, int state, int dy = 0);

bool closeTo(glm::vec3 a, glm::vec3 b, float tolerance = 0.03f);

} // namespace viewtest
