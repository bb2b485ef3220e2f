// The band filter on the large demo grid (2064 x 1544): FFTFilter::filterHeights, that is the
// weights, the forward FFT, the product and the inverse FFT, against the same pipeline in numpy
// (bench/numpy_filter.py: numpy.fft.rfft2 and irfft2 with the same weights), timed in a numpy
// process that this benchmark drives, in the same run. Both are timed by the clock on the wall:
// the filter's transforms run on every core, numpy's on one. Both report the peak memory that one
// filtering adds to the process (counter peak_MiB), the input grid and the output not counted
// here, a numpy result counted there.
#include "bench/quiet_cout.h"
#include "bench/ratio_main.h"
#include "data/filter/fft_filter.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace {

// A band pass, as the heaviest of the three types: two weight sets.
constexpr const char* filterType = "bpf";
constexpr float l1 = 0.025f;
constexpr float l2 = 0.25f;

struct LargeGrid {
    std::string path;
    resFile record;
    bool ready = false;

    LargeGrid() {
        const char* dir = std::getenv("ZELVAR_DEMO_DIR");
        if (!dir) {
            return;
        }
        const bench::QuietCout quiet;
        path = (std::filesystem::path(dir) / "large.res").string();
        record.updateFile(path);
        ready = record.sizeMatches() && record.numType == -7;
    }
    std::size_t samples() const { return static_cast<std::size_t>(record.count); }
    float pixelX() const { return static_cast<float>(record.pixelSizeX); }
    float pixelY() const { return static_cast<float>(record.pixelSizeY); }
};

LargeGrid* largeGrid(benchmark::State& state) {
    static LargeGrid large;
    if (!large.ready) {
        state.SkipWithError("no 64-bit demo grid: set ZELVAR_DEMO_DIR to a make-demo folder");
        return nullptr;
    }
    return &large;
}

long statusKib(const char* key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(key)) {
            return std::strtol(line.c_str() + std::string(key).size(), nullptr, 10);
        }
    }
    return 0;
}

// How far one call raises the process's peak resident memory above what it holds before, with
// the allocator's free memory handed back first so that reused memory counts too.
double peakMiB(const std::function<void()>& work) {
    malloc_trim(0);
    const long before = statusKib("VmRSS:");
    std::ofstream("/proc/self/clear_refs") << "5";
    work();
    return static_cast<double>(statusKib("VmHWM:") - before) / 1024.0;
}

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void filterApply(benchmark::State& state) {
    LargeGrid* large = largeGrid(state);
    if (!large) {
        return;
    }
    const std::span<const double> heights(large->record.heights.get(), large->samples());
    std::vector<double> output(large->samples());
    const auto run = [&] {
        if (!FFTFilter::filterHeights(heights, output, large->record.width, large->record.height,
                                      l1, l1, l2, l2, large->pixelX(), large->pixelY(),
                                      filterType)) {
            state.SkipWithError("the filter did not run");
        }
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    };
    state.counters["peak_MiB"] = peakMiB(run);
    for (auto _ : state) {
        const double start = wallSeconds();
        run();
        state.SetIterationTime(wallSeconds() - start);
    }
}

// A numpy process that filters the same file on each "run" line and answers with its seconds.
class NumpyFilter {
  public:
    explicit NumpyFilter(const LargeGrid& large) {
        int toChild[2];
        int fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) {
            return;
        }
        std::vector<std::string> arguments = {ZELVAR_NUMPY_PYTHON,
                                              ZELVAR_NUMPY_FILTER,
                                              ZELVAR_REFERENCE_DIR,
                                              large.path,
                                              std::to_string(large.record.width),
                                              std::to_string(large.record.height),
                                              filterType};
        for (const float value : {l1, l1, l2, l2, large.pixelX(), large.pixelY()}) {
            char text[32];
            std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
            arguments.emplace_back(text);
        }
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
        for (const int end : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) {
            posix_spawn_file_actions_addclose(&actions, end);
        }
        const bool spawned =
            posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(toChild[0]);
        close(fromChild[1]);
        requests = fdopen(toChild[1], "w");
        answers = fdopen(fromChild[0], "r");
        if (!spawned) {
            child = 0;
        }
    }
    ~NumpyFilter() {
        if (requests) {
            std::fclose(requests); // the child ends at the end of its input
        }
        if (answers) {
            std::fclose(answers);
        }
        if (child > 0) {
            waitpid(child, nullptr, 0);
        }
    }
    NumpyFilter(const NumpyFilter&) = delete;
    NumpyFilter& operator=(const NumpyFilter&) = delete;

    // The child's answer to one request; a negative value when it gave none.
    double ask(const char* request) {
        if (child <= 0 || !requests || !answers) {
            return -1.0;
        }
        std::fprintf(requests, "%s\n", request);
        std::fflush(requests);
        double value = -1.0;
        return std::fscanf(answers, "%lf", &value) == 1 ? value : -1.0;
    }

  private:
    pid_t child = 0;
    std::FILE* requests = nullptr;
    std::FILE* answers = nullptr;
};

void numpyFilter(benchmark::State& state) {
    LargeGrid* large = largeGrid(state);
    if (!large) {
        return;
    }
    NumpyFilter numpy(*large);
    const double peakBytes = numpy.ask("peak");
    if (peakBytes < 0.0) {
        state.SkipWithError("numpy did not run: bench/numpy_filter.py needs python3-numpy");
        return;
    }
    state.counters["peak_MiB"] = peakBytes / (1024.0 * 1024.0);
    for (auto _ : state) {
        const double seconds = numpy.ask("run");
        if (seconds < 0.0) {
            state.SkipWithError("numpy stopped answering");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

BENCHMARK(filterApply)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(numpyFilter)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

const bench::Ratio filterRatio{"filter_vs_numpy", "filterApply", "numpyFilter"};

} // namespace
