/*
 * Picks the export format from the destination's extension and checks the grid before anything is
 * written. It then streams the pieces from writeHeights into replaceWithPieces, so the destination
 * is replaced only by a complete export. Each piece goes to the writer first and then to the
 * watch, which can stop the export.
 */
#include "data/exports/height_export.h"

#include "platform/files.h"
#include "platform/replace_file.h"

#include <array>
#include <utility>

namespace zelvar {

namespace {

// The suffixes are tried in this order; the first one that matches, ignoring letter case, gives
// the format.
constexpr std::array<std::pair<std::string_view, HeightFormat>, 3> extensions = {{
    {".gsf", HeightFormat::gsf},
    {".csv", HeightFormat::csv},
    {".npy", HeightFormat::npy},
}};

} // namespace

const char* const unknownHeightFormatText =
    "unknown format: the name must end in .gsf, .csv or .npy";

std::optional<HeightFormat> heightFormatOf(std::string_view fileName) {
    for (const auto& [extension, format] : extensions) {
        if (endsWithIgnoringCase(fileName, extension)) {
            return format;
        }
    }
    return std::nullopt;
}

std::string exportHeights(const HeightGrid& grid, const std::string& destination,
                          const ExportWatch& watch, const WriteCalls& calls) {
    const std::optional<HeightFormat> format = heightFormatOf(destination);
    if (!format) {
        return unknownHeightFormatText;
    }
    if (std::string reason = unexportableReason(grid); !reason.empty()) {
        return reason;
    }
    // A link planted where the export goes would have it replace a file the user never named.
    const std::error_code error = replaceWithPieces(
        destination,
        [&](const PieceWriter& write) {
            return writeHeights(
                grid, *format, [&](std::string_view piece, std::size_t pointsWritten) {
                    if (const std::error_code failed = write(piece)) {
                        return failed;
                    }
                    // The watch hears the point count only after its piece is written. An empty
                    // watch never stops the export; a false answer returns operation_canceled,
                    // which ends writeHeights.
                    return !watch || watch(pointsWritten)
                               ? std::error_code{}
                               : std::make_error_code(std::errc::operation_canceled);
                });
        },
        Links::refused, calls);
    // An empty string means the export succeeded; any error becomes its system message.
    return error ? error.message() : std::string();
}

} // namespace zelvar
