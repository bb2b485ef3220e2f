// The file formats the shown height grid is exported in, for the tools users move surfaces into:
// Gwyddion Simple Field (.gsf), a CSV table of points (.csv) and a NumPy array (.npy). Each is
// made in memory as the file's bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zelvar {

// A grid as the view shows it. Heights the view cannot draw are missing heights in every format.
struct HeightGrid {
    std::span<const double> heights; // width x height, row-major, row 0 first, micrometres
    int32_t width = 0;
    int32_t height = 0;
    double pixelSizeX = 0.0; // millimetres per column
    double pixelSizeY = 0.0; // millimetres per row
    std::string title;       // the result's name, kept where a format has room for it
};

// "Gwyddion Simple Field 1.0": a text header (sizes, extent in metres, units, the title without
// control characters), NUL bytes up to a multiple of 4 (at least one), then the heights in
// metres as little-endian 32-bit floats, row by row; NaN where a height is missing.
std::string gsfBytes(const HeightGrid& grid);

// A header line, then "x,y,height" for every point in row-major order: x and y in millimetres
// from the first column and row, the height in micrometres, an empty field where it is missing.
std::string csvText(const HeightGrid& grid);

// A NumPy array file (format 1.0) of little-endian float64 heights in micrometres, shape
// (height, width); NaN where a height is missing.
std::string npyBytes(const HeightGrid& grid);

} // namespace zelvar
