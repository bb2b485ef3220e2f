/*
 * Runs the "Save Copy as" dialog. The saved-files folder is made if missing and the chooser starts
 * there, the chosen name gets ".res", and the open file's path from the GL view is the source. A
 * cancelled or empty choice ends with "Cancelled save". Otherwise the check or copy outcome is
 * logged, unless the user declines to replace the file.
 */
#include "app/save_copy.h"

#include "app/main_ui.h"
#include "app/output_folders.h"
#include "app/overwrite_question.h"
#include "app/result_copy.h"
#include "data/log_line.h"
#include "platform/user_profile.h"
#include "view/gl_window.h"

#include <FL/Fl_Native_File_Chooser.H>

#include <iostream>
#include <string>

void saveCopy() {
    Fl_Native_File_Chooser chooser(Fl_Native_File_Chooser::BROWSE_SAVE_FILE);
    const std::string saveDirectory = zelvar::savedFilesFolder(zelvar::userProfileFolder());
    zelvar::prepareOutputFolder(saveDirectory);
    chooser.directory(saveDirectory.c_str());
    logLine("Updated DIRECTORY IS: ", chooser.directory());

    chooser.preset_file("Untitled");
    chooser.filter("*.res");
    if (chooser.show() != 0 || chooser.filename() == nullptr || *chooser.filename() == '\0') {
        logLine("Cancelled save");
        return;
    }

    const std::string destination = zelvar::copyDestination(chooser.filename());
    const std::string& source = mainUi.glWindow->filePath;
    std::cout << "filename to save as: " << destination;
    logLine("destination: ", destination);
    logLine("source: ", source);

    zelvar::CopyOutcome outcome = zelvar::checkCopy(source, destination);
    if (outcome == zelvar::CopyOutcome::copied) {
        // Asked only after checkCopy allows the copy, so a refused copy never prompts.
        if (!mayReplace(destination)) {
            logLine("Cancelled save");
            return;
        }
        outcome = zelvar::copyResultFile(source, destination);
    }
    logLine(zelvar::copyOutcomeText(outcome));
}
