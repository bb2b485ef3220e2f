#include "view/model/show_budget.h"

#include "view/model/cell_indices.h"

#include <algorithm>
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

// Measured as the address space the software GL driver (llvmpipe) added when the view first drew
// a small result, with the worker threads sharing the main heap: about 230 MB of libraries and
// compiled shaders, a stack of the C library's default 8 MB for each raster thread (one a core)
// and each mesh worker (as many again), and its draw work. The glyphs of the view's
// and the profile window's fonts are a few MB; 16 MB covers them with the font library. A
// full-frame result then still crashed the driver with 50 MB less room than the sum leaves, so
// the sum keeps 64 MB to spare for what the heap wastes.
constexpr int64_t megabyte = 1024 * 1024;
constexpr int64_t driverLibraryBytes = 256 * megabyte;
constexpr int64_t threadStackBytes = 8 * megabyte;
constexpr int64_t threadsPerCore = 2;
constexpr int64_t glyphBytes = 16 * megabyte;
constexpr int64_t spareBytes = 64 * megabyte;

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

int64_t viewStartBytes(int64_t cores) {
    return driverLibraryBytes + std::max<int64_t>(cores, 1) * threadsPerCore * threadStackBytes +
           drawWorkBytes + glyphBytes + spareBytes;
}

} // namespace zelvar
