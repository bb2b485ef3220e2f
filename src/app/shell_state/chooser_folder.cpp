#include "app/shell_state/chooser_folder.h"

#include "app/shell_rules/chooser_start.h"
#include "app/shell_state/main_ui.h"
#include "platform/files.h"

#include <FL/Fl_Native_File_Chooser.H>

namespace {

// Where the last chooser's file was; empty until a file was chosen.
std::string lastFolder;

} // namespace

void startChooser(Fl_Native_File_Chooser& chooser, const std::string& openResult,
                  const char* ending) {
    const std::string folder =
        zelvar::chooserFolder(openResult, lastFolder, exeDirectory + "/demo");
    if (!folder.empty()) {
        chooser.directory(folder.c_str());
    }
    if (ending != nullptr) {
        // With its folder: the toolkit's own chooser would take a bare name in the working
        // folder; the desktop's chooser keeps the name alone.
        const std::string name = zelvar::suggestedName(openResult, ending);
        chooser.preset_file((folder.empty() ? name : folder + "/" + name).c_str());
    }
}

void rememberChosen(const Fl_Native_File_Chooser& chooser) {
    if (chooser.filename() != nullptr && *chooser.filename() != '\0') {
        lastFolder = zelvar::folderOf(chooser.filename());
    }
}
