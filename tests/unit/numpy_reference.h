// Runs tests/reference/gaussian_filter.py, the numpy reference of the band filter, on jobs that
// a test describes, and reads back its results.
#pragma once

#include "tests/support/temp_folder.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct ReferenceJob {
    std::string kind; // "filter", "weights" or "ffttest"
    std::string type; // "lpf", "hpf", "bpf", "export" or anything else
    int32_t width = 0;
    int32_t height = 0;
    std::array<float, 2> l1{};
    std::array<float, 2> l2{};
    std::array<float, 2> pixel{0.01f, 0.01f};
    std::vector<double> grid; // the input of a "filter" job, width x height
};

// Each job's values as the reference wrote them: the filtered grid, the weights, or for
// "ffttest" the 128 samples followed by the 64 magnitudes. Fails the calling test (and returns
// nothing) when the reference does not run.
std::vector<std::vector<double>> numpyReference(const std::vector<ReferenceJob>& jobs);

// A grid for the statistics reference: float64 heights, or 16-bit samples and their factor.
struct StatisticsJob {
    std::vector<double> heights;
    std::vector<int16_t> samples; // used instead of `heights` when not empty
    double factor = 1.0;
};

// Each job's points, mean, Sa, Sq, Sp, Sv, Sz, Ssk and Sku as numpy computes them. Fails the
// calling test (and returns nothing) when the reference does not run.
std::vector<std::vector<double>> statisticsReference(const std::vector<StatisticsJob>& jobs);

// Little-endian float64 values of a file; empty when it cannot be read.
std::vector<double> readDoubles(const std::filesystem::path& path);

} // namespace testsupport
