// The band filter of height grids: Gaussian low, high and band pass weights applied to the grid's
// two-dimensional real FFT, plus the raw height readers and roughness statistics that go with
// it. Everything here is a pure function over arrays; the object itself only carries a record.
#pragma once

#include "data/records/res_file.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A filtered grid with the size it was made for. The view draws it only over a grid of that size.
struct FilteredHeights {
    std::shared_ptr<double[]> heights; // width x height, row-major
    int32_t width = 0;
    int32_t height = 0;
};

// Grids are W columns x H rows, row-major (index r * W + c). Spectra and weights are H rows x
// n = W / 2 + 1 columns (index j * n + i), the layout of FFTW's two-dimensional real-to-complex
// output: column i is the horizontal frequency i, row j the vertical frequency j up to H / 2 and
// j - H above. Cut-offs and pixel sizes are in millimetres.
// What became of one filtering; true when the output holds the filtered grid.
struct FilterResult {
    enum class Outcome { filtered, badGrid, shortOfMemory, cannotPlan };
    Outcome outcome = Outcome::filtered;
    int64_t bytesShort = 0; // with shortOfMemory: how much more the filter needed, 0 if unknown
    explicit operator bool() const { return outcome == Outcome::filtered; }
};

class FFTFilter : public resFile {
  public:
    static constexpr std::size_t rawHeaderSize = 256;

    // Spectrum columns of a grid of `width` columns.
    static int32_t spectrumColumns(int32_t width) { return width / 2 + 1; }
    // Values in the spectrum or weights of a grid; 0 when a size is not positive.
    static std::size_t weightCount(int32_t width, int32_t height);
    // Whether an array of `size` values holds a grid of positive width and height.
    static bool fitsGrid(std::size_t size, int32_t width, int32_t height);

    // Filters `heights` into `output` (both width x height) with the type "hpf" (L1 cut-offs),
    // "lpf" (L1 cut-offs) or "bpf" (high pass at L2 times low pass at L1). Any other type gives an
    // all-zero output. Missing heights (not drawable: not a number, or beyond the float range)
    // are filled with the mean of the others for the transform, and the output keeps them where
    // the input has them. The memory the filter needs beside the two grids is checked before
    // anything is allocated. The output is untouched when the sizes are not positive or an array
    // is shorter than the grid (badGrid), when the memory is short (shortOfMemory), or when FFTW
    // cannot plan the transforms (cannotPlan).
    static FilterResult filterHeights(std::span<const double> heights, std::span<double> output,
                                      int32_t width, int32_t height, float l1x, float l1y,
                                      float l2x, float l2y, float pixelX, float pixelY,
                                      std::string_view type);
    // Bytes filterHeights allocates for a grid and type, beside the input and output grids: its
    // weights, the spectrum and FFTW's work space. Saturates instead of overflowing.
    static int64_t workBytes(int32_t width, int32_t height, std::string_view type);

    // Gaussian weights normalised to their largest value. The low pass keeps the zero frequency
    // at 1 and the high pass (1 - low pass) removes it. When no weight is above 0 (the cut-off is
    // so long that every weight underflows), the normalised low-pass weights are 0: the low pass
    // keeps only the mean and the high pass everything but the mean. `weights` holds
    // weightCount(width, height) values.
    static void lowPassWeights(std::span<double> weights, int32_t width, int32_t height,
                               float cutoffX, float cutoffY, float pixelX, float pixelY);
    static void highPassWeights(std::span<double> weights, int32_t width, int32_t height,
                                float cutoffX, float cutoffY, float pixelX, float pixelY);
    // High pass at the L2 cut-offs times low pass at L1, scaled to a largest weight of 1; all 0
    // when the product is 0 everywhere (an L2 of 0 removes everything).
    static void bandPassWeights(std::span<double> weights, int32_t width, int32_t height, float l1x,
                                float l1y, float l2x, float l2y, float pixelX, float pixelY);

    // The wavelengths in samples behind the weights, by integer division: W / i along a row
    // (index 0 repeats index 1) and H / f down a column, f the signed frequency of the row.
    static std::vector<int32_t> horizontalWavelengths(int32_t width);
    static std::vector<int32_t> verticalWavelengths(int32_t height);

    // Weights of the export's own Gaussian form, normalised to their largest value, into
    // `weights` and into "fg_export.csv" in filterOutputFolder(): one line per row, each value
    // written as "%f,". False, and reported, when the file cannot be written.
    static bool exportWeightsCsv(std::span<double> weights, int32_t width, int32_t height,
                                 float cutoffX, float cutoffY, float pixelX, float pixelY);

    // Reads the 64-bit samples of a `.res` file into `destination`, whatever the header's number
    // type says. A file whose grid (from its header) does not fit the destination or whose size is
    // negative is refused, leaving the destination untouched. False then, when the file cannot be
    // opened, and when it is shorter than its grid (the destination then holds what was read).
    static bool readRawHeights(const std::string& path, std::span<double> destination);
    // Copies the first 256 bytes of the file; false, with the destination untouched, when the
    // file cannot be opened or is shorter.
    static bool readRawHeader(std::span<uint8_t, rawHeaderSize> destination,
                              const std::string& path);

    // Roughness statistics. A grid whose sizes are not positive or that is shorter than
    // width x height, and an empty profile, give 0.
    static double meanAbsDeviation(std::span<const double> grid, int32_t width, int32_t height);
    static double meanAbsDeviationByRows(std::span<const double> grid, int32_t width,
                                         int32_t height);
    static double meanAbsDeviationByColumns(std::span<const double> grid, int32_t width,
                                            int32_t height);
    static double maxValue(std::span<const double> values);
    static double minValue(std::span<const double> values);
    // Mean of (largest - smallest) over `segments` equal segments of n / segments values; the
    // remainder is ignored. 0 without segments; empty segments add 0.
    static double meanPeakToValley(std::span<const double> values, int32_t segments);
    // Mean spacing (mm) of the profile elements between zero crossings, two crossings to an
    // element; 0 with fewer than two elements.
    static double meanCrossingSpacing(std::span<const double> profile, float pixelSize);
    // Mean over the rows whose spacing is not 0; 0 when there is no such row.
    static double meanCrossingSpacingByRows(std::span<const double> grid, float pixelSize,
                                            int32_t width, int32_t height);

    // The filter's own record, which its own dialog filters.
    void setData(resFile record);
};
