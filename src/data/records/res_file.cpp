#include "data/records/res_file.h"

#include "data/records/file_buffer.h"
#include "data/records/res_layout.h"
#include "data/records/res_payload.h"
#include "platform/log_line.h"

#include "platform/files.h"
#include "platform/heap_prefault.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace {

// A grid at least this large is made resident by every core before it is read into: faulted in
// by the reading thread alone, its fresh memory takes longer than the read itself.
constexpr int64_t prefaultedGridBytes = int64_t{64} << 20;

int64_t positionOf(std::FILE* file) {
    return static_cast<int64_t>(ftello(file));
}

int64_t bytesFrom(std::FILE* file, int64_t offset) {
    fseeko(file, 0, SEEK_END);
    const int64_t end = positionOf(file);
    fseeko(file, static_cast<off_t>(offset), SEEK_SET);
    return std::max<int64_t>(0, end - offset);
}

// Copies a length-prefixed text: as many characters as the length byte says, but no more than
// the field holds and none after a zero byte; always terminated.
template <std::size_t N> void readText(const uint8_t* header, std::size_t offset, char (&text)[N]) {
    const std::size_t length = std::min<std::size_t>(header[offset], N - 1);
    const auto* first = reinterpret_cast<const char*>(header + offset + 1);
    const std::size_t copied = strnlen(first, length);
    std::memcpy(text, first, copied);
    text[copied] = '\0';
}

// Why a header's grid is invalid, or nothing when the file can hold it. Refused before any
// allocation when its size is impossible or larger than even 16-bit samples in the file could
// fill, so a damaged header cannot make the reader allocate or index beyond the file.
std::optional<const char*> invalidGrid(int32_t width, int32_t height, int64_t bytesAfterHeader) {
    if (width < 0 || height < 0) {
        return "ERROR: NEGATIVE GRID SIZE";
    }
    if (int64_t{width} * height * 2 > bytesAfterHeader) {
        return "ERROR: FILE TOO SHORT FOR ITS GRID";
    }
    return std::nullopt;
}

// Reads the header into `header`; false when the file ends inside it.
bool readHeaderBytes(std::FILE* file, std::array<uint8_t, resLayout::headerSize>& header) {
    return std::fread(header.data(), 1, header.size(), file) == header.size();
}

} // namespace

resFile::resFile(std::string_view name) {
    updateFile(name);
}

void resFile::updateFile(std::string_view name) {
    logLine(">>(resFile) -- File updated: ", name);
    fileName = name;
    readResFile();
}

void resFile::readResFile() {
    // The record never describes a grid it does not hold, whatever happens below.
    heights.reset();
    loaded = false;
    gridTooLarge = false;
    count = width = height = 0;

    const zelvar::FileHandle file = zelvar::openRegularFile(fileName);
    if (!file) {
        logLine("ERROR: FILE CANNOT BE OPENED");
        return;
    }
    std::array<uint8_t, resLayout::headerSize> header{};
    const bool wholeHeader = readHeaderBytes(file.get(), header);
    headerSize = static_cast<int32_t>(positionOf(file.get()));
    fileSize = headerSize;
    if (!wholeHeader) {
        logLine("ERROR: FILE SHORTER THAN ITS HEADER");
        return;
    }
    readHeader(header.data());

    const int64_t bytesAfterHeader = bytesFrom(file.get(), headerSize);
    if (const auto refusal = invalidGrid(headerWidth, headerHeight, bytesAfterHeader)) {
        logLine(*refusal);
        return;
    }
    // The file holds such a grid, but the record cannot count its samples or memory cannot
    // hold them: the grid is too large, not invalid.
    const int64_t samples = int64_t{headerWidth} * headerHeight;
    if (samples > std::numeric_limits<int32_t>::max()) {
        logLine("ERROR: GRID SIZE TOO LARGE");
        gridTooLarge = true;
        return;
    }
    if (!readGrid(file.get(), samples)) {
        logLine("ERROR: GRID TOO LARGE FOR MEMORY");
        gridTooLarge = true;
        return;
    }
    fileSize = positionOf(file.get());
    count = headerWidth * headerHeight;
    width = headerWidth;
    height = headerHeight;
    loaded = true;
}

void resFile::readHeader(const uint8_t* header) {
    const auto version = resLayout::valueAt<int32_t>(header, resLayout::headerVersion);
    logLine("(resFile) -- File version: ", version);
    if (version == 3) {
        logLine("VERSION 3 DETECTED");
    }
    numType = resLayout::valueAt<int32_t>(header, resLayout::numType);
    headerWidth = resLayout::valueAt<int32_t>(header, resLayout::width);
    headerHeight = resLayout::valueAt<int32_t>(header, resLayout::height);
    headerVersion = version;
    pixelSizeX = resLayout::valueAt<double>(header, resLayout::pixelSizeX);
    pixelSizeY = resLayout::valueAt<double>(header, resLayout::pixelSizeY);
    conversionFactor = resLayout::valueAt<double>(header, resLayout::conversionFactor);
    if (version >= 4) {
        logLine("Size of Res Head 4: ", resLayout::headerSize);
        logLine("Headersize: ", headerSize);
        logLine("Numtype: ", numType);
        logLine("Width: ", headerWidth);
        logLine("Height: ", headerHeight);
        logLine("Header Version: ", headerVersion);
        logLine("PixelSizeX: ", pixelSizeX);
        logLine("PixelSizeY: ", pixelSizeY);
    }
    if (version < 3) {
        return;
    }
    readText(header, resLayout::dataType, dataType);
    headerValue = resLayout::valueAt<float>(header, resLayout::headerValue);
    readText(header, resLayout::timestamp, timestamp);
    readText(header, resLayout::partName, partName);
    surfaceType = resLayout::valueAt<int32_t>(header, resLayout::surfaceType);
    if (version == 3) {
        readVersion3Values(header, results);
        return;
    }
    algorithm = resLayout::valueAt<int32_t>(header, resLayout::algorithm);
    readAlgorithmPayload(algorithm, header, results);
}

bool resFile::readGrid(std::FILE* file, int64_t samples) {
    const auto size = static_cast<std::size_t>(samples);
    // Not zero-filled up front: the samples are overwritten, and only a short file's tail is
    // cleared below. On large grids the extra pass would cost as much as the read itself.
    if (const int64_t bytes = samples * int64_t{sizeof(double)}; bytes >= prefaultedGridBytes) {
        // The heap keeps the block (tuneAllocations), and the grid is carved from it.
        zelvar::HeapPrefault(bytes).finish();
    }
    heights = zelvar::allocateForFile<double>(samples);
    if (!heights) {
        return false;
    }
    logLine("(resFile) - Num Type: ", numType);
    std::size_t filled = 0;
    if (numType == resLayout::numTypeDouble) {
        filled = std::fread(heights.get(), 1, size * sizeof(double), file) / sizeof(double);
    } else if (numType == resLayout::numTypeInt16) {
        filled = readScaledInt16(file, size);
    }
    // A file that ends inside its grid fills the whole samples it holds; the rest stay zero.
    std::fill(heights.get() + filled, heights.get() + size, 0.0);
    return true;
}

std::size_t resFile::readScaledInt16(std::FILE* file, std::size_t samples) {
    // Converted through a buffer far smaller than the grid, so no second grid-sized array is
    // made, yet large enough that the reads' own cost stays small against the copying.
    std::vector<int16_t> chunk(std::size_t{1} << 18);
    // A local copy: the grid's doubles could alias the member, which would keep the compiler
    // from keeping the factor in a register and vectorising the loop.
    const double factor = conversionFactor;
    double* grid = heights.get();
    std::size_t filled = 0;
    while (filled < samples) {
        const std::size_t wanted = std::min(chunk.size(), samples - filled);
        const std::size_t read = std::fread(chunk.data(), sizeof(int16_t), wanted, file);
        std::transform(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(read),
                       grid + filled, [factor](int16_t v) { return v * factor; });
        filled += read;
        if (read < wanted) {
            break;
        }
    }
    return filled;
}

bool resFile::sizeMatches() const {
    logLine("WIDTH: ", width);
    logLine("HEIGHT: ", height);
    logLine("HEADERSIZE: ", headerSize);
    logLine("fileSize: ", fileSize);
    if (!loaded) {
        return false;
    }
    const int64_t samples = int64_t{width} * height;
    // A 64-bit grid cut to 16 bits a sample holds only a quarter of its heights: the rest would
    // be shown as zeros the file does not hold.
    if (numType == resLayout::numTypeDouble) {
        return headerSize + samples * 8 == fileSize;
    }
    return headerSize + samples * 8 == fileSize || headerSize + samples * 2 == fileSize;
}

void resFile::setZRange(float lowest, float highest) {
    zMin = lowest;
    zMax = highest;
}

std::optional<GridSize> statedGrid(const std::string& path) {
    const zelvar::FileHandle file = zelvar::openRegularFile(path);
    std::array<uint8_t, resLayout::headerSize> header{};
    if (!file || !readHeaderBytes(file.get(), header)) {
        return std::nullopt;
    }
    const GridSize grid{resLayout::valueAt<int32_t>(header.data(), resLayout::width),
                        resLayout::valueAt<int32_t>(header.data(), resLayout::height)};
    if (invalidGrid(grid.width, grid.height, bytesFrom(file.get(), resLayout::headerSize))) {
        return std::nullopt;
    }
    return grid;
}
