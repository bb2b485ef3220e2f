#include "view/model/surface_band.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace zelvar {

namespace {

struct Vertex {
    float x;
    float y;
    float z;
};

void put(float*& out, Vertex v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
    out += 3;
}

glm::vec3 asVec(Vertex v) {
    return {v.x, v.y, v.z};
}

// Normals of the cell's triangles (p1, p2, p3) and (p4, p5, p6), with p4 = p1 and p6 = p2.
void putNormals(glm::vec3* out, Vertex p1, Vertex p2, Vertex p3, Vertex p5) {
    const glm::vec3 a = asVec(p1);
    const glm::vec3 b = asVec(p2);
    const glm::vec3 c = asVec(p3);
    const glm::vec3 e = asVec(p5);
    out[0] = glm::normalize(glm::cross(c - a, c - b));
    out[1] = glm::normalize(glm::cross(b - e, a - e));
}

// The cells of row r: cell (c, r) joins columns c and c + 1 of rows r and r + 1.
void buildRow(const SurfaceBand& band, int64_t r) {
    const int64_t columns = band.width;
    const double* lower = band.heights + r * columns;
    const double* upper = lower + columns;
    const int64_t firstCell = cellIndex(0, r, columns);
    float* out = band.vertices + firstCell * floatsPerCell;
    glm::vec3* normals = band.faceNormals ? band.faceNormals + firstCell * normalsPerCell : nullptr;
    const float y0 = toViewUnits(r);
    const float y1 = toViewUnits(r + 1);

    float x0 = 0.0f;
    float z00 = band.crop.apply(static_cast<float>(lower[0]));
    float z01 = band.crop.apply(static_cast<float>(upper[0]));
    for (int64_t c = 0; c + 1 < columns; ++c) {
        const float x1 = toViewUnits(c + 1);
        const float z10 = band.crop.apply(static_cast<float>(lower[c + 1]));
        const float z11 = band.crop.apply(static_cast<float>(upper[c + 1]));
        const Vertex p1{x0, y0, z00};
        const Vertex p2{x1, y1, z11};
        const Vertex p3{x0, y1, z01};
        const Vertex p5{x1, y0, z10};
        put(out, p1);
        put(out, p2);
        put(out, p3);
        put(out, p1);
        put(out, p5);
        put(out, p2);
        if (normals) {
            putNormals(normals, p1, p2, p3, p5);
            normals += normalsPerCell;
        }
        x0 = x1;
        z00 = z10;
        z01 = z11;
    }
}

void examineRow(const SurfaceBand& band, int64_t r, HeightExtremes& extremes) {
    const double* row = band.heights + r * band.width;
    for (int64_t c = 0; c < band.width; ++c) {
        const auto z = static_cast<float>(row[c]);
        if (!isDrawableHeight(z)) {
            continue;
        }
        const float clamped = band.crop.apply(z);
        extremes.trueMin = z < extremes.trueMin ? z : extremes.trueMin;
        extremes.trueMax = z > extremes.trueMax ? z : extremes.trueMax;
        extremes.zMin = clamped < extremes.zMin ? clamped : extremes.zMin;
        extremes.zMax = clamped > extremes.zMax ? clamped : extremes.zMax;
    }
}

} // namespace

void HeightExtremes::merge(const HeightExtremes& other) {
    trueMin = std::min(trueMin, other.trueMin);
    trueMax = std::max(trueMax, other.trueMax);
    zMin = std::min(zMin, other.zMin);
    zMax = std::max(zMax, other.zMax);
}

HeightExtremes buildBand(const SurfaceBand& band) {
    HeightExtremes extremes;
    // One row at a time, so the row is still in the cache when its extremes are taken.
    for (int64_t r = band.firstRow; r < band.endExaminedRow; ++r) {
        if (r < band.endRow && band.vertices) {
            buildRow(band, r);
        }
        examineRow(band, r, extremes);
    }
    return extremes;
}

} // namespace zelvar
