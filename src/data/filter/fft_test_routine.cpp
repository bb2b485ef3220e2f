/*
 * Checks FFTW's one-dimensional real transform on a known signal: a sine fills the samples, which
 * are written out, transformed, and the magnitudes of the bins above zero are written out too. The
 * arrays and the plan are FFTW handles, so every early return frees them.
 */
#include "data/filter/fft_test_routine.h"

#include "data/filter/fftw_handles.h"
#include "data/filter/filter_output.h"

#include <cmath>
#include <string>

namespace {

constexpr int sampleCount = 128;
// A real transform of 128 samples yields 128 / 2 + 1 = 65 complex bins, numbered 0 to 64.
constexpr int binCount = sampleCount / 2 + 1;
constexpr int periods = 16;

std::string lines(const double* values, int first, int last) {
    std::string text;
    for (int i = first; i <= last; ++i) {
        zelvar::appendFixed(text, values[i]);
        text += '\n';
    }
    return text;
}

} // namespace

bool fftTest() {
    const zelvar::FftwReals samples = zelvar::allocateReals(sampleCount);
    const zelvar::FftwComplexes spectrum = zelvar::allocateComplexes(binCount);
    const zelvar::FftwReals magnitudes = zelvar::allocateReals(binCount);
    if (!samples || !spectrum || !magnitudes) {
        return false;
    }
    const zelvar::FftwPlan plan(
        fftw_plan_dft_r2c_1d(sampleCount, samples.get(), spectrum.get(), FFTW_ESTIMATE));
    if (!plan) {
        return false;
    }
    for (int i = 0; i < sampleCount; ++i) {
        // Sixteen whole periods over 128 samples put the energy in bin 16, with magnitude about
        // 128 / 2 = 64, and leave the other bins near 0.
        samples[i] = std::sin(6.28318530718 * i * periods / sampleCount);
    }
    if (!zelvar::writeFilterOutput("data.txt", lines(samples.get(), 0, sampleCount - 1))) {
        return false;
    }
    fftw_execute(plan.get());
    for (int k = 0; k < binCount; ++k) {
        magnitudes[k] =
            std::sqrt(spectrum[k][0] * spectrum[k][0] + spectrum[k][1] * spectrum[k][1]);
    }
    // Bin 0, the mean, is left out, so the file holds 64 lines.
    return zelvar::writeFilterOutput("resu.txt", lines(magnitudes.get(), 1, binCount - 1));
}
