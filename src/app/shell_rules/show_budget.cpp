#include "app/shell_rules/show_budget.h"

#include "view/model/cell_indices.h"

#include <limits>

namespace zelvar {

namespace {

// Per drawn point: position, colour and normal; per drawn cell: its indices, and at most a
// quarter of as many 32-bit ones for the coarser cells drawn while the surface moves.
constexpr int64_t meshBuffers = 3;
constexpr int64_t bytesPerPoint = meshBuffers * meshBufferBytes(1);
constexpr int64_t movingBytesPerCell = verticesPerCell * static_cast<int64_t>(sizeof(uint32_t)) / 4;
constexpr int64_t bytesPerSample = sizeof(double);
constexpr int64_t most = std::numeric_limits<int64_t>::max();

} // namespace

int64_t bytesToShow(int64_t width, int64_t height) {
    if (width <= 0 || height <= 0) {
        return 0;
    }
    // Sizes come from file headers: each step is checked before it could overflow.
    if (width > most / height || width * height > most / bytesPerSample) {
        return most;
    }
    // A mesh that does not fit in full is drawn within the point budget.
    const int64_t step = sampleStep(width, height);
    const int64_t columns = sampledPoints(width, step);
    const int64_t rows = sampledPoints(height, step);
    return width * height * bytesPerSample + columns * rows * bytesPerPoint +
           indexBytesOf(columns, rows, 1) + cellCount(columns, rows) * movingBytesPerCell;
}

bool fitsToShow(int64_t width, int64_t height, int64_t availableBytes) {
    return bytesToShow(width, height) <= availableBytes;
}

} // namespace zelvar
