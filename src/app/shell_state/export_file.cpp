/*
 * Carries an export from the save chooser to the written file. chosenExportName builds the
 * chooser's filter from the types and returns the chosen name with the picked type's extension.
 * writeExport then runs mayWriteExport, the caller's write and tellExportOutcome in that order, so
 * a refused or kept destination is never written and every outcome is logged.
 */
#include "app/shell_state/export_file.h"

#include "app/shell_rules/chooser_start.h"
#include "app/shell_rules/shown_name.h"
#include "app/shell_state/chooser_folder.h"
#include "app/shell_state/main_ui.h"
#include "app/shell_state/overwrite_question.h"
#include "platform/files.h"
#include "platform/log_line.h"
#include "platform/replace_file.h"
#include "view/gl_view/gl_window.h"

#include <FL/Fl_Native_File_Chooser.H>
#include <FL/fl_ask.H>

#include <algorithm>
#include <cctype>
#include <vector>

void tellExportFailure(const std::string& what, const std::string& destination,
                       const std::string& reason) {
    std::string lower = what;
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // The log keeps the full destination; the message box shows it shortened by shownName.
    logLine("The ", lower, " cannot be written: ", destination, ": ", reason);
    fl_alert("The %s cannot be written to %s: %s", lower.c_str(),
             zelvar::shownName(destination).c_str(), reason.c_str());
}

std::string chosenExportName(const std::string& what, std::span<const ExportType> types,
                             std::string_view nameSuffix) {
    std::string filter;
    std::vector<std::string_view> extensions;
    for (const ExportType& type : types) {
        // Entries are "LABEL\t*EXT" joined by newlines in the order of `types`, the same order
        // that filter_value indexes later.
        filter += (filter.empty() ? "" : "\n") + std::string(type.label) + "\t*" +
                  std::string(type.extension);
        extensions.push_back(type.extension);
    }
    Fl_Native_File_Chooser chooser(Fl_Native_File_Chooser::BROWSE_SAVE_FILE);
    // The desktop's chooser changes the name's extension when another type is picked.
    chooser.options(Fl_Native_File_Chooser::USE_FILTER_EXT);
    chooser.filter(filter.c_str());
    // Example: suffix "-profile" and first type ".csv" give the ending "-profile.csv".
    const std::string ending = std::string(nameSuffix) + std::string(extensions.front());
    startChooser(chooser, mainUi.document.fileName(), ending.c_str());
    if (chooser.show() != 0 || chooser.filename() == nullptr || *chooser.filename() == '\0') {
        logLine(what, " export cancelled");
        return {};
    }
    rememberChosen(chooser);
    // A negative filter index is taken as the first type.
    const int picked = chooser.filter_value();
    return zelvar::exportFileName(chooser.filename(), extensions,
                                  static_cast<std::size_t>(std::max(picked, 0)));
}

bool mayWriteExport(const std::string& what, const std::string& destination) {
    // Checked before the overwrite question, so the user is never asked about a destination that
    // cannot be written anyway.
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
    mainUi.glWindow->showNotice(zelvar::savedNotice(what, destination));
}

void writeExport(const std::string& what, const std::string& destination,
                 const std::function<std::string()>& write) {
    if (mayWriteExport(what, destination)) {
        tellExportOutcome(what, destination, write());
    }
}
