/*
 * Builds the drawn surface and its colours from a loaded result record, writing into vertex and
 * colour arrays that the caller owns. setModelValues stores the arrays and the record, and
 * updateModel then computes the mean, variance and deviation only for a grid they were not yet
 * computed for, sets the automatic height scale unless it is manual, and builds the geometry.
 * Vertex positions are built by bands of rows on worker threads, and the bands' height extremes
 * become the record's z range. Heat-map colours read the heights already written into the vertex
 * array, so positions must be built before colours.
 */
#include "view/model/surface_model.h"

#include "platform/log_line.h"
#include "platform/stopwatch.h"
#include "view/model/heat_map.h"
#include "view/model/surface_band.h"
#include "view/model/worker_threads.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <vector>

namespace {

using zelvar::verticesPerCell;

// Which of a key quad's six vertices lie at its bottom edge (and take the lower stop).
constexpr int64_t keyCornerBelow[verticesPerCell] = {0, 1, 0, 0, 1, 1};

void putVec3(float* out, glm::vec3 value) {
    out[0] = value.x;
    out[1] = value.y;
    out[2] = value.z;
}

// Image pixels as vertex colours: 24-bit pixels are blue, green, red, 255 giving 1; 8-bit pixels
// are grey levels, 255 giving 255/256.
glm::vec3 pixelColour(const uint8_t* pixels, int64_t index, int bits) {
    if (bits == 24) {
        constexpr float perLevel = 1.0f / 255.0f;
        // Pixel index i starts at byte 3i, and the bytes run blue, green, red, so they are
        // reversed into red, green, blue.
        const uint8_t* bgr = pixels + index * 3;
        return glm::vec3(bgr[2], bgr[1], bgr[0]) * perLevel;
    }
    constexpr float perGreyLevel = 1.0f / 256.0f;
    return glm::vec3(static_cast<float>(pixels[index]) * perGreyLevel);
}

} // namespace

SurfaceModel::SurfaceModel(float* vertexArray, float* colourArray, resFile record, float scale,
                           bool manual, bool colourByHeight) {
    setModelValues(vertexArray, colourArray, std::move(record), scale, manual, colourByHeight);
}

// Zero when the record has no heights; a negative width also gives zero, so the loops below never
// run on it.
int64_t SurfaceModel::columns() const {
    return res.heights ? std::max<int64_t>(res.width, 0) : 0;
}

int64_t SurfaceModel::rows() const {
    return res.heights ? std::max<int64_t>(res.height, 0) : 0;
}

int64_t SurfaceModel::drawnColumns() const {
    return zelvar::sampledPoints(columns(), step);
}

int64_t SurfaceModel::drawnRows() const {
    return zelvar::sampledPoints(rows(), step);
}

int64_t SurfaceModel::pointCount() const {
    return drawnColumns() * drawnRows();
}

// Falls back to the raw heights while no filtered grid exists, so asking for filtered heights
// never gives null when raw ones are loaded.
const double* SurfaceModel::sourceHeights(bool filtered) const {
    return filtered && filteredHeights ? filteredHeights : res.heights.get();
}

void SurfaceModel::setModelValues(float* vertexArray, float* colourArray, resFile record,
                                  float scale, bool manual, bool colourByHeight, MeshParts parts) {
    vertices = vertexArray;
    colours = colourArray;
    res = std::move(record);
    autoScale = scale;
    manualScale = manual;
    heatMap = colourByHeight;
    updateModel(parts);
}

void SurfaceModel::updateModel(MeshParts parts) {
    // Every rebuild tells the three steps; the load computed the values already, so only a new
    // grid needs them again.
    const bool newGrid = !statisticsHeld();
    logLine("Setting Mean...");
    if (newGrid) {
        setMean();
    }
    logLine("Setting Variance...");
    if (newGrid) {
        setVariance();
    }
    logLine("Setting SD...");
    if (newGrid) {
        setSD();
        statisticsGrid = res.heights;
    }
    // Recomputed on every rebuild, not only for a new grid, so a manual scale is the only one that
    // survives a rebuild.
    if (!manualScale) {
        logLine("Setting AS...");
        setAutoScale();
    }
    buildGeometry(useFiltered, parts);
}

void SurfaceModel::computeStatistics() {
    setMean();
    setVariance();
    setSD();
    statisticsGrid = res.heights;
    if (!manualScale) {
        setAutoScale();
    }
}

// An expired pointer means the grid the statistics came from has been freed, so they are not held.
bool SurfaceModel::statisticsHeld() const {
    // Owners, not addresses, are compared: a new grid may take the memory of a freed one.
    return !statisticsGrid.expired() && !statisticsGrid.owner_before(res.heights) &&
           !res.heights.owner_before(statisticsGrid);
}

// Averages `term` over the heights isDrawableHeight accepts; the others count neither in the sum
// nor in the divisor. The grid is split into vertexWorkers shares, and each worker fills only its
// own slot of `parts`, so no lock is needed. It gives 0 when no height counts.
template <typename Term> double SurfaceModel::gridAverage(Term term) const {
    struct Part {
        double sum = 0.0;
        int64_t counted = 0;
    };
    const int64_t samples = columns() * rows();
    const double* heights = res.heights.get();
    std::array<Part, vertexWorkers> parts{};
    zelvar::runOnWorkers(vertexWorkers, [&](int k) {
        const zelvar::WorkerShare share = zelvar::shareOf(samples, vertexWorkers, k);
        Part part;
        for (int64_t i = share.first; i < share.end; ++i) {
            if (zelvar::isDrawableHeight(heights[i])) {
                part.sum += term(heights[i]);
                ++part.counted;
            }
        }
        parts[static_cast<std::size_t>(k)] = part;
    });
    Part total;
    for (const Part& part : parts) {
        total.sum += part.sum;
        total.counted += part.counted;
    }
    return total.counted == 0 ? 0.0 : total.sum / static_cast<double>(total.counted);
}

void SurfaceModel::setMean() {
    // The mean of heights within the float range is within it too.
    wideMean = gridAverage([](double height) { return height; });
    mean = static_cast<float>(wideMean);
}

// The squared distance from the double mean, divided by the count: heights 1 and 3 give a mean of
// 2 and a variance of 1.
void SurfaceModel::setVariance() {
    wideVariance = gridAverage([m = wideMean](double height) {
        const double d = height - m;
        return d * d;
    });
    // Clamped before the cast, so a variance beyond the float range gives FLT_MAX rather than
    // infinity.
    variance = static_cast<float>(std::min<double>(wideVariance, FLT_MAX));
}

void SurfaceModel::setSD() {
    // A variance saturated at the largest float stands for the wide one behind it.
    const double v = variance < FLT_MAX ? static_cast<double>(variance) : wideVariance;
    stdDev = static_cast<float>(std::sqrt(v));
}

// Scales the heights so that one deviation is drawn as 5% of the grid's width. With 2000 columns
// and a deviation of 1 µm, the sum is 0.05 × 2000 / 1 / 1000 = 0.1 view units, and 0.1 / 2.7e-5 ≈
// 3704. The result is used as a zScale.
void SurfaceModel::setAutoScale() {
    const float scale =
        ((0.05f * static_cast<float>(columns())) / stdDev / zelvar::gridStepsPerViewUnit) /
        static_cast<float>(zelvar::heightUnit);
    // A flat grid divides by a zero deviation; its infinite scale would put the surface at
    // infinity and make the scale slider's range unusable.
    autoScale = std::isfinite(scale) ? scale : flatGridScale;
    defaultAutoScale = autoScale;
}

// Positions come first because heat-map colours read each point's height from the vertex array.
void SurfaceModel::buildGeometry(bool filtered, MeshParts parts, int workers) {
    if (parts.positions) {
        const zelvar::Stopwatch vertexStart;
        buildVertices(filtered, workers);
        logLine("Vertex Time: ", vertexStart.milliseconds(), " milliseconds");
    } else {
        // The vertices stand as last built; the lines tell the extremes they hold.
        logLine("Non-Detailed Rendering");
        logExtremes();
    }
    if (!parts.colours) {
        return;
    }
    const zelvar::Stopwatch colourStart;
    if (heatMap) {
        setHeatMapColours(zelvar::heatMapStops);
    } else if (bitmapColours) {
        setBitmapColours();
    } else {
        setGreyColours();
    }
    logLine("Colour Time: ", colourStart.milliseconds(), " milliseconds");
}

// Each worker gets a share of the rows and writes only the slots of its drawn points. Its extremes
// land in its own entry of `found` and are merged after runOnWorkers. The step is raised to at
// least 1 so that buildBand never divides by zero.
void SurfaceModel::buildVertices(bool filtered, int workers) {
    logLine("Non-Detailed Rendering");
    const double* source = sourceHeights(filtered);
    const int64_t width = columns();
    const int64_t height = rows();
    zelvar::HeightExtremes extremes;
    if (source && width > 0 && height > 0) {
        workers = std::max(workers, 1);
        std::vector<zelvar::HeightExtremes> found(static_cast<std::size_t>(workers));
        zelvar::runOnWorkers(workers, [&](int k) {
            const zelvar::WorkerShare share = zelvar::shareOf(height, workers, k);
            const zelvar::SurfaceBand band{source,    width,
                                           height,    share.first,
                                           share.end, std::max<int64_t>(step, 1),
                                           vertices,  {crop, cropMin, cropMax}};
            found[static_cast<std::size_t>(k)] = zelvar::buildBand(band);
        });
        for (const zelvar::HeightExtremes& bandExtremes : found) {
            extremes.merge(bandExtremes);
        }
    }
    // Zero extremes keep the z range and the heat map finite when no height was taken in.
    if (extremes.empty()) {
        extremes = {0.0f, 0.0f, 0.0f, 0.0f}; // no grid, or nothing but NaN in it
    }
    trueMax = extremes.trueMax;
    trueMin = extremes.trueMin;
    zMin = extremes.zMin;
    zMax = extremes.zMax;
    // The record's z range is the crop-clamped one, not the raw one.
    res.setZRange(zMin, zMax);
    logExtremes();
}

void SurfaceModel::logExtremes() const {
    logLine("True Min: ", trueMin);
    logLine("True Max: ", trueMax);
    logLine("zMin: ", zMin);
    logLine("zMax: ", zMax);
    logLine("cropMin: ", cropMin);
    logLine("cropMax: ", cropMax);
}

void SurfaceModel::setHeatMapColours(std::span<const glm::vec3> stops) {
    if (!vertices || !colours) {
        return;
    }
    // The global range, when chosen, lets several surfaces share one colour scale; otherwise the
    // range is this surface's clamped extremes.
    const zelvar::HeatMapScale scale(stops, useGlobalRange ? globalMin : zMin,
                                     useGlobalRange ? globalMax : zMax);
    const int64_t points = pointCount();
    // A point's colour depends on its own height only, so the workers share the points.
    zelvar::runOnWorkers(vertexWorkers, [&](int k) {
        const zelvar::WorkerShare share = zelvar::shareOf(points, vertexWorkers, k);
        for (int64_t i = share.first; i < share.end; ++i) {
            // The stored z is the crop-clamped height, not yet scaled, so it is on the same scale
            // as zMin and zMax.
            putVec3(colours + i * 3, scale.colourOf(vertices[i * 3 + 2]));
        }
    });
}

// Samples the image at the same step as the vertices, so colour slot i belongs to vertex i.
void SurfaceModel::setBitmapColours() {
    const int bits = res.readBitmap();
    const int64_t width = columns();
    const int64_t height = rows();
    logLine("BMP ARRAY ", 8);
    logLine("RES WIDTH ", width);
    // The return value tells whether this read succeeded; the buffer may still hold an earlier
    // image. Only an image of the grid's size can colour every vertex from within the buffer.
    const int64_t bytesPerPixel = bits / 8;
    // For example, a 24-bit image for a 100 × 50 grid must be 100 × 50 pixels and hold at least
    // 15000 bytes.
    const bool matches = (bits == 8 || bits == 24) && bits == res.bitmapBits && res.bitmapPixels &&
                         res.bitmapWidth == width && res.bitmapHeight == height &&
                         res.bitmapBytes >= width * height * bytesPerPixel;
    if (!matches) {
        logLine("Image does not match the grid: grey colours");
        setGreyColours();
        return;
    }
    // Checked after the match test, so a mismatch still goes through setGreyColours, which checks
    // for a null array itself.
    if (!colours) {
        return;
    }
    const uint8_t* pixels = res.bitmapPixels.get();
    float* out = colours;
    for (int64_t j = 0; j < drawnRows(); ++j) {
        const int64_t r = zelvar::sampledIndex(j, height, step);
        for (int64_t i = 0; i < drawnColumns(); ++i) {
            const int64_t c = zelvar::sampledIndex(i, width, step);
            putVec3(out, pixelColour(pixels, r * width + c, bits));
            out += 3;
        }
    }
}

void SurfaceModel::setGreyColours() {
    if (colours) {
        // Every component is 0.5, which gives mid grey for all drawn points.
        std::fill_n(colours, pointCount() * zelvar::floatsPerVertex, 0.5f);
    }
}

// Stacks one quad per neighbouring pair of stops, from the key's top downwards. The top edge of
// quad i takes stops[i] and the bottom edge stops[i + 1], so the colour blends across the quad.
// With 5 stops and keyHeight 1 there are 4 quads of 0.25, and the first has its top at
// keyPosition.y + 0.5. Both arrays need (stops − 1) × 6 × 3 floats.
void SurfaceModel::buildKeyGeometry(std::span<const glm::vec3> stops, float* keyVertices,
                                    float* keyColours, float keyHeight, float keyWidth,
                                    glm::vec2 keyPosition) {
    if (stops.size() < 2) {
        return; // no pair of stops to shade between
    }
    const auto quads = static_cast<int64_t>(stops.size()) - 1;
    const float quadHeight = keyHeight / static_cast<float>(quads);
    const float left = keyPosition.x - keyWidth / 2.0f;
    const float right = keyPosition.x + keyWidth / 2.0f;
    for (int64_t i = 0; i < quads; ++i) {
        const float top = keyPosition.y + keyHeight / 2.0f - static_cast<float>(i) * quadHeight;
        const float bottom = top - quadHeight;
        const glm::vec3 corners[verticesPerCell] = {{left, top, 0.0f},    {left, bottom, 0.0f},
                                                    {right, top, 0.0f},   {right, top, 0.0f},
                                                    {left, bottom, 0.0f}, {right, bottom, 0.0f}};
        for (int64_t v = 0; v < verticesPerCell; ++v) {
            const int64_t slot = (i * verticesPerCell + v) * 3;
            putVec3(keyVertices + slot, corners[v]);
            putVec3(keyColours + slot, stops[static_cast<std::size_t>(i + keyCornerBelow[v])]);
        }
    }
}

// The flag is set after the build, but the build is asked for filtered heights directly, so it
// does not depend on the flag.
void SurfaceModel::useFilteredHeights() {
    buildGeometry(true);
    useFiltered = true;
}

// Clamps whatever the crop switch says, to cropMin and cropMax. Only z is touched, the third float
// of each point from index 2 on.
void SurfaceModel::clampToCrop(float* vertexArray) const {
    const zelvar::CropClamp clamp{true, cropMin, cropMax};
    const int64_t floats = pointCount() * zelvar::floatsPerVertex;
    for (int64_t i = 2; i < floats; i += 3) {
        vertexArray[i] = clamp.apply(vertexArray[i]);
    }
}

// Logs at most the first ten values.
void SurfaceModel::printBuffer(std::span<const double> values) {
    const std::size_t shown = std::min<std::size_t>(values.size(), 10);
    for (std::size_t i = 0; i < shown; ++i) {
        logLine(" BUFFER ", i, "   === ", values[i]);
    }
}
