#include "data/filter/fft_filter.h"

#include "data/filter/fftw_handles.h"
#include "platform/memory.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <utility>

namespace {

constexpr double pi = 3.14159265359;

// The Gaussian transmission constant of surface profile filters, sqrt(ln 2 / pi), as a float.
const float alpha = static_cast<float>(std::sqrt(std::log(2.0) / pi));

// Below this exponent exp() leaves double's range.
constexpr double lowestExponent = -700.0;

// One weight per wavelength: exp(-pi * (alpha * cut-off in samples / wavelength)^2), the
// quotient in float, the exponential in double, the weight kept as a float. The axis's largest
// weight is lifted into [1, 2) first, so that a long cut-off on a short axis (one row: every
// wavelength is 1) cannot underflow all weights to 0. Multiplying by a power of two changes no
// quotient of the later normalisation; an axis whose weights are all below double's range is
// shifted in the exponent instead.
std::vector<float> axisWeights(const std::vector<int32_t>& wavelengths, float cutoff, float pixel) {
    const float cutoffSamples = cutoff / pixel;
    std::vector<double> exponents(wavelengths.size());
    for (std::size_t k = 0; k < wavelengths.size(); ++k) {
        const double quotient = alpha * cutoffSamples / static_cast<float>(wavelengths[k]);
        exponents[k] = -pi * (quotient * quotient);
    }
    const double highest = exponents.empty() ? 0.0 : std::ranges::max(exponents);
    const double shift = std::isfinite(highest) && highest < lowestExponent ? highest : 0.0;
    const double largest = std::exp(highest - shift);
    const int lift = largest > 0.0 && std::isfinite(largest) ? -std::ilogb(largest) : 0;
    std::vector<float> weights(wavelengths.size());
    for (std::size_t k = 0; k < wavelengths.size(); ++k) {
        weights[k] = static_cast<float>(std::ldexp(std::exp(exponents[k] - shift), lift));
    }
    return weights;
}

// weights[j * n + i] = wy[j] * wx[i] (a float product); returns the largest product.
float gaussianProduct(std::span<double> weights, int32_t width, int32_t height, float cutoffX,
                      float cutoffY, float pixelX, float pixelY) {
    const std::vector<float> wx =
        axisWeights(FFTFilter::horizontalWavelengths(width), cutoffX, pixelX);
    const std::vector<float> wy =
        axisWeights(FFTFilter::verticalWavelengths(height), cutoffY, pixelY);
    float largest = 0.0f;
    std::size_t k = 0;
    for (const float y : wy) {
        for (const float x : wx) {
            const float product = y * x;
            weights[k++] = product;
            largest = std::max(largest, product);
        }
    }
    return largest;
}

// Each weight divided by `largest`; every weight 0 when none is above 0 (or the weights are not
// numbers), where the division would fill the grid with NaN.
void normalise(std::span<double> weights, double largest) {
    if (largest > 0.0) {
        for (double& weight : weights) {
            weight /= largest;
        }
    } else {
        std::ranges::fill(weights, 0.0);
    }
}

bool weightsFit(std::span<double> weights, int32_t width, int32_t height) {
    return width > 0 && height > 0 && weights.size() >= FFTFilter::weightCount(width, height);
}

// The Gaussian products divided by their largest, in the grid's part of `weights`, which it
// returns; nothing when the array cannot hold them.
std::span<double> normalisedGaussian(std::span<double> weights, int32_t width, int32_t height,
                                     float cutoffX, float cutoffY, float pixelX, float pixelY) {
    if (!weightsFit(weights, width, height)) {
        return {};
    }
    weights = weights.first(FFTFilter::weightCount(width, height));
    normalise(weights, gaussianProduct(weights, width, height, cutoffX, cutoffY, pixelX, pixelY));
    return weights;
}

// Weights, one per spectrum entry, left unset until a weight function writes every one: on a
// full-size grid clearing them first would cost as much as computing them.
struct Weights {
    std::unique_ptr<double[]> values;
    std::size_t count = 0;

    explicit Weights(std::size_t size)
        : values(std::make_unique_for_overwrite<double[]>(size)), count(size) {}
    std::span<double> all() const { return {values.get(), count}; }
};

bool isKnownType(std::string_view type) {
    return type == "hpf" || type == "lpf" || type == "bpf";
}

// The weights of a filter type, or none for a type that is not "hpf", "lpf" or "bpf".
Weights weightsOfType(std::string_view type, int32_t width, int32_t height, float l1x, float l1y,
                      float l2x, float l2y, float pixelX, float pixelY) {
    Weights weights(isKnownType(type) ? FFTFilter::weightCount(width, height) : 0);
    if (type == "hpf") {
        FFTFilter::highPassWeights(weights.all(), width, height, l1x, l1y, pixelX, pixelY);
    } else if (type == "lpf") {
        FFTFilter::lowPassWeights(weights.all(), width, height, l1x, l1y, pixelX, pixelY);
    } else if (type == "bpf") {
        FFTFilter::bandPassWeights(weights.all(), width, height, l1x, l1y, l2x, l2y, pixelX,
                                   pixelY);
    }
    return weights;
}

// Heights the view cannot draw (not a number, or beyond the float range it draws in) are gaps.
bool isMissing(double height) {
    return !std::isfinite(static_cast<float>(height));
}

// A gap would spread through the whole transform: the transform gets the mean of the heights
// that are there in its place (0 when there are none).
void copyFillingGaps(std::span<const double> heights, std::span<double> grid) {
    double sum = 0.0;
    std::size_t present = 0;
    for (const double height : heights) {
        if (!isMissing(height)) {
            sum += height;
            ++present;
        }
    }
    const double mean = present > 0 ? sum / static_cast<double>(present) : 0.0;
    std::ranges::transform(heights, grid.begin(),
                           [mean](double height) { return isMissing(height) ? mean : height; });
}

// The filtered grid shows the same holes as the open one.
void restoreGaps(std::span<const double> heights, std::span<double> grid) {
    for (std::size_t k = 0; k < heights.size(); ++k) {
        if (isMissing(heights[k])) {
            grid[k] = heights[k];
        }
    }
}

constexpr int64_t mostBytes = std::numeric_limits<int64_t>::max();

// `count` values of `bytes` each, saturated.
int64_t bytesOf(std::size_t count, int64_t bytes) {
    return count > static_cast<std::size_t>(mostBytes / bytes)
               ? mostBytes
               : static_cast<int64_t>(count) * bytes;
}

int64_t saturatedSum(std::initializer_list<int64_t> parts) {
    int64_t sum = 0;
    for (const int64_t part : parts) {
        sum = part > mostBytes - sum ? mostBytes : sum + part;
    }
    return sum;
}

// Filters with memory checked already; the output is written only once the plans are made.
FilterResult transform(std::span<const double> heights, std::span<double> output, int32_t width,
                       int32_t height, const Weights& weights, int threads) {
    const std::size_t samples = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    heights = heights.first(samples);
    output = output.first(samples);
    if (weights.count == 0) {
        // Every weight 0: the transforms would only turn zeros into zeros.
        std::ranges::fill(output, 0.0);
        restoreGaps(heights, output);
        return {};
    }
    zelvar::FftwComplexes spectrum = zelvar::allocateComplexes(weights.count);
    if (!spectrum) {
        return {FilterResult::Outcome::shortOfMemory};
    }
    // The gaps are filled in the output, which the forward transform reads and the inverse
    // writes. Estimate-only planning neither reads nor writes the arrays.
    zelvar::planWithThreads(threads);
    const zelvar::FftwPlan forward(
        fftw_plan_dft_r2c_2d(height, width, output.data(), spectrum.get(), FFTW_ESTIMATE));
    const zelvar::FftwPlan inverse(
        fftw_plan_dft_c2r_2d(height, width, spectrum.get(), output.data(), FFTW_ESTIMATE));
    if (!forward || !inverse) {
        return {FilterResult::Outcome::cannotPlan};
    }
    copyFillingGaps(heights, output);
    fftw_execute(forward.get());
    // The transforms are unnormalised: the division by the sample count rides on the weights.
    const double scale = 1.0 / static_cast<double>(samples);
    for (std::size_t k = 0; k < weights.count; ++k) {
        const double weight = weights.values[k] * scale;
        spectrum[k][0] *= weight;
        spectrum[k][1] *= weight;
    }
    fftw_execute(inverse.get());
    restoreGaps(heights, output);
    return {};
}

} // namespace

bool FFTFilter::fitsGrid(std::size_t size, int32_t width, int32_t height) {
    return width > 0 && height > 0 &&
           static_cast<std::size_t>(width) * static_cast<std::size_t>(height) <= size;
}

std::size_t FFTFilter::weightCount(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) {
        return 0;
    }
    return static_cast<std::size_t>(spectrumColumns(width)) * static_cast<std::size_t>(height);
}

std::vector<int32_t> FFTFilter::horizontalWavelengths(int32_t width) {
    if (width <= 0) {
        return {};
    }
    std::vector<int32_t> wavelengths(static_cast<std::size_t>(spectrumColumns(width)));
    wavelengths[0] = width;
    for (int32_t i = 1; i < spectrumColumns(width); ++i) {
        wavelengths[static_cast<std::size_t>(i)] = width / i;
    }
    return wavelengths;
}

std::vector<int32_t> FFTFilter::verticalWavelengths(int32_t height) {
    if (height <= 0) {
        return {};
    }
    std::vector<int32_t> wavelengths(static_cast<std::size_t>(height));
    wavelengths[0] = height;
    for (int32_t j = 1; j < height; ++j) {
        const int32_t frequency = j <= height / 2 ? j : j - height;
        wavelengths[static_cast<std::size_t>(j)] = height / frequency;
    }
    return wavelengths;
}

void FFTFilter::lowPassWeights(std::span<double> weights, int32_t width, int32_t height,
                               float cutoffX, float cutoffY, float pixelX, float pixelY) {
    weights = normalisedGaussian(weights, width, height, cutoffX, cutoffY, pixelX, pixelY);
    if (!weights.empty()) {
        weights[0] = 1.0;
    }
}

void FFTFilter::highPassWeights(std::span<double> weights, int32_t width, int32_t height,
                                float cutoffX, float cutoffY, float pixelX, float pixelY) {
    weights = normalisedGaussian(weights, width, height, cutoffX, cutoffY, pixelX, pixelY);
    for (double& weight : weights) {
        weight = 1.0 - weight;
    }
    if (!weights.empty()) {
        weights[0] = 0.0;
    }
}

void FFTFilter::bandPassWeights(std::span<double> weights, int32_t width, int32_t height, float l1x,
                                float l1y, float l2x, float l2y, float pixelX, float pixelY) {
    if (!weightsFit(weights, width, height)) {
        return;
    }
    weights = weights.first(weightCount(width, height));
    highPassWeights(weights, width, height, l2x, l2y, pixelX, pixelY);
    const Weights lowPass(weights.size());
    lowPassWeights(lowPass.all(), width, height, l1x, l1y, pixelX, pixelY);
    double largest = 0.0;
    for (std::size_t k = 0; k < weights.size(); ++k) {
        weights[k] *= lowPass.values[k];
        largest = std::max(largest, weights[k]);
    }
    normalise(weights, static_cast<float>(largest));
}

int64_t FFTFilter::workBytes(int32_t width, int32_t height, std::string_view type) {
    const std::size_t count = weightCount(width, height);
    if (count == 0 || !isKnownType(type)) {
        return 0;
    }
    // The band pass holds its low-pass weights beside the others while it multiplies them.
    const int64_t weights = bytesOf(count, type == "bpf" ? 2 * sizeof(double) : sizeof(double));
    const int64_t spectrum = bytesOf(count, sizeof(fftw_complex));
    // FFTW's plans, twiddle factors and buffers: measured at about 1 MiB on one thread for grids
    // up to 4096 x 3000; with room to spare for sizes that plan less kindly.
    const int64_t fftwWork = (int64_t{4} << 20) + spectrum / 16;
    return saturatedSum({weights, spectrum, fftwWork});
}

FilterResult FFTFilter::filterHeights(std::span<const double> heights, std::span<double> output,
                                      int32_t width, int32_t height, float l1x, float l1y,
                                      float l2x, float l2y, float pixelX, float pixelY,
                                      std::string_view type) {
    if (!fitsGrid(heights.size(), width, height) || !fitsGrid(output.size(), width, height)) {
        return {FilterResult::Outcome::badGrid};
    }
    // FFTW stops the program when its own allocations fail, so nothing starts unless everything
    // fits; the workers' threads get what is left.
    const int64_t needed = workBytes(width, height, type);
    const int64_t available = zelvar::availableMemoryBytes();
    if (needed > available) {
        return {FilterResult::Outcome::shortOfMemory, needed - available};
    }
    try {
        const Weights weights =
            weightsOfType(type, width, height, l1x, l1y, l2x, l2y, pixelX, pixelY);
        return transform(heights, output, width, height, weights,
                         zelvar::threadsThatFit(available - needed));
    } catch (const std::bad_alloc&) {
        return {FilterResult::Outcome::shortOfMemory};
    }
}

void FFTFilter::setData(resFile record) {
    static_cast<resFile&>(*this) = std::move(record);
}
