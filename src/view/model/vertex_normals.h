// Normals for smooth lighting of the surface mesh: each vertex takes the normalised sum of the
// normals of all triangles that meet at its grid point, unweighted.
#pragma once

#include <glm/vec3.hpp>

#include <cstdint>

class VertexNormals {
  public:
    // The surface's up direction: the normal of a point whose triangle normals sum to the zero
    // vector or to a non-finite one (a missing height makes its triangles' normals NaN).
    static constexpr glm::vec3 up{0.0f, 0.0f, 1.0f};

    // Input: two per cell, as the surface model lays them. They may lie at the start of the output
    // array (its first third holds them), which is then overwritten.
    const glm::vec3* faceNormals = nullptr;
    float* outNormals = nullptr; // output: 18 floats per cell, the vertex array's slots
    int32_t cols = 0;
    int32_t rows = 0;

    // Stores the grid size and the arrays, which stay the caller's, then runs compute.
    VertexNormals(int32_t columns, int32_t rowCount, const glm::vec3* faceNormalArray,
                  float* outputArray);

    // Writes the normals of every cell's six vertices; a grid without cells, or missing arrays,
    // writes nothing.
    void compute();
};
