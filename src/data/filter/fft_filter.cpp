#include "data/filter/fft_filter.h"

#include "data/filter/fftw_handles.h"

#include <algorithm>
#include <cmath>
#include <memory>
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

// The weights of a filter type, or none for a type that is not "hpf", "lpf" or "bpf".
Weights weightsOfType(std::string_view type, int32_t width, int32_t height, float l1x, float l1y,
                      float l2x, float l2y, float pixelX, float pixelY) {
    Weights weights(FFTFilter::weightCount(width, height));
    if (type == "hpf") {
        FFTFilter::highPassWeights(weights.all(), width, height, l1x, l1y, pixelX, pixelY);
    } else if (type == "lpf") {
        FFTFilter::lowPassWeights(weights.all(), width, height, l1x, l1y, pixelX, pixelY);
    } else if (type == "bpf") {
        FFTFilter::bandPassWeights(weights.all(), width, height, l1x, l1y, l2x, l2y, pixelX,
                                   pixelY);
    } else {
        weights.count = 0;
    }
    return weights;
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

bool FFTFilter::filterHeights(std::span<const double> heights, std::span<double> output,
                              int32_t width, int32_t height, float l1x, float l1y, float l2x,
                              float l2y, float pixelX, float pixelY, std::string_view type) {
    if (!fitsGrid(heights.size(), width, height) || !fitsGrid(output.size(), width, height)) {
        return false;
    }
    const std::size_t samples = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const Weights weights = weightsOfType(type, width, height, l1x, l1y, l2x, l2y, pixelX, pixelY);
    if (weights.count == 0) {
        // Every weight 0: the transforms would only turn zeros into zeros.
        std::fill_n(output.begin(), samples, 0.0);
        return true;
    }

    zelvar::FftwComplexes spectrum = zelvar::allocateComplexes(weights.count);
    if (!spectrum) {
        return false;
    }
    // Both plans are made before any array is written. Estimate-only planning neither reads nor
    // writes the arrays, so the caller's heights stay as they are (the forward transform
    // preserves its input too); a measuring planner would overwrite them.
    zelvar::planOnAllCores();
    const zelvar::FftwPlan forward(
        fftw_plan_dft_r2c_2d(height, width, const_cast<double*>(heights.data()), spectrum.get(),
                             FFTW_ESTIMATE | FFTW_PRESERVE_INPUT));
    const zelvar::FftwPlan inverse(
        fftw_plan_dft_c2r_2d(height, width, spectrum.get(), output.data(), FFTW_ESTIMATE));
    if (!forward || !inverse) {
        return false;
    }
    fftw_execute(forward.get());
    // The transforms are unnormalised: the division by the sample count rides on the weights.
    const double scale = 1.0 / static_cast<double>(samples);
    for (std::size_t k = 0; k < weights.count; ++k) {
        const double weight = weights.values[k] * scale;
        spectrum[k][0] *= weight;
        spectrum[k][1] *= weight;
    }
    fftw_execute(inverse.get());
    return true;
}

void FFTFilter::setData(resFile record) {
    static_cast<resFile&>(*this) = std::move(record);
}
