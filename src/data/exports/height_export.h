// Exporting the shown height grid to a file whose format the name's extension chooses, replacing
// the file only with a complete export.
#pragma once

#include "data/exports/height_formats.h"

#include <optional>
#include <string>
#include <string_view>

namespace zelvar {

enum class HeightFormat { gsf, csv, npy };

// The format of a file name's extension (".gsf", ".csv" or ".npy", in any letter case); nothing
// for any other name.
std::optional<HeightFormat> heightFormatOf(std::string_view fileName);

// The reason given for a name whose extension names no format.
extern const char* const unknownHeightFormatText;

// Writes the grid to `destination` in the format of its extension. Empty when written; else why
// not: an unknown extension, a grid without points, or the error of the write (a folder, FIFO or
// device is refused; a failed write leaves what the file held).
std::string exportHeights(const HeightGrid& grid, const std::string& destination);

} // namespace zelvar
