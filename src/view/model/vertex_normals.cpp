#include "view/model/vertex_normals.h"

#include "view/model/mesh_layout.h"
#include "view/model/worker_threads.h"

#include <glm/exponential.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Cell k of a row has triangle A's normal at 2k and triangle B's at 2k + 1.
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

void put(float*& out, glm::vec3 n) {
    out[0] = n.x;
    out[1] = n.y;
    out[2] = n.z;
    out += 3;
}

glm::vec3 pointAt(const float* positions, int64_t index) {
    const float* p = positions + index * zelvar::floatsPerVertex;
    return {p[0], p[1], p[2]};
}

// The triangle normals of cell row r, two per cell: A of (c, r), (c + 1, r + 1), (c, r + 1) and
// B of (c, r), (c + 1, r), (c + 1, r + 1).
void faceRow(const float* positions, int64_t r, int64_t columns, glm::vec3* faces) {
    const int64_t lower = r * columns;
    const int64_t upper = lower + columns;
    for (int64_t c = 0; c + 1 < columns; ++c) {
        const glm::vec3 a = pointAt(positions, lower + c);
        const glm::vec3 b = pointAt(positions, upper + c + 1);
        const glm::vec3 d = pointAt(positions, upper + c);
        const glm::vec3 e = pointAt(positions, lower + c + 1);
        faces[c * zelvar::normalsPerCell + triangleA] = glm::normalize(glm::cross(d - a, d - b));
        faces[c * zelvar::normalsPerCell + triangleB] = glm::normalize(glm::cross(b - e, a - e));
    }
}

// The normals of a grid row. Its point c is a lower corner of cells c - 1 and c of the cell row
// above it (`above`, null for the top row) and an upper corner of those of the cell row below it
// (`below`, null for row 0). The sum is carried along the row in registers: what cell c gives
// point c + 1 is added when that point is reached.
void pointRow(const glm::vec3* above, const glm::vec3* below, int64_t cellsPerRow, float* out) {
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
        put(out, normalised(sum));
    }
    put(out, normalised(fromLeft));
}

} // namespace

VertexNormals::VertexNormals(int32_t columns, int32_t rowCount, const float* positionArray,
                             float* outputArray)
    : positions(positionArray), outNormals(outputArray), cols(columns), rows(rowCount) {
    compute();
}

void VertexNormals::compute(int workers) {
    const int64_t width = cols;
    const int64_t height = rows;
    if (width < 2 || height < 2 || !positions || !outNormals || workers < 1) {
        return;
    }
    // Each worker takes a band of grid rows; a point's normal depends only on the cell rows
    // beside it, so the bands give the same normals as one pass.
    zelvar::runOnWorkers(workers, [&](int k) {
        const zelvar::WorkerShare share = zelvar::shareOf(height, workers, k);
        normalRows(share.first, share.end);
    });
}

void VertexNormals::normalRows(int64_t first, int64_t end) const {
    const int64_t width = cols;
    const int64_t height = rows;
    if (first >= end) {
        return;
    }
    // One pass up the band keeping the triangle normals of two cell rows: each triangle's normal
    // is made once (twice at a band's edge) and each point's sum built and normalised once.
    const int64_t cellsPerRow = width - 1;
    const auto facesPerRow = static_cast<std::size_t>(cellsPerRow * zelvar::normalsPerCell);
    std::vector<glm::vec3> below(facesPerRow);
    std::vector<glm::vec3> above(facesPerRow);
    if (first > 0) {
        faceRow(positions, first - 1, width, below.data());
    }
    for (int64_t r = first; r < end; ++r) {
        const bool top = r + 1 == height;
        if (!top) {
            faceRow(positions, r, width, above.data());
        }
        pointRow(top ? nullptr : above.data(), r > 0 ? below.data() : nullptr, cellsPerRow,
                 outNormals + r * width * zelvar::floatsPerVertex);
        std::swap(below, above);
    }
}
