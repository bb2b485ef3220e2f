#include "app/shell_state/chooser_folder.h"

#include "app/shell_rules/chooser_start.h"
#include "app/shell_state/main_ui.h"
#include "platform/files.h"

#include <FL/Fl_Native_File_Chooser.H>

namespace {

// Where the last chooser's file was; empty until a file was chosen.
std::string lastFolder;

} // namespace

void startChooserAt(Fl_Native_File_Chooser& chooser, const std::string& folder,
                    const std::string& name) {
    if (!folder.empty()) {
        chooser.directory(folder.c_str());
    }
    if (!name.empty()) {
        // With its folder: the toolkit's own chooser would take a bare name in the working
        // folder; the desktop's chooser keeps the name alone.
        chooser.preset_file((folder.empty() ? name : folder + "/" + name).c_str());
    }
}

void startChooser(Fl_Native_File_Chooser& chooser, const std::string& openResult,
                  const char* ending) {
    startChooserAt(chooser, zelvar::chooserFolder(openResult, lastFolder, exeDirectory + "/demo"),
                   ending != nullptr ? zelvar::suggestedName(openResult, ending) : "");
}

void rememberChosen(const Fl_Native_File_Chooser& chooser) {
    if (chooser.filename() != nullptr && *chooser.filename() != '\0') {
        lastFolder = zelvar::folderOf(chooser.filename());
    }
}
