/*
 * Saves a copy of the open result under a name chosen in a native save chooser. The steps run in
 * order: check that a result is open, make sure the saved-files folder exists and start the
 * chooser there, remember the chosen folder, derive the destination name, check the copy, ask
 * about replacing, then copy. Every ending after a chosen name goes through tell. It logs the
 * outcome, alerts the user on any outcome but a copy, and otherwise shows a saved notice in the
 * view.
 */
#include "app/shell/save_copy.h"

#include "app/shell_rules/output_folders.h"
#include "app/shell_rules/result_copy.h"
#include "app/shell_rules/shown_name.h"
#include "app/shell_state/chooser_folder.h"
#include "app/shell_state/main_ui.h"
#include "app/shell_state/overwrite_question.h"
#include "platform/log_line.h"
#include "platform/user_profile.h"
#include "view/gl_view/gl_window.h"

#include <FL/Fl_Native_File_Chooser.H>
#include <FL/fl_ask.H>

#include <iostream>
#include <string>

namespace {

// On standard output, and to the user in a message when nothing was saved.
void tell(const zelvar::CopyReport& report, const std::string& destination = {}) {
    logLine(zelvar::copyReportText(report, destination));
    // The alert names the destination as shownName gives it, while the log line keeps the full
    // destination.
    if (report.outcome != zelvar::CopyOutcome::copied) {
        fl_alert("%s", zelvar::copyReportText(report, zelvar::shownName(destination)).c_str());
    } else if (!destination.empty()) {
        mainUi.glWindow->showNotice(zelvar::savedNotice("Copy", destination));
    }
}

} // namespace

void saveCopy() {
    const std::string& source = mainUi.document.fileName();
    if (source.empty()) {
        tell({zelvar::CopyOutcome::noResultOpen, {}});
        return;
    }
    Fl_Native_File_Chooser chooser(Fl_Native_File_Chooser::BROWSE_SAVE_FILE);
    const std::string saveDirectory = zelvar::savedFilesFolder(zelvar::userProfileFolder());
    zelvar::prepareOutputFolder(saveDirectory);
    startChooserAt(chooser, saveDirectory, "Untitled");
    logLine("Updated DIRECTORY IS: ", chooser.directory());

    chooser.filter("*.res");
    // A non-zero show result covers both cancel and error. A null or empty name is treated the
    // same way.
    if (chooser.show() != 0 || chooser.filename() == nullptr || *chooser.filename() == '\0') {
        logLine("Cancelled save");
        return;
    }
    rememberChosen(chooser);

    const std::string destination = zelvar::copyDestination(chooser.filename());
    std::cout << "filename to save as: " << destination;
    logLine("destination: ", destination);
    logLine("source: ", source);

    // Refused before the question: a FIFO or a folder is never replaced.
    zelvar::CopyReport report = zelvar::checkCopy(source, destination);
    // Only a copy that checkCopy would allow gets the replace question; a refusal goes straight to
    // tell with its reason.
    if (report.outcome == zelvar::CopyOutcome::copied) {
        if (!mayReplace(destination)) {
            logLine("Cancelled save");
            return;
        }
        report = zelvar::copyResultFile(source, destination);
    }
    tell(report, destination);
}
