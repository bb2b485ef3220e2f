// The height export of a grid of the large demo's size (2064 x 1544), made here: each format
// written to a file a piece at a time, against the least a NumPy file of the same grid can cost,
// the grid's doubles written at once through the same whole-or-nothing replacement. Besides the
// time, each export reports the peak memory it adds to the process (counter peak_MiB) and that
// peak over the size of the file it wrote (counter peak_vs_file): an export held in memory whole
// would give 1 or more.
#include "bench/ratio_main.h"
#include "data/exports/height_export.h"
#include "platform/replace_file.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int32_t width = 2064;
constexpr int32_t height = 1544;

struct Grid {
    std::vector<double> heights;
    zelvar::HeightGrid grid;
    std::filesystem::path folder;

    Grid() : heights(std::size_t{width} * height) {
        for (std::size_t i = 0; i < heights.size(); ++i) {
            const auto column = static_cast<double>(i % width);
            const auto row = static_cast<double>(i / width);
            heights[i] = 0.001 * column * row - 0.37 * column + 1.9 * row;
        }
        grid = {heights, width, height, 0.0035, 0.0042, "bench.res"};
        folder = std::filesystem::temp_directory_path() /
                 ("zelvar-bench-export-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    ~Grid() { std::filesystem::remove_all(folder); }
    Grid(const Grid&) = delete;
    Grid& operator=(const Grid&) = delete;
    std::string file(const char* name) const { return (folder / name).string(); }
};

Grid& grid() {
    static Grid made;
    return made;
}

// The peak resident memory of a child that runs `work` on a copy of this process, in KiB.
long childPeakKib(const std::function<void()>& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        work();
        ::_exit(0);
    }
    int status = 0;
    rusage usage{};
    return ::wait4(child, &status, 0, &usage) == child ? usage.ru_maxrss : -1;
}

// How much one run of `work` raises the peak memory above that of a process that does nothing.
double addedPeakBytes(const std::function<void()>& work) {
    const long idle = childPeakKib([] {});
    return static_cast<double>(childPeakKib(work) - idle) * 1024.0;
}

void rawWrite(benchmark::State& state) {
    const Grid& made = grid();
    const std::string_view bytes(reinterpret_cast<const char*>(made.heights.data()),
                                 made.heights.size() * sizeof(double));
    for (auto _ : state) {
        if (zelvar::replaceWithBytes(bytes, made.file("raw.bin"))) {
            state.SkipWithError("the grid could not be written");
            break;
        }
    }
}

void exportHeights(benchmark::State& state, const char* name) {
    const Grid& made = grid();
    const std::string destination = made.file(name);
    const auto run = [&] {
        if (const std::string reason = zelvar::exportHeights(made.grid, destination);
            !reason.empty()) {
            state.SkipWithError(reason.c_str());
        }
    };
    const double peak = addedPeakBytes(run);
    for (auto _ : state) {
        run();
    }
    state.counters["peak_MiB"] = peak / (1024.0 * 1024.0);
    state.counters["peak_vs_file"] =
        peak / static_cast<double>(std::filesystem::file_size(destination));
}

BENCHMARK(rawWrite)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(exportHeights, npy, "heights.npy")->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(exportHeights, gsf, "heights.gsf")->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(exportHeights, csv, "heights.csv")->Unit(benchmark::kMillisecond)->MinTime(2.0);

const bench::Ratio npyRatio{"export_npy_vs_raw_write", "exportHeights/npy", "rawWrite"};
const bench::CounterRatio csvPeak{"export_csv_peak_vs_file", "exportHeights/csv", "peak_vs_file"};

} // namespace
