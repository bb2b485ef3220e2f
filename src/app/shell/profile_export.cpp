#include "app/shell/profile_export.h"

#include "app/shell_state/main_ui.h"
#include "app/shell_state/overwrite_question.h"
#include "data/records/log_line.h"
#include "platform/files.h"
#include "platform/replace_file.h"
#include "view/gl_view/gl_window.h"
#include "view/gl_view/profiler.h"

#include <FL/Fl_Native_File_Chooser.H>
#include <FL/fl_ask.H>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

// The name the user chose for the CSV file; empty when cancelled.
std::string chosenCsvName() {
    Fl_Native_File_Chooser chooser(Fl_Native_File_Chooser::BROWSE_SAVE_FILE);
    chooser.filter("*.csv");
    chooser.preset_file("profile.csv");
    if (chooser.show() != 0 || chooser.filename() == nullptr || *chooser.filename() == '\0') {
        return {};
    }
    return zelvar::withExtension(chooser.filename(), ".csv");
}

// Written beside the destination first, then copied over it, so a failed write leaves what the
// destination held.
std::error_code writeCsv(const std::string& destination, const std::string& csv) {
    const std::string partial = destination + ".part";
    std::error_code error;
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << csv;
        out.close();
        if (!out) {
            error = std::make_error_code(std::errc::io_error);
        }
    }
    if (!error) {
        error = zelvar::replaceWithCopy(partial, destination);
    }
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    return error;
}

} // namespace

void exportProfile_cb(Fl_Widget*, void*) {
    const GLWindow& view = *mainUi.glWindow;
    if (!view.fileLoaded || !view.profilerShown || !view.profiler->hasPins()) {
        logLine("No profile to export");
        fl_message("No profile to export: open a result and its profile first.");
        return;
    }
    // Taken before the chooser opens, so it holds the curve the user sees.
    const std::string csv = view.profiler->profileCsv();
    const std::string destination = chosenCsvName();
    if (destination.empty()) {
        logLine("Profile export cancelled");
        return;
    }
    if (!mayReplace(destination)) {
        logLine("Profile not exported: ", destination, " kept");
        return;
    }
    const std::error_code error = writeCsv(destination, csv);
    if (error) {
        logLine("The profile cannot be written: ", destination, ": ", error.message());
        fl_alert("The profile cannot be written to %s: %s", destination.c_str(),
                 error.message().c_str());
        return;
    }
    logLine("Profile exported: ", destination);
}
