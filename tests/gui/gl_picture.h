// Reading back what a GL window draws, and mouse events sent to it as the X handler sends them.
#pragma once

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <vector>

class Fl_Window;

namespace shelltest {

// One frame read back from a GL window, as linear colours, rows bottom-up as GL gives them.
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

bool closeTo(glm::vec3 a, glm::vec3 b, float tolerance = 0.03f);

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

// Sends a mouse event at window coordinates through the toolkit's dispatcher.
int sendMouse(Fl_Window& window, int event, int x, int y, int button, int state, int dy = 0);

} // namespace shelltest
