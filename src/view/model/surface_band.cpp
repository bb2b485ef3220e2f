#include "view/model/surface_band.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zelvar {

namespace {

// The drawable heights of a block: their sum and count, and the lowest and the highest with where
// each stands first. The height farthest from the block's mean is one of those two, so one pass
// over the block finds it.
struct BlockHeights {
    double sum = 0.0;
    int64_t counted = 0;
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -std::numeric_limits<double>::infinity();
    int64_t lowestAt = 0;
    int64_t highestAt = 0;

    double extreme() const {
        if (counted == 0) {
            return std::numeric_limits<double>::quiet_NaN();
        }
        const double mean = sum / static_cast<double>(counted);
        const double below = std::abs(lowest - mean);
        const double above = std::abs(highest - mean);
        // On a tie the one that comes first in row order.
        if (below == above) {
            return lowestAt < highestAt ? lowest : highest;
        }
        return below > above ? lowest : highest;
    }
};

BlockHeights measureBlock(const double* heights, int64_t width, PointSpan rows, PointSpan columns) {
    BlockHeights block;
    for (int64_t r = rows.first; r < rows.end; ++r) {
        for (int64_t c = columns.first; c < columns.end; ++c) {
            const int64_t at = r * width + c;
            const double z = heights[at];
            if (!isDrawableHeight(z)) {
                continue;
            }
            block.sum += z;
            ++block.counted;
            if (z < block.lowest) {
                block.lowest = z;
                block.lowestAt = at;
            }
            if (z > block.highest) {
                block.highest = z;
                block.highestAt = at;
            }
        }
    }
    return block;
}

// Takes a drawable height into the extremes.
void takeIn(HeightExtremes& extremes, float z, const CropClamp& crop) {
    const float clamped = crop.apply(z);
    extremes.trueMin = z < extremes.trueMin ? z : extremes.trueMin;
    extremes.trueMax = z > extremes.trueMax ? z : extremes.trueMax;
    extremes.zMin = clamped < extremes.zMin ? clamped : extremes.zMin;
    extremes.zMax = clamped > extremes.zMax ? clamped : extremes.zMax;
}

// The drawn points of grid row r, each (column / 1000, row / 1000, clamped height): the point's
// own height, or at a step above 1 its block's extreme, the block's lowest and highest heights
// then taken into the extremes.
void buildRow(const SurfaceBand& band, int64_t r, int64_t drawnRow, HeightExtremes& extremes) {
    const double* heights = band.heights + r * band.width;
    const int64_t drawnColumns = sampledPoints(band.width, band.step);
    const PointSpan rowBlock = blockOf(drawnRow, band.height, band.step);
    float* out = band.vertices + drawnRow * drawnColumns * floatsPerVertex;
    const float y = toViewUnits(r);
    for (int64_t i = 0; i < drawnColumns; ++i) {
        const int64_t c = sampledIndex(i, band.width, band.step);
        double z = heights[c];
        if (band.step > 1) {
            const BlockHeights block =
                measureBlock(band.heights, band.width, rowBlock, blockOf(i, band.width, band.step));
            z = block.extreme();
            if (block.counted > 0) {
                // The float of the lowest double is the lowest float: as examineRow finds them.
                takeIn(extremes, static_cast<float>(block.lowest), band.crop);
                takeIn(extremes, static_cast<float>(block.highest), band.crop);
            }
        }
        out[0] = toViewUnits(c);
        out[1] = y;
        out[2] = band.crop.apply(static_cast<float>(z));
        out += floatsPerVertex;
    }
}

void examineRow(const SurfaceBand& band, int64_t r, HeightExtremes& extremes) {
    const double* row = band.heights + r * band.width;
    for (int64_t c = 0; c < band.width; ++c) {
        const auto z = static_cast<float>(row[c]);
        if (isDrawableHeight(z)) {
            takeIn(extremes, z, band.crop);
        }
    }
}

} // namespace

double blockExtreme(const double* heights, int64_t width, PointSpan rows, PointSpan columns) {
    return measureBlock(heights, width, rows, columns).extreme();
}

void HeightExtremes::merge(const HeightExtremes& other) {
    trueMin = std::min(trueMin, other.trueMin);
    trueMax = std::max(trueMax, other.trueMax);
    zMin = std::min(zMin, other.zMin);
    zMax = std::max(zMax, other.zMax);
}

HeightExtremes buildBand(const SurfaceBand& band) {
    HeightExtremes extremes;
    // One row at a time, so the row is still in the cache when its extremes are taken.
    const int64_t lastRow = band.height - 1;
    // At a step above 1 the blocks of the kept points, which together cover the grid, give the
    // extremes: the rows are not read again for them.
    const bool blocksGiveExtremes = band.vertices && band.step > 1;
    for (int64_t r = band.firstRow; r < band.endRow; ++r) {
        if (band.vertices && (r % band.step == 0 || r == lastRow)) {
            buildRow(band, r,
                     r == lastRow ? sampledPoints(band.height, band.step) - 1 : r / band.step,
                     extremes);
        }
        if (!blocksGiveExtremes) {
            examineRow(band, r, extremes);
        }
    }
    return extremes;
}

} // namespace zelvar
