// Rebuilding the surface model of the large demo grid: the statistics, the vertices and the
// heat-map colours, as the view does after every change, compared with one pass that writes as
// many bytes as the rebuild. The vertex build alone, the part spread over the
// workers, is compared with the same build by one worker. The vertex normals that detailed
// rendering adds, and the statistics that each load computes before the view is shown, are
// compared with the memory pass.
#include "bench/quiet_cout.h"
#include "bench/ratio_main.h"
#include "view/model/surface_model.h"
#include "view/model/vertex_normals.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The model of build/demo/large.res with its output arrays, read once for all benchmarks.
struct LargeModel {
    SurfaceModel model;
    std::vector<float> vertices;
    std::vector<float> colours;
    std::vector<float> vertexNormals;
    int64_t points = 0;
    bool ready = false;

    LargeModel() {
        const char* dir = std::getenv("ZELVAR_DEMO_DIR");
        if (!dir) {
            return;
        }
        const bench::QuietCout quiet;
        resFile record;
        record.updateFile((std::filesystem::path(dir) / "large.res").string());
        if (!record.sizeMatches()) {
            return;
        }
        // One vertex per grid point, as the view sizes them.
        const auto count = static_cast<std::size_t>(record.count);
        vertices.resize(count * 3);
        colours.resize(count * 3);
        vertexNormals.resize(count * 3);
        model.setModelValues(vertices.data(), colours.data(), record, 1.0f, false, true);
        points = model.pointCount();
        ready = points > 0;
    }
};

// The model, or null after marking the benchmark skipped when there is no demo grid.
LargeModel* largeModel(benchmark::State& state) {
    static LargeModel large;
    if (!large.ready) {
        state.SkipWithError("no demo grid: set ZELVAR_DEMO_DIR to a make-demo folder");
        return nullptr;
    }
    return &large;
}

void modelBuild(benchmark::State& state) {
    LargeModel* found = largeModel(state);
    if (!found) {
        return;
    }
    LargeModel& large = *found;
    const auto workers = static_cast<int>(state.range(0));
    const bench::QuietCout quiet;
    for (auto _ : state) {
        large.model.computeStatistics();
        large.model.buildGeometry(false, {}, workers);
        benchmark::DoNotOptimize(large.vertices.data());
        benchmark::DoNotOptimize(large.colours.data());
        benchmark::ClobberMemory();
    }
}

// The vertices alone, built by the given number of workers: the part of a rebuild that is
// spread over threads.
void vertexBuild(benchmark::State& state) {
    LargeModel* found = largeModel(state);
    if (!found) {
        return;
    }
    LargeModel& large = *found;
    const auto workers = static_cast<int>(state.range(0));
    const bench::QuietCout quiet;
    for (auto _ : state) {
        large.model.buildVertices(false, workers);
        benchmark::DoNotOptimize(large.vertices.data());
        benchmark::ClobberMemory();
    }
}

// Writes exactly the bytes a rebuild writes: the points' slots of the two arrays.
void memoryPass(benchmark::State& state) {
    LargeModel* found = largeModel(state);
    if (!found) {
        return;
    }
    LargeModel& large = *found;
    const auto floats = static_cast<std::ptrdiff_t>(large.points * 3);
    float value = 0.0f;
    for (auto _ : state) {
        value += 1.0f;
        std::fill_n(large.vertices.begin(), floats, value);
        std::fill_n(large.colours.begin(), floats, value);
        benchmark::DoNotOptimize(large.vertices.data());
        benchmark::DoNotOptimize(large.colours.data());
        benchmark::ClobberMemory();
    }
}

// The vertex normals from the positions of the mesh, as the view computes them after a rebuild.
void vertexNormals(benchmark::State& state) {
    LargeModel* found = largeModel(state);
    if (!found) {
        return;
    }
    LargeModel& large = *found;
    {
        // The memory pass leaves the positions all equal: build the real ones again.
        const bench::QuietCout quiet;
        large.model.buildVertices(false);
    }
    const int32_t columns = large.model.res.width;
    const int32_t rows = large.model.res.height;
    for (auto _ : state) {
        VertexNormals(columns, rows, large.vertices.data(), large.vertexNormals.data());
        benchmark::DoNotOptimize(large.vertexNormals.data());
        benchmark::ClobberMemory();
    }
}

// The statistics behind the automatic scale, as a load computes them.
void statistics(benchmark::State& state) {
    LargeModel* found = largeModel(state);
    if (!found) {
        return;
    }
    LargeModel& large = *found;
    for (auto _ : state) {
        large.model.computeStatistics();
        benchmark::DoNotOptimize(large.model.stdDev);
    }
}

void configure(benchmark::internal::Benchmark* benchmark) {
    benchmark->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
}

BENCHMARK(modelBuild)->Arg(SurfaceModel::vertexWorkers)->Apply(configure);
BENCHMARK(vertexBuild)->Arg(SurfaceModel::vertexWorkers)->Arg(1)->Apply(configure);
BENCHMARK(memoryPass)->Apply(configure);
BENCHMARK(vertexNormals)->Apply(configure);
BENCHMARK(statistics)->Apply(configure);

const bench::Ratio vertexSevenVsOne{"vertex_build_7_vs_1", "vertexBuild/7", "vertexBuild/1"};
const bench::Ratio buildVsMemory{"model_build_vs_memory", "modelBuild/7", "memoryPass"};
const bench::Ratio normalsVsMemory{"vertex_normals_vs_memory", "vertexNormals", "memoryPass"};
const bench::Ratio statisticsVsMemory{"statistics_vs_memory", "statistics", "memoryPass"};

} // namespace
