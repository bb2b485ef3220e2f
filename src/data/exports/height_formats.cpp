#include "data/exports/height_formats.h"

#include "data/statistics/areal_statistics.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <new>

namespace zelvar {

namespace {

constexpr double metresPerMicrometre = 1e-6;
constexpr double metresPerMillimetre = 1e-3;
// Millimetres to a nanometre, as the profile's export writes distances.
constexpr int csvPositionDecimals = 6;
// NumPy pads its header so that the data starts at a multiple of this.
constexpr std::size_t npyAlignment = 64;

double shownHeight(double height) {
    return isDrawableHeight(height) ? height : std::numeric_limits<double>::quiet_NaN();
}

std::size_t pointCount(const HeightGrid& grid) {
    return static_cast<std::size_t>(std::max(grid.width, 0)) *
           static_cast<std::size_t>(std::max(grid.height, 0));
}

// The room of the shortest text of any double.
constexpr std::size_t shortestRoom = 32;

// The shortest text that reads back as the same double, whatever the locale, written at `at`,
// which has room for it; in fixed notation from 1e-4 to below 1e17, as printf's %g chooses.
// Returns where it ends.
char* shortestText(char* at, double value) {
    return std::to_chars(at, at + shortestRoom, value, std::chars_format::general).ptr;
}

std::string shortest(double value) {
    char buffer[shortestRoom];
    return {buffer, shortestText(buffer, value)};
}

// The room of a distance in millimetres in fixed notation: the largest double has 309 digits
// before the point.
constexpr std::size_t positionRoom =
    std::numeric_limits<double>::max_exponent10 + csvPositionDecimals + 8;

// A distance in millimetres with a fixed number of decimals, whatever the locale, written at
// `at`, which has room for it; returns where it ends.
char* positionText(char* at, double millimetres) {
    return std::to_chars(at, at + positionRoom, millimetres, std::chars_format::fixed,
                         csvPositionDecimals)
        .ptr;
}

template <typename Bits> void appendLittleEndian(std::string& out, Bits bits) {
    char bytes[sizeof bits];
    for (std::size_t i = 0; i < sizeof bits; ++i) {
        bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    }
    out.append(bytes, sizeof bits);
}

// A header line holds no line break: control characters of a file name are left out.
std::string headerText(const std::string& text) {
    std::string kept;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
            kept += c;
        }
    }
    return kept;
}

std::string pixelSizeReason(const char* axis, double millimetres, int32_t count) {
    // The extent must be a number too: a size near the largest double makes it infinite.
    if (millimetres > 0.0 && std::isfinite(millimetres * count * metresPerMillimetre)) {
        return {};
    }
    return std::string("impossible pixel size along ") + axis + ": " + shortest(millimetres) +
           " mm";
}

// Collects an export's bytes and hands them on a piece at a time.
class Pieces {
  public:
    explicit Pieces(const ExportPieces& taker) : taker(taker) {
        // Room for one point's text beyond a full piece, so a piece is never moved.
        text.reserve(exportPieceBytes + 1024);
    }
    // What the next piece holds so far; the writers append to it.
    std::string text;

    // Ends a point; hands the piece on once it is full.
    std::error_code pointWritten() {
        ++points;
        return text.size() >= exportPieceBytes ? handOn() : std::error_code{};
    }
    // Hands on what is collected, also when the piece is not full: the end of the export.
    std::error_code handOn() {
        const std::error_code error = taker(text, points);
        text.clear();
        return error;
    }

  private:
    const ExportPieces& taker;
    std::size_t points = 0;
};

std::error_code writeGsf(const HeightGrid& grid, Pieces& out) {
    std::string& text = out.text;
    text += "Gwyddion Simple Field 1.0\n";
    text += "XRes = " + std::to_string(grid.width) + '\n';
    text += "YRes = " + std::to_string(grid.height) + '\n';
    text += "XReal = " + shortest(grid.width * grid.pixelSizeX * metresPerMillimetre) + '\n';
    text += "YReal = " + shortest(grid.height * grid.pixelSizeY * metresPerMillimetre) + '\n';
    text += "XYUnits = m\n";
    text += "ZUnits = m\n";
    const std::string title = headerText(grid.title);
    if (!title.empty()) {
        text += "Title = " + title + '\n';
    }
    text.append(4 - text.size() % 4, '\0');
    // The format's first row is the top of the picture, where the top view shows the last row.
    for (int32_t row = grid.height - 1; row >= 0; --row) {
        const auto first = static_cast<std::size_t>(row) * static_cast<std::size_t>(grid.width);
        for (std::size_t i = first; i < first + static_cast<std::size_t>(grid.width); ++i) {
            const auto metres =
                static_cast<float>(shownHeight(grid.heights[i]) * metresPerMicrometre);
            appendLittleEndian(text, std::bit_cast<uint32_t>(metres));
            if (const std::error_code error = out.pointWritten()) {
                return error;
            }
        }
    }
    return out.handOn();
}

std::error_code writeCsv(const HeightGrid& grid, Pieces& out) {
    out.text += "x (mm),y (mm),height (\xC2\xB5m)\n";
    // A point's line is put together here and appended at once: x, then ",y," (the same for the
    // whole row), then the height and the line break.
    char line[2 * positionRoom + shortestRoom + 4];
    for (int32_t row = 0; row < grid.height; ++row) {
        char y[positionRoom + 2];
        y[0] = ',';
        char* yEnd = positionText(y + 1, row * grid.pixelSizeY);
        *yEnd++ = ',';
        const auto yLength = static_cast<std::size_t>(yEnd - y);
        for (int32_t column = 0; column < grid.width; ++column) {
            char* end = positionText(line, column * grid.pixelSizeX);
            std::memcpy(end, y, yLength);
            end += yLength;
            const double height = grid.heights[static_cast<std::size_t>(row) * grid.width + column];
            if (isDrawableHeight(height)) {
                end = shortestText(end, height);
            }
            *end++ = '\n';
            out.text.append(line, end);
            if (const std::error_code error = out.pointWritten()) {
                return error;
            }
        }
    }
    return out.handOn();
}

std::error_code writeNpy(const HeightGrid& grid, Pieces& out) {
    std::string header = "{'descr': '<f8', 'fortran_order': False, 'shape': (" +
                         std::to_string(grid.height) + ", " + std::to_string(grid.width) + "), }";
    // Magic, version and the header's length come first; the header ends in a line break.
    constexpr std::size_t preamble = 10;
    const std::size_t unpadded = preamble + header.size() + 1;
    header.append((npyAlignment - unpadded % npyAlignment) % npyAlignment, ' ');
    header += '\n';
    std::string& text = out.text;
    text += "\x93NUMPY";
    text += '\x01';
    text += '\x00';
    appendLittleEndian(text, static_cast<uint16_t>(header.size()));
    text += header;
    const std::size_t points = pointCount(grid);
    for (std::size_t i = 0; i < points; ++i) {
        appendLittleEndian(text, std::bit_cast<uint64_t>(shownHeight(grid.heights[i])));
        if (const std::error_code error = out.pointWritten()) {
            return error;
        }
    }
    return out.handOn();
}

} // namespace

std::string unexportableReason(const HeightGrid& grid) {
    const std::size_t points = pointCount(grid);
    if (points == 0 || grid.heights.size() < points) {
        return "no heights to export";
    }
    std::string reason = pixelSizeReason("x", grid.pixelSizeX, grid.width);
    return reason.empty() ? pixelSizeReason("y", grid.pixelSizeY, grid.height) : reason;
}

std::error_code writeHeights(const HeightGrid& grid, HeightFormat format,
                             const ExportPieces& pieces) {
    try {
        Pieces out(pieces);
        switch (format) {
        case HeightFormat::gsf:
            return writeGsf(grid, out);
        case HeightFormat::csv:
            return writeCsv(grid, out);
        case HeightFormat::npy:
            return writeNpy(grid, out);
        }
    } catch (const std::bad_alloc&) {
        return std::make_error_code(std::errc::not_enough_memory);
    }
    return {};
}

} // namespace zelvar
