// The band filter against an independent numpy reference (tests/reference/gaussian_filter.py):
// the same grids and cut-offs through FFTW here and numpy's FFT there must agree within 1e-9 of
// the signal's size, and the weights within 1e-9 of their peak. Then the cases where the weights
// degenerate, the grids the filter must refuse, missing heights, the filter under an
// address-space limit, the weight export and the FFT test routine.
#include "data/filter/fft_filter.h"
#include "data/filter/fft_test_routine.h"
#include "data/filter/fftw_handles.h"
#include "tests/support/address_space_limit.h"
#include "tests/support/hang_guard.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"
#include "tests/unit/numpy_reference.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::ReferenceJob;

double largestMagnitude(const std::vector<double>& values) {
    double largest = 0.0;
    for (const double value : values) {
        largest = std::max(largest, std::abs(value));
    }
    return largest;
}

// Every value within `relative` times `scale` of the reference.
void expectNear(const std::vector<double>& actual, const std::vector<double>& reference,
                double scale, double relative, const std::string& what) {
    ASSERT_EQ(actual.size(), reference.size()) << what;
    for (std::size_t k = 0; k < actual.size(); ++k) {
        ASSERT_TRUE(std::isfinite(actual[k])) << what << " at " << k;
        ASSERT_NEAR(actual[k], reference[k], relative * scale) << what << " at " << k;
    }
}

// A rough surface: a tilt, two waves and noise, so that every frequency carries something.
std::vector<double> roughGrid(int32_t width, int32_t height, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    std::vector<double> grid(static_cast<std::size_t>(width) * height);
    for (int32_t r = 0; r < height; ++r) {
        for (int32_t c = 0; c < width; ++c) {
            grid[static_cast<std::size_t>(r) * width + c] =
                0.3 * c - 0.2 * r + 2.0 * std::sin(0.9 * c) * std::cos(0.4 * r) + noise(random);
        }
    }
    return grid;
}

std::vector<double> filtered(const ReferenceJob& job) {
    std::vector<double> output(job.grid.size(), 0.0);
    EXPECT_TRUE(FFTFilter::filterHeights(job.grid, output, job.width, job.height, job.l1[0],
                                         job.l1[1], job.l2[0], job.l2[1], job.pixel[0],
                                         job.pixel[1], job.type));
    return output;
}

std::vector<double> weightsOf(const ReferenceJob& job) {
    std::vector<double> weights(FFTFilter::weightCount(job.width, job.height), -1.0);
    if (job.type == "lpf") {
        FFTFilter::lowPassWeights(weights, job.width, job.height, job.l1[0], job.l1[1],
                                  job.pixel[0], job.pixel[1]);
    } else if (job.type == "hpf") {
        FFTFilter::highPassWeights(weights, job.width, job.height, job.l1[0], job.l1[1],
                                   job.pixel[0], job.pixel[1]);
    } else {
        FFTFilter::bandPassWeights(weights, job.width, job.height, job.l1[0], job.l1[1], job.l2[0],
                                   job.l2[1], job.pixel[0], job.pixel[1]);
    }
    return weights;
}

std::string describe(const ReferenceJob& job) {
    std::ostringstream text;
    text << job.kind << " " << job.type << " " << job.width << " x " << job.height << " L1 "
         << job.l1[0] << "/" << job.l1[1] << " L2 " << job.l2[0] << "/" << job.l2[1] << " pixel "
         << job.pixel[0] << "/" << job.pixel[1];
    return text.str();
}

TEST(FilterHeights, MatchesTheNumpyReferenceOnEvenAndOddGrids) {
    struct Size {
        int32_t width;
        int32_t height;
    };
    // Even and odd sizes in both directions, non-square both ways, and single rows and columns.
    const Size sizes[] = {{8, 6}, {7, 5}, {9, 4}, {6, 9}, {16, 1}, {1, 7}};
    struct Settings {
        const char* type;
        std::array<float, 2> l1;
        std::array<float, 2> l2;
        std::array<float, 2> pixel;
    };
    const Settings settings[] = {
        {"lpf", {0.025f, 0.03f}, {}, {0.01f, 0.012f}},
        {"hpf", {0.04f, 0.025f}, {}, {0.01f, 0.008f}},
        {"bpf", {0.015f, 0.02f}, {0.06f, 0.05f}, {0.01f, 0.01f}},
        {"xyz", {0.02f, 0.02f}, {0.05f, 0.05f}, {0.01f, 0.01f}},
    };
    std::vector<ReferenceJob> jobs;
    unsigned seed = 1;
    for (const Size& size : sizes) {
        for (const Settings& s : settings) {
            ReferenceJob job{
                "filter", s.type, size.width, size.height,
                s.l1,     s.l2,   s.pixel,    roughGrid(size.width, size.height, seed++)};
            jobs.push_back(job);
            if (job.type != "xyz") {
                job.kind = "weights";
                job.grid.clear();
                jobs.push_back(job);
            }
        }
    }
    const std::vector<std::vector<double>> reference = testsupport::numpyReference(jobs);
    ASSERT_EQ(reference.size(), jobs.size());
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const ReferenceJob& job = jobs[i];
        if (job.kind == "weights") {
            expectNear(weightsOf(job), reference[i], 1.0, 1e-9, describe(job));
            continue;
        }
        const std::vector<double> input = job.grid;
        const std::vector<double> output = filtered(job);
        EXPECT_EQ(job.grid, input) << "the input changed: " << describe(job);
        const double scale = std::max(largestMagnitude(reference[i]), largestMagnitude(input));
        expectNear(output, reference[i], scale, 1e-9, describe(job));
    }
}

// Along an axis of one sample every wavelength is 1, so a cut-off of more than about 12 samples
// drove all of that axis's weights below the float range: the low pass then returned the mean
// and the high pass only removed it. A 100-sample sine on one row or one column must pass the
// low pass nearly whole and the high pass nearly not at all, at cut-offs from just below that
// point to far beyond double's range.
TEST(FilterHeights, OneRowOrColumnKeepsItsWavesWhateverTheCutOff) {
    constexpr int32_t length = 200;
    std::vector<double> sine(length);
    for (int32_t k = 0; k < length; ++k) {
        sine[static_cast<std::size_t>(k)] = 1.5 + std::sin(2.0 * M_PI * k / 100.0);
    }
    std::vector<ReferenceJob> jobs;
    for (const bool row : {true, false}) {
        for (const float cutoff : {0.60f, 0.62f, 2.0f, 50.0f}) {
            for (const char* type : {"lpf", "hpf", "bpf"}) {
                jobs.push_back({"filter",
                                type,
                                row ? length : 1,
                                row ? 1 : length,
                                {cutoff, cutoff},
                                {cutoff * 40.0f, cutoff * 40.0f},
                                {0.05f, 0.05f},
                                sine});
            }
        }
    }
    const std::vector<std::vector<double>> reference = testsupport::numpyReference(jobs);
    ASSERT_EQ(reference.size(), jobs.size());
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const std::vector<double> output = filtered(jobs[i]);
        expectNear(output, reference[i], 2.5, 1e-9, describe(jobs[i]));
        // The sine's swing after the filter: the low pass keeps it, the high pass takes it.
        const auto [low, high] = std::ranges::minmax(output);
        const double swing = (high - low) / 2.0;
        if (jobs[i].type == "lpf" && jobs[i].l1[0] < 1.0f) {
            EXPECT_GT(swing, 0.9) << describe(jobs[i]);
        } else if (jobs[i].type == "hpf" && jobs[i].l1[0] < 1.0f) {
            EXPECT_LT(swing, 0.1) << describe(jobs[i]);
            EXPECT_NEAR(high + low, 0.0, 0.2) << describe(jobs[i]) << ": the mean is removed";
        }
    }
}

TEST(FilterHeights, ConstantGridPassesTheLowPassWholeAndTheHighPassNotAtAll) {
    for (const auto& [width, height] : {std::pair{8, 6}, std::pair{7, 5}}) {
        const std::vector<double> constant(static_cast<std::size_t>(width) * height, 3.25);
        ReferenceJob job{"filter",       "lpf", width,          height,
                         {0.03f, 0.03f}, {},    {0.01f, 0.01f}, constant};
        expectNear(filtered(job), constant, 3.25, 1e-12, "lpf");
        job.type = "hpf";
        expectNear(filtered(job), std::vector<double>(constant.size(), 0.0), 3.25, 1e-12, "hpf");
    }
}

TEST(FilterWeights, WavelengthTablesOfEvenAndOddSizes) {
    EXPECT_EQ(FFTFilter::horizontalWavelengths(8), (std::vector<int32_t>{8, 8, 4, 2, 2}));
    EXPECT_EQ(FFTFilter::horizontalWavelengths(7), (std::vector<int32_t>{7, 7, 3, 2}));
    EXPECT_EQ(FFTFilter::verticalWavelengths(6), (std::vector<int32_t>{6, 6, 3, 2, -3, -6}));
    EXPECT_EQ(FFTFilter::verticalWavelengths(5), (std::vector<int32_t>{5, 5, 2, -2, -5}));
}

TEST(FilterWeights, BandPassPeaksAtOneBetweenItsCutOffs) {
    // Along the first row the wavelength of column i is 64 / i samples; the band keeps the
    // wavelengths between L1 = 4 and L2 = 32 samples.
    const int32_t width = 64;
    const int32_t height = 64;
    std::vector<double> weights(FFTFilter::weightCount(width, height));
    FFTFilter::bandPassWeights(weights, width, height, 0.04f, 0.04f, 0.32f, 0.32f, 0.01f, 0.01f);
    EXPECT_NEAR(*std::ranges::max_element(weights), 1.0, 1e-7);
    EXPECT_EQ(weights[0], 0.0);
    const auto rowWeight = [&](int column) { return weights[static_cast<std::size_t>(column)]; };
    EXPECT_LT(rowWeight(1), 0.1);  // 64 samples: longer than L2
    EXPECT_GT(rowWeight(6), 0.8);  // about 11 samples: inside the band
    EXPECT_LT(rowWeight(32), 0.1); // 2 samples: shorter than L1
}

TEST(FilterHeights, DegenerateWeightsGiveFiniteDefinedGrids) {
    const int32_t width = 7;
    const int32_t height = 6;
    const std::vector<double> grid = roughGrid(width, height, 99);
    double sum = 0.0;
    for (const double value : grid) {
        sum += value;
    }
    const double mean = sum / static_cast<double>(grid.size());
    std::vector<double> meanOnly(grid.size(), mean);
    std::vector<double> withoutMean = grid;
    for (double& value : withoutMean) {
        value -= mean;
    }
    const std::vector<double> zeros(grid.size(), 0.0);
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        const char* type;
        float l1;
        float l2;
        float pixel;
        const std::vector<double>& expected;
    };
    const Case cases[] = {
        {"band pass with L2 = 0 removes everything", "bpf", 0.02f, 0.0f, 0.01f, zeros},
        {"low pass with L1 = 0 keeps everything", "lpf", 0.0f, 0.0f, 0.01f, grid},
        {"high pass with L1 = 0 keeps nothing", "hpf", 0.0f, 0.0f, 0.01f, zeros},
        {"low pass longer than any weight can hold keeps the mean", "lpf", 1e30f, 0.0f, 1e-30f,
         meanOnly},
        {"high pass longer than any weight can hold removes the mean", "hpf", inf, 0.0f, 0.01f,
         withoutMean},
        {"low pass of 0 / 0 samples keeps the mean", "lpf", 0.0f, 0.0f, 0.0f, meanOnly},
        {"band pass of 0 / 0 samples removes everything", "bpf", 0.0f, 0.0f, 0.0f, zeros},
        {"an unknown type gives zeros", "band", 0.02f, 0.05f, 0.01f, zeros},
    };
    for (const Case& c : cases) {
        const ReferenceJob job{
            "filter", c.type, width, height, {c.l1, c.l1}, {c.l2, c.l2}, {c.pixel, c.pixel}, grid};
        expectNear(filtered(job), c.expected, largestMagnitude(grid), 1e-12, c.what);
    }
}

TEST(FilterHeights, RefusesGridsItCannotHoldAndLeavesTheOutputAlone) {
    const std::vector<double> grid(12, 1.0);
    struct Case {
        const char* what;
        int32_t width;
        int32_t height;
        std::size_t inputSize;
        std::size_t outputSize;
    };
    const Case cases[] = {
        {"no columns", 0, 4, 12, 12},      {"negative rows", 3, -4, 12, 12},
        {"input too short", 4, 4, 12, 16}, {"output too short", 4, 3, 12, 11},
        {"no input at all", 3, 4, 0, 12},
    };
    for (const Case& c : cases) {
        std::vector<double> output(c.outputSize, 42.0);
        EXPECT_FALSE(FFTFilter::filterHeights(std::span(grid).first(c.inputSize), output, c.width,
                                              c.height, 0.02f, 0.02f, 0.0f, 0.0f, 0.01f, 0.01f,
                                              "lpf"))
            << c.what;
        EXPECT_EQ(output, std::vector<double>(c.outputSize, 42.0)) << c.what;
    }
}

bool isGap(double height) {
    return !std::isfinite(static_cast<float>(height));
}

// A gap anywhere used to spread through the transform and turn the whole output into NaN. Each
// filter must agree with the reference that fills the gaps with the mean of the other heights,
// and give the gaps back where they were.
TEST(FilterHeights, MissingHeightsStayGapsAndSpreadNowhere) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::size_t last = std::numeric_limits<std::size_t>::max(); // the grid's last height
    struct Gaps {
        const char* what;
        std::vector<std::size_t> at;
        double value;
    };
    const Gaps gapSets[] = {
        {"one NaN", {17}, nan},
        {"NaN at the first and the last corner", {0, last}, nan},
        {"a height beyond the float range", {20}, 1e300},
        {"every height missing", {}, nan},
    };
    const char* const types[] = {"hpf", "lpf", "bpf"};
    std::vector<ReferenceJob> jobs;
    for (const auto& [width, height] : {std::pair{7, 6}, std::pair{8, 5}}) {
        for (const Gaps& gaps : gapSets) {
            std::vector<double> grid = roughGrid(width, height, 7);
            if (gaps.at.empty()) {
                std::ranges::fill(grid, gaps.value);
            }
            for (const std::size_t k : gaps.at) {
                grid[std::min(k, grid.size() - 1)] = gaps.value;
            }
            for (const char* type : types) {
                jobs.push_back({"filter",
                                type,
                                width,
                                height,
                                {0.03f, 0.025f},
                                {0.08f, 0.07f},
                                {0.01f, 0.01f},
                                grid});
            }
        }
    }
    const std::vector<std::vector<double>> reference = testsupport::numpyReference(jobs);
    ASSERT_EQ(reference.size(), jobs.size());
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const ReferenceJob& job = jobs[i];
        SCOPED_TRACE(describe(job) + ", gaps: " + gapSets[i / 3 % 4].what);
        const std::vector<double> output = filtered(job);
        ASSERT_EQ(output.size(), reference[i].size());
        double scale = 1.0;
        for (const double value : reference[i]) {
            scale = isGap(value) ? scale : std::max(scale, std::abs(value));
        }
        for (std::size_t k = 0; k < output.size(); ++k) {
            if (isGap(job.grid[k])) {
                EXPECT_TRUE(std::isnan(job.grid[k]) ? std::isnan(output[k])
                                                    : output[k] == job.grid[k])
                    << "the gap at " << k << " is not given back: " << output[k];
            } else {
                ASSERT_NEAR(output[k], reference[i][k], 1e-9 * scale) << "at " << k;
            }
        }
    }
}

// A grid large enough for FFTW to spread its transforms over threads.
constexpr int32_t largeWidth = 1024;
constexpr int32_t largeHeight = 768;

// With too little memory the filter says how much more it needs, allocates nothing and leaves
// the output alone; FFTW's own allocations would otherwise stop the program.
TEST(FilterHeights, ReportsAShortageOfMemoryBeforeItAllocates) {
    const std::vector<double> grid = roughGrid(largeWidth, largeHeight, 5);
    constexpr int64_t headroom = int64_t{4} << 20;
    for (const char* type : {"hpf", "lpf", "bpf"}) {
        SCOPED_TRACE(type);
        const int64_t needed = FFTFilter::workBytes(largeWidth, largeHeight, type);
        ASSERT_GT(needed, 2 * headroom);
        std::vector<double> output(grid.size(), 42.0);
        FilterResult result;
        {
            const testsupport::AddressSpaceLimit limit(headroom);
            result = FFTFilter::filterHeights(grid, output, largeWidth, largeHeight, 0.05f, 0.05f,
                                              0.3f, 0.3f, 0.01f, 0.01f, type);
        }
        EXPECT_EQ(result.outcome, FilterResult::Outcome::shortOfMemory);
        EXPECT_GT(result.bytesShort, needed - 2 * headroom);
        EXPECT_LE(result.bytesShort, needed);
        EXPECT_TRUE(std::ranges::all_of(output, [](double v) { return v == 42.0; }));
    }
}

// Room for the filter's arrays but not for a worker's stack: FFTW's own thread pool then waited
// for ever for workers it could not start. The filter runs on the calling thread instead and
// gives the same grid.
TEST(FilterHeights, FiltersOnOneThreadWhenNoWorkerFits) {
    const std::vector<double> grid = roughGrid(largeWidth, largeHeight, 6);
    std::vector<double> expected(grid.size());
    ASSERT_TRUE(FFTFilter::filterHeights(grid, expected, largeWidth, largeHeight, 0.05f, 0.05f,
                                         0.3f, 0.3f, 0.01f, 0.01f, "bpf"));
    const int64_t needed = FFTFilter::workBytes(largeWidth, largeHeight, "bpf");
    std::vector<double> output(grid.size());
    FilterResult result;
    {
        const testsupport::HangGuard guard(300);
        const testsupport::AddressSpaceLimit limit(needed + zelvar::workerBytes / 2);
        result = FFTFilter::filterHeights(grid, output, largeWidth, largeHeight, 0.05f, 0.05f, 0.3f,
                                          0.3f, 0.01f, 0.01f, "bpf");
    }
    ASSERT_TRUE(result) << static_cast<int>(result.outcome);
    expectNear(output, expected, largestMagnitude(grid), 1e-9, "one thread against several");
}

std::atomic<int> jobRuns[4];
pthread_t jobThreads[4];

void* recordJob(char* data) {
    const int job = *reinterpret_cast<int*>(data);
    ++jobRuns[job];
    jobThreads[job] = pthread_self();
    return nullptr;
}

// Every job runs once, on a thread of its own where one can be started and on the calling thread
// where none can.
TEST(FftwThreads, JobsWhoseThreadCannotStartRunOnTheCallingThread) {
    // Without room first: the C library keeps the stacks of ended threads for new ones.
    for (const bool threadsFit : {false, true}) {
        SCOPED_TRACE(threadsFit ? "threads fit" : "no thread fits");
        int jobs[4] = {0, 1, 2, 3};
        for (std::atomic<int>& runs : jobRuns) {
            runs = 0;
        }
        {
            const testsupport::HangGuard guard(300);
            // Less than one worker's stack: no thread can be started.
            const int64_t headroom = threadsFit ? int64_t{1} << 30 : int64_t{1} << 20;
            const testsupport::AddressSpaceLimit limit(headroom);
            zelvar::runParallelJobs(recordJob, reinterpret_cast<char*>(jobs), sizeof(int), 4);
        }
        for (int job = 0; job < 4; ++job) {
            EXPECT_EQ(jobRuns[job], 1) << job;
            const bool onCaller = pthread_equal(jobThreads[job], pthread_self()) != 0;
            EXPECT_EQ(onCaller, job == 0 || !threadsFit) << job;
        }
    }
}

std::vector<std::string> fileLines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<double> numbersOf(const std::vector<std::string>& lines, char separator) {
    std::vector<double> values;
    for (const std::string& line : lines) {
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, separator);) {
            values.push_back(std::stod(field));
        }
    }
    return values;
}

TEST(ExportWeightsCsv, WritesOneLineOfValuesAndCommasPerRow) {
    const testsupport::TempFolder folder;
    const auto output = folder.file("not yet made");
    const testsupport::ScopedVariable chosen("ZELVAR_FILTER_DIR", output.string());
    const ReferenceJob job{"weights", "export", 4, 2, {0.03f, 0.02f}, {}, {0.01f, 0.01f}, {}};
    std::vector<double> weights(FFTFilter::weightCount(4, 2));
    ASSERT_TRUE(FFTFilter::exportWeightsCsv(weights, job.width, job.height, job.l1[0], job.l1[1],
                                            job.pixel[0], job.pixel[1]));

    const std::vector<std::string> lines = fileLines(output / "fg_export.csv");
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines) {
        EXPECT_EQ(std::ranges::count(line, ','), 3) << line;
        EXPECT_TRUE(line.ends_with(',')) << line;
        EXPECT_EQ(line.find(',', 0), line.find('.') + 7) << "six decimals: " << line;
    }
    const std::vector<std::vector<double>> reference = testsupport::numpyReference({job});
    ASSERT_EQ(reference.size(), 1u);
    expectNear(weights, reference[0], 1.0, 1e-7, "exported weights");
    expectNear(numbersOf(lines, ','), reference[0], 1.0, 5e-7, "fg_export.csv");
    EXPECT_EQ(weights[0], 1.0); // the zero frequency is the peak of this Gaussian
}

TEST(FftTest, WritesTheSineAndItsSpectrum) {
    const testsupport::TempFolder folder;
    const testsupport::ScopedVariable chosen("ZELVAR_FILTER_DIR", folder.path().string());
    ASSERT_TRUE(fftTest());

    const std::vector<std::string> samples = fileLines(folder.file("data.txt"));
    const std::vector<std::string> magnitudes = fileLines(folder.file("resu.txt"));
    ASSERT_EQ(samples.size(), 128u);
    ASSERT_EQ(magnitudes.size(), 64u);
    std::vector<double> values = numbersOf(samples, '\n');
    const std::vector<double> spectrum = numbersOf(magnitudes, '\n');
    EXPECT_NEAR(spectrum[15], 64.0, 1e-6) << "bin 16 on line 16";
    for (std::size_t line = 0; line < spectrum.size(); ++line) {
        if (line != 15) {
            EXPECT_LT(spectrum[line], 1e-6) << "line " << line + 1;
        }
    }
    values.insert(values.end(), spectrum.begin(), spectrum.end());
    ReferenceJob job;
    job.kind = "ffttest";
    const std::vector<std::vector<double>> reference = testsupport::numpyReference({job});
    ASSERT_EQ(reference.size(), 1u);
    expectNear(values, reference[0], 1.0, 5e-7, "data.txt and resu.txt");
}

TEST(FilterOutputFiles, AFolderThatCannotBeMadeIsReportedAndNothingIsWritten) {
    const testsupport::TempFolder folder;
    std::ofstream(folder.file("plain file")) << "in the way";
    const auto blocked = folder.file("plain file") / "filter";
    const testsupport::ScopedVariable chosen("ZELVAR_FILTER_DIR", blocked.string());
    std::vector<double> weights(FFTFilter::weightCount(4, 2));

    testing::internal::CaptureStdout();
    EXPECT_FALSE(FFTFilter::exportWeightsCsv(weights, 4, 2, 0.03f, 0.02f, 0.01f, 0.01f));
    EXPECT_FALSE(fftTest());
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("ERROR: CANNOT WRITE " + (blocked / "fg_export.csv").string() +
                        ": Not a directory"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("ERROR: CANNOT WRITE " + (blocked / "data.txt").string()),
              std::string::npos)
        << said;
}

} // namespace
