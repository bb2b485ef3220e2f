// Exporting the shown height grid to a file whose format the name's extension chooses, replacing
// the file only with a complete export.
#pragma once

#include "data/exports/height_formats.h"
#include "platform/replace_file.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zelvar {

// The format of a file name's extension (".gsf", ".csv" or ".npy", in any letter case); nothing
// for any other name.
std::optional<HeightFormat> heightFormatOf(std::string_view fileName);

// The reason given for a name whose extension names no format.
extern const char* const unknownHeightFormatText;

// Told, after each piece written, how many of the grid's points are written; false stops the
// export.
using ExportWatch = std::function<bool(std::size_t pointsWritten)>;

// Writes the grid to `destination` in the format of its extension, a piece at a time, with the
// system's write calls unless others are given. Empty when written; else why not: an unknown
// extension, a grid that cannot be exported (unexportableReason), or the error of the write (a
// symbolic link, a folder, FIFO or device, a file the user may not write is refused; stopped by
// the watch, "Operation canceled"; a failed write leaves what the file held).
std::string exportHeights(const HeightGrid& grid, const std::string& destination,
                          const ExportWatch& watch = {},
                          const WriteCalls& calls = systemWriteCalls());

} // namespace zelvar
