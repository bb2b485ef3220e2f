// Reads arbitrary bytes as a result and builds what the view would show of it: the statistics
// and the automatic scale, the mesh with heat-map colours and face normals, the vertex normals,
// then the mesh again under a crop. Besides the sanitizers, it checks that every vertex stands on
// its grid point, that every colour is a colour and that every normal has unit length.
#include "data/records/res_file.h"
#include "view/model/surface_band.h"
#include "view/model/surface_model.h"
#include "view/model/vertex_normals.h"

#include "tests/fuzz/fuzz_input.h"

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

using fuzzing::input;
using fuzzing::require;

namespace {

// One vertex, colour and normal per grid point.
struct Mesh {
    explicit Mesh(int64_t points)
        : vertices(static_cast<std::size_t>(points * zelvar::floatsPerVertex)),
          colours(vertices.size()), normals(vertices.size()) {}
    std::vector<float> vertices;
    std::vector<float> colours;
    std::vector<float> normals;
};

// What setModelValues does for the view, with one vertex worker instead of seven: every thread
// start costs milliseconds of system calls here, which would leave the fuzzer a few runs a
// second. The split over workers is tested by the thread tests.
void build(SurfaceModel& model, Mesh& mesh, const resFile& record) {
    model.vertices = mesh.vertices.data();
    model.colours = mesh.colours.data();
    model.res = record;
    model.heatMap = true;
    model.computeStatistics();
    model.buildGeometry(false, {}, 1);
    const VertexNormals vertexNormals(record.width, record.height, mesh.vertices.data(),
                                      mesh.normals.data());
}

void checkMesh(const Mesh& mesh, int32_t width) {
    for (std::size_t v = 0; v < mesh.vertices.size() / 3; ++v) {
        const auto column = static_cast<float>(static_cast<int64_t>(v) % width);
        const auto row = static_cast<float>(static_cast<int64_t>(v) / width);
        require(mesh.vertices[v * 3] == column / 1000.0f);
        require(mesh.vertices[v * 3 + 1] == row / 1000.0f);
        const glm::vec3 normal(mesh.normals[v * 3], mesh.normals[v * 3 + 1],
                               mesh.normals[v * 3 + 2]);
        require(std::abs(glm::length(normal) - 1.0f) < 1e-3f);
    }
    // Interpolation between two stops may round a hair past them.
    constexpr float rounding = 1e-5f;
    for (const float channel : mesh.colours) {
        require(std::isfinite(channel) && channel >= -rounding && channel <= 1.0f + rounding);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    input().write(data, size);
    resFile record;
    record.updateFile(input().path());
    if (!record.sizeMatches()) {
        return 0; // the open action shows only results that pass the size check
    }
    SurfaceModel model;
    const int64_t cells = zelvar::cellCount(record.width, record.height);
    Mesh mesh(cells > 0 ? int64_t{record.width} * record.height : 0);
    build(model, mesh, record);
    if (cells == 0) {
        return 0;
    }
    checkMesh(mesh, record.width);

    // The crop control clamps the heights into a band inside the grid's range.
    model.crop = true;
    model.cropMin = model.trueMin + (model.trueMax - model.trueMin) * 0.25f;
    model.cropMax = model.trueMax - (model.trueMax - model.trueMin) * 0.25f;
    build(model, mesh, record);
    checkMesh(mesh, record.width);
    return 0;
}
