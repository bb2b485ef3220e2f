// The file formats the shown height grid is exported in, for the tools users move surfaces into:
// Gwyddion Simple Field (.gsf), a CSV table of points (.csv) and a NumPy array (.npy). Each is
// made a piece at a time, so an export takes the same small memory besides the grid whatever
// the grid's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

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

enum class HeightFormat {
    // "Gwyddion Simple Field 1.0": a text header (sizes, extent in metres, units, the title
    // without control characters), NUL bytes up to a multiple of 4 (at least one), then the
    // heights in metres as little-endian 32-bit floats, row by row from the grid's last row (the
    // top of the top view, which the format takes as the top of its picture) to row 0; NaN where
    // a height is missing.
    gsf,
    // A header line, then "x,y,height" for every point in row-major order from row 0: x and y in
    // millimetres from the first column and row, the height in micrometres, an empty field where
    // it is missing.
    csv,
    // A NumPy array file (format 1.0) of little-endian float64 heights in micrometres, shape
    // (height, width), row 0 first; NaN where a height is missing.
    npy,
};

// Why the grid cannot be exported: "no heights to export" for a grid without points or with
// fewer heights than points, "impossible pixel size along x: SIZE mm" (or y) for a pixel size
// that is not a positive number or whose extent over the grid is not finite; "" when it can.
std::string unexportableReason(const HeightGrid& grid);

// The bytes of the pieces an export is made in: the memory it takes besides the grid.
inline constexpr std::size_t exportPieceBytes = std::size_t{1} << 20;

// Takes the next piece of an export, with how many of the grid's points are written once it is;
// an error ends the export.
using ExportPieces =
    std::function<std::error_code(std::string_view piece, std::size_t pointsWritten)>;

// Writes an exportable grid in `format` to `pieces`, in pieces of about exportPieceBytes, row by
// row. Returns the first error of `pieces`, or "not enough memory" when a piece cannot be made;
// nothing when every piece was taken.
std::error_code writeHeights(const HeightGrid& grid, HeightFormat format,
                             const ExportPieces& pieces);

} // namespace zelvar
