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

    // Input: the positions of a cols x rows grid of points, three floats each, row-major.
    const float* positions = nullptr;
    float* outNormals = nullptr; // output: three floats per point, in the same order
    int32_t cols = 0;
    int32_t rows = 0;

    // Stores the grid size and the arrays, which stay the caller's, then runs compute.
    VertexNormals(int32_t columns, int32_t rowCount, const float* positionArray,
                  float* outputArray);

    // Threads the normals are computed on by default, as the vertices are.
    static constexpr int normalWorkers = 7;

    // Writes the normal of every point, with `workers` threads over bands of rows; a grid
    // without cells, or missing arrays, writes nothing.
    void compute(int workers = normalWorkers);

  private:
    // The normals of grid rows [first, end).
    void normalRows(int64_t first, int64_t end) const;
};
