#include "app/shell_rules/export_command.h"

#include "app/shell_rules/command_result.h"
#include "data/exports/height_export.h"
#include "data/records/res_file.h"

#include <filesystem>
#include <span>

namespace zelvar {

int exportResultHeights(const std::string& output, const std::string& file, std::ostream& errors) {
    if (!heightFormatOf(output)) {
        errors << output << ": " << unknownHeightFormatText << '\n' << std::flush;
        return 2;
    }
    resFile record;
    if (const auto reason = readForCommand(file, record)) {
        errors << file << ": " << *reason << '\n' << std::flush;
        return 1;
    }
    const HeightGrid grid{std::span(record.heights.get(), static_cast<std::size_t>(record.count)),
                          record.width,
                          record.height,
                          record.pixelSizeX,
                          record.pixelSizeY,
                          std::filesystem::path(file).filename().string()};
    if (const std::string reason = exportHeights(grid, output); !reason.empty()) {
        errors << output << ": " << reason << '\n' << std::flush;
        return 1;
    }
    return 0;
}

} // namespace zelvar
