#include "view/model/height_field_ray.h"

#include "view/model/mesh_layout.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace zelvar {

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
// Barycentric slack, so a ray along the edge between two triangles hits one of them.
constexpr double edgeSlack = 1e-9;

struct GridVertex {
    int64_t column = 0;
    int64_t row = 0;
    glm::dvec3 position{0.0}; // x and y in grid steps
};

// The vertex as the view draws it; z is not finite where the height is missing.
GridVertex vertexAt(const HeightField& field, int64_t column, int64_t row) {
    const double height = field.heights[row * field.columns + column];
    const float drawn = field.crop.apply(static_cast<float>(height));
    return {column,
            row,
            {static_cast<double>(column), static_cast<double>(row),
             static_cast<double>(drawn) * field.heightScale}};
}

// Möller and Trumbore's test: the ray parameter of the hit, or nothing.
std::optional<double> hitTriangle(const std::array<GridVertex, 3>& triangle, glm::dvec3 origin,
                                  glm::dvec3 direction) {
    for (const GridVertex& vertex : triangle) {
        if (!std::isfinite(vertex.position.z)) {
            return std::nullopt; // the view draws no triangle with a missing corner
        }
    }
    const glm::dvec3 edge1 = triangle[1].position - triangle[0].position;
    const glm::dvec3 edge2 = triangle[2].position - triangle[0].position;
    const glm::dvec3 p = glm::cross(direction, edge2);
    const double determinant = glm::dot(edge1, p);
    if (determinant == 0.0 || !std::isfinite(determinant)) {
        return std::nullopt;
    }
    const glm::dvec3 s = origin - triangle[0].position;
    const double u = glm::dot(s, p) / determinant;
    const glm::dvec3 q = glm::cross(s, edge1);
    const double v = glm::dot(direction, q) / determinant;
    if (u < -edgeSlack || v < -edgeSlack || u + v > 1.0 + edgeSlack) {
        return std::nullopt;
    }
    const double t = glm::dot(edge2, q) / determinant;
    return t >= 0.0 ? std::optional<double>(t) : std::nullopt;
}

// The cell's nearest hit: its vertex nearest to the hit point, or nothing.
std::optional<GridVertex> hitCell(const HeightField& field, int64_t c, int64_t r, glm::dvec3 origin,
                                  glm::dvec3 direction) {
    const GridVertex corner = vertexAt(field, c, r);
    const GridVertex across = vertexAt(field, c + 1, r + 1);
    const std::array<std::array<GridVertex, 3>, 2> triangles = {{
        {corner, across, vertexAt(field, c, r + 1)},
        {corner, vertexAt(field, c + 1, r), across},
    }};
    double nearest = infinity;
    const std::array<GridVertex, 3>* hit = nullptr;
    for (const auto& triangle : triangles) {
        const std::optional<double> t = hitTriangle(triangle, origin, direction);
        if (t && *t < nearest) {
            nearest = *t;
            hit = &triangle;
        }
    }
    if (hit == nullptr) {
        return std::nullopt;
    }
    const glm::dvec3 point = origin + nearest * direction;
    const auto distance = [point](const GridVertex& v) {
        const double dx = v.position.x - point.x;
        const double dy = v.position.y - point.y;
        return dx * dx + dy * dy;
    };
    return *std::ranges::min_element(*hit, {}, distance);
}

// One axis of the walk over the cells: the cell index, its step, and the ray parameters of the
// next cell border and between two borders.
struct AxisWalk {
    int64_t cell = 0;
    int64_t step = 0;
    double nextBorder = infinity;
    double borderSpacing = infinity;

    AxisWalk(double origin, double direction, double entry, int64_t cells) {
        const double position = origin + entry * direction;
        cell = std::clamp(static_cast<int64_t>(std::floor(position)), int64_t{0}, cells - 1);
        if (direction > 0.0) {
            step = 1;
            nextBorder = (static_cast<double>(cell + 1) - origin) / direction;
            borderSpacing = 1.0 / direction;
        } else if (direction < 0.0) {
            step = -1;
            nextBorder = (static_cast<double>(cell) - origin) / direction;
            borderSpacing = -1.0 / direction;
        }
    }
};

// Narrows [entry, exit] to where the ray is over the grid along one axis; false when it never is.
bool clipToSpan(double origin, double direction, double extent, double& entry, double& exit) {
    if (direction == 0.0) {
        return origin >= 0.0 && origin <= extent;
    }
    double near = (0.0 - origin) / direction;
    double far = (extent - origin) / direction;
    if (near > far) {
        std::swap(near, far);
    }
    entry = std::max(entry, near);
    exit = std::min(exit, far);
    return entry <= exit;
}

} // namespace

std::optional<SurfaceHit> firstHit(const HeightField& field, glm::dvec3 origin,
                                   glm::dvec3 direction) {
    if (field.heights == nullptr || field.columns < 2 || field.rows < 2) {
        return std::nullopt;
    }
    // In grid steps, so cell (c, r) spans [c, c + 1] x [r, r + 1].
    origin.x *= gridStepsPerViewUnit;
    origin.y *= gridStepsPerViewUnit;
    direction.x *= gridStepsPerViewUnit;
    direction.y *= gridStepsPerViewUnit;
    const int64_t cellColumns = field.columns - 1;
    const int64_t cellRows = field.rows - 1;
    double entry = 0.0;
    double exit = infinity;
    if (!clipToSpan(origin.x, direction.x, static_cast<double>(cellColumns), entry, exit) ||
        !clipToSpan(origin.y, direction.y, static_cast<double>(cellRows), entry, exit)) {
        return std::nullopt;
    }
    // The cells under the ray in the order the ray passes over them, so the first cell hit
    // holds the nearest hit.
    AxisWalk x(origin.x, direction.x, entry, cellColumns);
    AxisWalk y(origin.y, direction.y, entry, cellRows);
    while (true) {
        if (const auto vertex = hitCell(field, x.cell, y.cell, origin, direction)) {
            const double height = field.heights[vertex->row * field.columns + vertex->column];
            if (!isDrawableHeight(height)) {
                return std::nullopt;
            }
            return SurfaceHit{vertex->column, vertex->row,
                              static_cast<double>(field.crop.apply(static_cast<float>(height)))};
        }
        AxisWalk& next = x.nextBorder < y.nextBorder ? x : y;
        if (next.step == 0 || next.nextBorder > exit) {
            return std::nullopt; // a vertical ray, or the ray leaves the grid
        }
        next.cell += next.step;
        next.nextBorder += next.borderSpacing;
        if (next.cell < 0 || next.cell >= (&next == &x ? cellColumns : cellRows)) {
            return std::nullopt;
        }
    }
}

} // namespace zelvar
