#include "app/shell_state/export_file.h"

#include "app/shell_rules/shown_name.h"
#include "app/shell_state/overwrite_question.h"
#include "data/records/log_line.h"
#include "platform/files.h"
#include "platform/replace_file.h"

#include <FL/Fl_Native_File_Chooser.H>
#include <FL/fl_ask.H>

#include <cctype>

void tellExportFailure(const std::string& what, const std::string& destination,
                       const std::string& reason) {
    std::string lower = what;
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    logLine("The ", lower, " cannot be written: ", destination, ": ", reason);
    fl_alert("The %s cannot be written to %s: %s", lower.c_str(),
             zelvar::shownName(destination).c_str(), reason.c_str());
}

std::string chosenExportName(const std::string& what, const char* filter, const char* preset,
                             const char* extension) {
    Fl_Native_File_Chooser chooser(Fl_Native_File_Chooser::BROWSE_SAVE_FILE);
    chooser.filter(filter);
    chooser.preset_file(preset);
    if (chooser.show() != 0 || chooser.filename() == nullptr || *chooser.filename() == '\0') {
        logLine(what, " export cancelled");
        return {};
    }
    return extension == nullptr ? chooser.filename()
                                : zelvar::withExtension(chooser.filename(), extension);
}

bool mayWriteExport(const std::string& what, const std::string& destination) {
    if (const std::error_code refused =
            zelvar::checkReplaceable(destination, zelvar::Links::refused)) {
        tellExportFailure(what, destination, refused.message());
        return false;
    }
    if (!mayReplace(destination)) {
        logLine(what, " not exported: ", destination, " kept");
        return false;
    }
    return true;
}

void tellExportOutcome(const std::string& what, const std::string& destination,
                       const std::string& reason) {
    if (!reason.empty()) {
        tellExportFailure(what, destination, reason);
        return;
    }
    logLine(what, " exported: ", destination);
}

void writeExport(const std::string& what, const std::string& destination,
                 const std::function<std::string()>& write) {
    if (mayWriteExport(what, destination)) {
        tellExportOutcome(what, destination, write());
    }
}
