// The cube with corners at +-1 as 12 triangles, 36 vertices of x, y, z. The pins, the line
// between them and the axes are this cube scaled and placed by a matrix.
#pragma once

#include <array>

namespace zelvar {

inline constexpr int unitCubeVertices = 36;

// clang-format off
inline constexpr std::array<float, unitCubeVertices * 3> unitCube = {
    -1, -1, -1,  -1, -1,  1,  -1,  1,  1,   -1, -1, -1,  -1,  1,  1,  -1,  1, -1, // x = -1
     1, -1, -1,   1,  1,  1,   1, -1,  1,    1, -1, -1,   1,  1, -1,   1,  1,  1, // x = 1
    -1, -1, -1,   1, -1,  1,  -1, -1,  1,   -1, -1, -1,   1, -1, -1,   1, -1,  1, // y = -1
    -1,  1, -1,  -1,  1,  1,   1,  1,  1,   -1,  1, -1,   1,  1,  1,   1,  1, -1, // y = 1
    -1, -1, -1,  -1,  1, -1,   1,  1, -1,   -1, -1, -1,   1,  1, -1,   1, -1, -1, // z = -1
    -1, -1,  1,   1, -1,  1,   1,  1,  1,   -1, -1,  1,   1,  1,  1,  -1,  1,  1, // z = 1
};
// clang-format on

} // namespace zelvar
