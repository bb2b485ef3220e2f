#include "view/model/vertex_normals.h"

#include "view/model/surface_band.h"

#include <glm/exponential.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Cell k of a row holds triangle A (k, r), (k + 1, r + 1), (k, r + 1) at normal 2k and triangle B
// (k, r), (k + 1, r), (k + 1, r + 1) at normal 2k + 1.
constexpr int64_t triangleA = 0;
constexpr int64_t triangleB = 1;

glm::vec3 normalised(glm::vec3 sum) {
    float lengthSquared = glm::dot(sum, sum);
    // Triangle normals that nearly cancel (the faces of a steep cliff) leave a sum whose squared
    // length is lost below the normal floats: measure the sum against its largest part first.
    constexpr float tooShort = 1e-30f;
    if (lengthSquared < tooShort) {
        const float largest = std::max({std::abs(sum.x), std::abs(sum.y), std::abs(sum.z)});
        if (largest > 0.0f) {
            sum /= largest;
            lengthSquared = glm::dot(sum, sum);
        }
    }
    // Zero, NaN and infinity all fail this test; any other length gives a finite unit vector.
    if (!(lengthSquared > 0.0f && std::isfinite(lengthSquared))) {
        return VertexNormals::up;
    }
    return sum * glm::inversesqrt(lengthSquared);
}

// The normals of grid row r. Point (c, r) is a lower corner of cells c - 1 and c of the cell row
// r above it (absent for the top row) and an upper corner of those of the cell row r - 1 below it
// (absent for row 0). The sum is carried along the row in registers: what cell c gives point
// c + 1 is added when that point is reached.
void pointRow(const glm::vec3* faceNormals, int64_t r, int64_t rows, int64_t cellsPerRow,
              glm::vec3* points) {
    const int64_t normalsPerRow = cellsPerRow * zelvar::normalsPerCell;
    const glm::vec3* above = r + 1 < rows ? faceNormals + r * normalsPerRow : nullptr;
    const glm::vec3* below = r > 0 ? faceNormals + (r - 1) * normalsPerRow : nullptr;
    glm::vec3 fromLeft(0.0f);
    for (int64_t c = 0; c < cellsPerRow; ++c) {
        glm::vec3 sum = fromLeft;
        fromLeft = glm::vec3(0.0f);
        if (above) {
            const glm::vec3 a = above[c * zelvar::normalsPerCell + triangleA];
            const glm::vec3 b = above[c * zelvar::normalsPerCell + triangleB];
            sum += a + b;
            fromLeft += b;
        }
        if (below) {
            const glm::vec3 a = below[c * zelvar::normalsPerCell + triangleA];
            const glm::vec3 b = below[c * zelvar::normalsPerCell + triangleB];
            sum += a;
            fromLeft += a + b;
        }
        points[c] = normalised(sum);
    }
    points[cellsPerRow] = normalised(fromLeft);
}

void put(float*& out, glm::vec3 n) {
    out[0] = n.x;
    out[1] = n.y;
    out[2] = n.z;
    out += 3;
}

// The cells of one row, between grid rows `lower` (r) and `upper` (r + 1), in vertex-slot order.
void writeCellRow(const glm::vec3* lower, const glm::vec3* upper, int64_t cellsPerRow, float* out) {
    for (int64_t c = 0; c < cellsPerRow; ++c) {
        put(out, lower[c]);
        put(out, upper[c + 1]);
        put(out, upper[c]);
        put(out, lower[c]);
        put(out, lower[c + 1]);
        put(out, upper[c + 1]);
    }
}

} // namespace

VertexNormals::VertexNormals(int32_t columns, int32_t rowCount, const glm::vec3* faceNormalArray,
                             float* outputArray)
    : faceNormals(faceNormalArray), outNormals(outputArray), cols(columns), rows(rowCount) {
    compute();
}

void VertexNormals::compute() {
    const int64_t width = cols;
    const int64_t height = rows;
    if (width < 2 || height < 2 || !faceNormals || !outNormals) {
        return;
    }
    // One pass up the grid keeping two rows of point normals: each point's sum is built and
    // normalised once, and the face normals are read while still in the cache. Going from the
    // last cell row to the first, a cell row is written only after the point rows it needs are
    // made, over floats past every face normal still to be read, so the face normals may lie at
    // the start of the output array itself.
    const int64_t cellsPerRow = width - 1;
    std::vector<glm::vec3> lower(static_cast<std::size_t>(width));
    std::vector<glm::vec3> upper(static_cast<std::size_t>(width));
    pointRow(faceNormals, height - 1, height, cellsPerRow, upper.data());
    for (int64_t r = height - 2; r >= 0; --r) {
        pointRow(faceNormals, r, height, cellsPerRow, lower.data());
        writeCellRow(lower.data(), upper.data(), cellsPerRow,
                     outNormals + r * cellsPerRow * zelvar::floatsPerCell);
        std::swap(lower, upper);
    }
}
