#include "data/exports/height_formats.h"

#include "data/statistics/areal_statistics.h"
#include "data/ticks/ticks.h"

#include <bit>
#include <charconv>
#include <cstddef>
#include <limits>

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
    return static_cast<std::size_t>(grid.width) * static_cast<std::size_t>(grid.height);
}

// The shortest text that reads back as the same double, whatever the locale; in fixed notation
// from 1e-4 to below 1e17, as printf's %g chooses.
std::string shortest(double value) {
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general);
    return {buffer, result.ptr};
}

template <typename Bits> void appendLittleEndian(std::string& out, Bits bits) {
    for (std::size_t i = 0; i < sizeof bits; ++i) {
        out += static_cast<char>((bits >> (8 * i)) & 0xFF);
    }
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

} // namespace

std::string gsfBytes(const HeightGrid& grid) {
    std::string out = "Gwyddion Simple Field 1.0\n";
    out += "XRes = " + std::to_string(grid.width) + '\n';
    out += "YRes = " + std::to_string(grid.height) + '\n';
    out += "XReal = " + shortest(grid.width * grid.pixelSizeX * metresPerMillimetre) + '\n';
    out += "YReal = " + shortest(grid.height * grid.pixelSizeY * metresPerMillimetre) + '\n';
    out += "XYUnits = m\n";
    out += "ZUnits = m\n";
    const std::string title = headerText(grid.title);
    if (!title.empty()) {
        out += "Title = " + title + '\n';
    }
    out.append(4 - out.size() % 4, '\0');
    const std::size_t points = pointCount(grid);
    out.reserve(out.size() + points * sizeof(float));
    for (std::size_t i = 0; i < points; ++i) {
        const auto metres = static_cast<float>(shownHeight(grid.heights[i]) * metresPerMicrometre);
        appendLittleEndian(out, std::bit_cast<uint32_t>(metres));
    }
    return out;
}

std::string csvText(const HeightGrid& grid) {
    std::string out = "x (mm),y (mm),height (\xC2\xB5m)\n";
    for (int32_t row = 0; row < grid.height; ++row) {
        const std::string y = fixedText(row * grid.pixelSizeY, csvPositionDecimals);
        for (int32_t column = 0; column < grid.width; ++column) {
            out += fixedText(column * grid.pixelSizeX, csvPositionDecimals);
            out += ',';
            out += y;
            out += ',';
            const double height = grid.heights[static_cast<std::size_t>(row) * grid.width + column];
            if (isDrawableHeight(height)) {
                out += shortest(height);
            }
            out += '\n';
        }
    }
    return out;
}

std::string npyBytes(const HeightGrid& grid) {
    std::string header = "{'descr': '<f8', 'fortran_order': False, 'shape': (" +
                         std::to_string(grid.height) + ", " + std::to_string(grid.width) + "), }";
    // Magic, version and the header's length come first; the header ends in a line break.
    constexpr std::size_t preamble = 10;
    const std::size_t unpadded = preamble + header.size() + 1;
    header.append((npyAlignment - unpadded % npyAlignment) % npyAlignment, ' ');
    header += '\n';
    std::string out = "\x93NUMPY";
    out += '\x01';
    out += '\x00';
    appendLittleEndian(out, static_cast<uint16_t>(header.size()));
    out += header;
    const std::size_t points = pointCount(grid);
    out.reserve(out.size() + points * sizeof(double));
    for (std::size_t i = 0; i < points; ++i) {
        appendLittleEndian(out, std::bit_cast<uint64_t>(shownHeight(grid.heights[i])));
    }
    return out;
}

} // namespace zelvar
