// Reading the large demo results with the result reader. The 64-bit file is compared with a plain
// read of the same bytes into a ready buffer; the 16-bit file with the least any reader must do:
// a plain read of the file and the conversion of its samples into a new grid of doubles, in fresh
// memory on both sides. Both open and read the whole file in every iteration; after the first
// iteration the file comes from the page cache for both.
#include "bench/quiet_cout.h"
#include "bench/ratio_main.h"
#include "data/records/res_file.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {

// The file in the demo folder that bench.sh names in ZELVAR_DEMO_DIR; empty when unset.
std::string demoFile(const char* name) {
    const char* dir = std::getenv("ZELVAR_DEMO_DIR");
    return dir ? (std::filesystem::path(dir) / name).string() : std::string();
}

void plainRead(benchmark::State& state, const char* name) {
    const std::string path = demoFile(name);
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        state.SkipWithError("no demo file: set ZELVAR_DEMO_DIR to a make-demo folder");
        return;
    }
    std::vector<char> buffer(size);
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        const std::size_t got = file ? std::fread(buffer.data(), 1, buffer.size(), file) : 0;
        if (file) {
            std::fclose(file);
        }
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
        if (got != size) {
            state.SkipWithError("short read");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

// Reads the 16-bit file into fresh memory and scales its samples into a new grid, as the reader
// must, with nothing else: no header, no checks.
void plainReadAndConvert(benchmark::State& state, const char* name) {
    const std::string path = demoFile(name);
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size < 256) {
        state.SkipWithError("no demo file: set ZELVAR_DEMO_DIR to a make-demo folder");
        return;
    }
    const std::size_t samples = (size - 256) / sizeof(int16_t);
    constexpr double conversionFactor = 0.001;
    for (auto _ : state) {
        const auto raw = std::make_unique_for_overwrite<int16_t[]>(samples);
        const auto grid = std::make_shared_for_overwrite<double[]>(samples);
        std::FILE* file = std::fopen(path.c_str(), "rb");
        const bool read = file != nullptr && std::fseek(file, 256, SEEK_SET) == 0 &&
                          std::fread(raw.get(), sizeof(int16_t), samples, file) == samples;
        if (file) {
            std::fclose(file);
        }
        std::transform(raw.get(), raw.get() + samples, grid.get(),
                       [](int16_t v) { return v * conversionFactor; });
        benchmark::DoNotOptimize(grid.get());
        benchmark::ClobberMemory();
        if (!read) {
            state.SkipWithError("short read");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void resRead(benchmark::State& state, const char* name) {
    const std::string path = demoFile(name);
    resFile record;
    const bench::QuietCout quiet;
    for (auto _ : state) {
        record.updateFile(path);
        if (!record.sizeMatches()) {
            state.SkipWithError("not read: set ZELVAR_DEMO_DIR to a make-demo folder");
            break;
        }
        benchmark::DoNotOptimize(record.heights.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * record.fileSize);
}

void configure(benchmark::internal::Benchmark* benchmark) {
    benchmark->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
}

BENCHMARK_CAPTURE(plainRead, f64, "large.res")->Apply(configure);
BENCHMARK_CAPTURE(resRead, f64, "large.res")->Apply(configure);
BENCHMARK_CAPTURE(plainReadAndConvert, i16, "large16.res")->Apply(configure);
BENCHMARK_CAPTURE(resRead, i16, "large16.res")->Apply(configure);

const bench::Ratio readF64{"read_f64", "resRead/f64", "plainRead/f64"};
const bench::Ratio readI16{"read_i16_vs_floor", "resRead/i16", "plainReadAndConvert/i16"};

} // namespace
