/*
 * Builds Gaussian weights over the half spectrum as the product of a horizontal and a vertical
 * factor. It divides them by the largest product and writes them into the caller's array and, as
 * comma-terminated rows, into fg_export.csv.
 */
#include "data/filter/fft_filter.h"
#include "data/filter/filter_output.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double twoPiSquared = (2.0 * 3.14159265359) * (2.0 * 3.14159265359);

// exp(-(2 pi)^2 * (cut-off / extent)^2 * f^2) over the signed frequencies f (cycles per mm) of
// the given frequency indices, extent = samples * pixel size.
std::vector<float> exportAxisWeights(int32_t count, int32_t samples, float cutoff, float pixel) {
    const float extent = static_cast<float>(samples) * pixel;
    const float ratio = cutoff / extent;
    std::vector<float> weights(static_cast<std::size_t>(count));
    for (int32_t k = 0; k < count; ++k) {
        // With 8 samples, indices 5 to 7 map to frequencies -3 to -1. The horizontal axis has W /
        // 2 + 1 indices and never reaches this case.
        const int32_t signedIndex = k <= samples / 2 ? k : k - samples;
        const float frequency = static_cast<float>(signedIndex) / extent;
        weights[static_cast<std::size_t>(k)] =
            static_cast<float>(std::exp(-twoPiSquared * (ratio * ratio) * (frequency * frequency)));
    }
    return weights;
}

} // namespace

bool FFTFilter::exportWeightsCsv(std::span<double> weights, int32_t width, int32_t height,
                                 float cutoffX, float cutoffY, float pixelX, float pixelY) {
    const std::size_t count = weightCount(width, height);
    if (count == 0 || weights.size() < count) {
        return false;
    }
    const int32_t columns = spectrumColumns(width);
    const std::vector<float> wx = exportAxisWeights(columns, width, cutoffX, pixelX);
    const std::vector<float> wy = exportAxisWeights(height, height, cutoffY, pixelY);
    // All values are divided by this maximum. At frequency 0 both factors are exp(0) = 1, so the
    // maximum is normally 1.
    float largest = 0.0f;
    for (const float y : wy) {
        for (const float x : wx) {
            largest = std::max(largest, y * x);
        }
    }
    std::string text;
    std::size_t k = 0;
    for (const float y : wy) {
        for (const float x : wx) {
            // A largest weight of 0 (or not a number) would make every value NaN.
            weights[k] = largest > 0.0f ? static_cast<double>(y * x) / largest : 0.0;
            // The value written is the one just stored, so the file matches the array up to six
            // decimals.
            zelvar::appendFixed(text, weights[k++]);
            text += ',';
        }
        text += '\n';
    }
    return zelvar::writeFilterOutput("fg_export.csv", text);
}
