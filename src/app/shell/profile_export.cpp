/*
 * Exports the open profile as CSV. It first checks that a result, its profile window and pins are
 * present, then takes the CSV text, asks for a destination, and hands the write to writeExport
 * under the label "Profile".
 */
#include "app/shell/profile_export.h"

#include "app/shell_state/export_file.h"
#include "app/shell_state/main_ui.h"
#include "platform/log_line.h"
#include "platform/replace_file.h"
#include "view/gl_view/gl_window.h"
#include "view/gl_view/profiler.h"

#include <FL/fl_ask.H>

#include <string>

void exportProfile_cb(Fl_Widget*, void*) {
    const GLWindow& view = *mainUi.glWindow;
    if (!view.fileLoaded || !view.profilerShown || !view.profiler->hasPins()) {
        logLine("No profile to export");
        fl_message("No profile to export: open a result and its profile first.");
        return;
    }
    // Taken before the chooser opens, so it holds the curve the user sees.
    const std::string csv = view.profiler->profileCsv();
    static constexpr ExportType types[] = {{"CSV table", ".csv"}};
    const std::string destination = chosenExportName("Profile", types, "-profile");
    // An empty name means no destination was chosen, and nothing is written.
    if (destination.empty()) {
        return;
    }
    writeExport("Profile", destination,
                [&] { return reasonOf(zelvar::replaceWithBytes(csv, destination)); });
}
