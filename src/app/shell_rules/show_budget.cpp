#include "app/shell_rules/show_budget.h"

#include "view/model/mesh_layout.h"

#include <limits>

namespace zelvar {

namespace {

constexpr int64_t meshBuffers = 3; // positions, colours, normals
constexpr int64_t bytesPerCell = meshBuffers * meshBufferBytes(1);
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
    const int64_t gridBytes = width * height * bytesPerSample;
    const int64_t cells = (width - 1) * (height - 1);
    if (cells > (most - gridBytes) / bytesPerCell) {
        return most;
    }
    return gridBytes + cells * bytesPerCell;
}

bool fitsToShow(int64_t width, int64_t height, int64_t availableBytes) {
    return bytesToShow(width, height) <= availableBytes;
}

} // namespace zelvar
