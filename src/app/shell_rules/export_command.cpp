/*
 * Carries out --export. It first checks that the output's extension names a format, then reads the
 * result and wraps its heights in a HeightGrid for exportHeights. Each failure becomes an exit
 * status plus one "NAME: REASON" line.
 */
#include "app/shell_rules/export_command.h"

#include "app/shell_rules/command_result.h"
#include "data/exports/height_export.h"
#include "data/records/res_file.h"

#include <filesystem>
#include <new>
#include <span>
#include <system_error>

namespace zelvar {

namespace {

// Why the heights of `file` cannot be written to `output`, or "" once they are; the name the
// reason is about goes into `about`.
std::string exportReason(const std::string& output, const std::string& file, std::string& about) {
    resFile record;
    if (const auto reason = readForCommand(file, record)) {
        about = file;
        return *reason;
    }
    // The grid views the record's heights, so the record has to outlive the export. The name
    // passed is the file's name without its folder.
    const HeightGrid grid{std::span(record.heights.get(), static_cast<std::size_t>(record.count)),
                          record.width,
                          record.height,
                          record.pixelSizeX,
                          record.pixelSizeY,
                          std::filesystem::path(file).filename().string()};
    about = output;
    return exportHeights(grid, output);
}

} // namespace

int exportResultHeights(const std::string& output, const std::string& file, std::ostream& errors) {
    // This is checked before the result is read, so status 2 never touches the input.
    if (!heightFormatOf(output)) {
        errors << output << ": " << unknownHeightFormatText << '\n' << std::flush;
        return 2;
    }
    std::string about = output;
    std::string reason;
    // A bad_alloc while reading or exporting becomes the system's out-of-memory message and status
    // 1.
    try {
        reason = exportReason(output, file, about);
    } catch (const std::bad_alloc&) {
        reason = std::make_error_code(std::errc::not_enough_memory).message();
    }
    if (!reason.empty()) {
        errors << about << ": " << reason << '\n' << std::flush;
        return 1;
    }
    return 0;
}

} // namespace zelvar
