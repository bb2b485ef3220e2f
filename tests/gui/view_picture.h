// Reading the 3D view's pixels in GUI tests, and writing the small grids they open.
#pragma once

// GLEW before the toolkit's GL header, which the view's header brings.
#include <GL/glew.h>

#include "view/gl_window.h"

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

// Draws a frame of the view and reads it back.
Picture drawAndRead(GLWindow& view);

bool closeTo(glm::vec3 a, glm::vec3 b, float tolerance = 0.03f);

} // namespace viewtest
