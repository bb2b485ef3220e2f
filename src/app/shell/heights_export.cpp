/*
 * Exports the heights the view shows. exportHeights asks for a name and hands it to
 * exportHeightsTo. That function checks, in turn, that a result is open, that the extension names
 * a known format, that the grid can be exported, and that the write may go ahead. Only then does
 * it write on a worker with its progress shown. A check that fails ends the export, and nothing is
 * written before the last check passes.
 */
#include "app/shell/heights_export.h"

#include "app/shell/export_progress.h"
#include "app/shell_state/export_file.h"
#include "app/shell_state/main_ui.h"
#include "data/exports/height_export.h"
#include "platform/log_line.h"
#include "view/gl_view/gl_window.h"

#include <FL/fl_ask.H>

#include <filesystem>
#include <span>

namespace {

// True when the view has a file loaded; otherwise logs and tells the user, so each caller only has
// to return.
bool resultOpen() {
    if (mainUi.glWindow->fileLoaded) {
        return true;
    }
    logLine("No heights to export");
    fl_message("No heights to export: open a result first.");
    return false;
}

} // namespace

void exportHeights() {
    if (!resultOpen()) {
        return;
    }
    // The formats offered in the chooser; an empty name back from it ends the export without a
    // message.
    static constexpr ExportType types[] = {
        {"Gwyddion Simple Field", ".gsf"}, {"CSV points", ".csv"}, {"NumPy array", ".npy"}};
    const std::string destination = chosenExportName("Heights", types);
    if (destination.empty()) {
        return;
    }
    exportHeightsTo(destination);
}

void exportHeightsTo(const std::string& destination, const zelvar::WriteCalls& calls) {
    if (!resultOpen()) {
        return;
    }
    if (!zelvar::heightFormatOf(destination)) {
        tellExportFailure("Heights", destination, zelvar::unknownHeightFormatText);
        return;
    }
    const zelvar::ResultDocument& document = mainUi.document;
    // Shared with the document, so a filter applied meanwhile cannot free it under the export.
    const FilteredHeights shown = document.shownGrid();
    // Widened to size_t before multiplying, so the product of width and height is computed in
    // size_t.
    const auto points = static_cast<std::size_t>(shown.width) * shown.height;
    const zelvar::HeightGrid grid{std::span<const double>(shown.heights.get(), points),
                                  shown.width,
                                  shown.height,
                                  document.record().pixelSizeX,
                                  document.record().pixelSizeY,
                                  std::filesystem::path(document.fileName()).filename().string()};
    // Refused before the question whether to replace a file.
    if (const std::string reason = zelvar::unexportableReason(grid); !reason.empty()) {
        tellExportFailure("Heights", destination, reason);
        return;
    }
    if (!mayWriteExport("Heights", destination)) {
        return;
    }
    const ExportProgress outcome =
        writeWithProgress(destination, points, [&](const zelvar::ExportWatch& watch) {
            return zelvar::exportHeights(grid, destination, watch, calls);
        });
    // A cancelled export is only logged; the user gets no message.
    if (outcome.cancelled) {
        logLine("Heights export cancelled: ", destination, " as it was");
        return;
    }
    tellExportOutcome("Heights", destination, outcome.reason);
}
