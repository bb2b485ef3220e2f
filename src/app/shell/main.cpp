#include "app/shell/loop_signals.h"
#include "app/shell/main_menu.h"
#include "app/shell/main_window.h"
#include "app/shell/open_action.h"
#include "app/shell_state/main_ui.h"
#include "database/pages/database_panel.h"
#include "platform/allocation_tuning.h"
#include "platform/program_folder.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    zelvar::tuneAllocations(argv);
    // A write beyond the file-size limit then fails with EFBIG, like one on a full disk, and is
    // told to the user; the signal's default would end the program and leave a partial file.
    std::signal(SIGXFSZ, SIG_IGN);
    // Each line reaches a pipe or a file as it is written, as it does a terminal: whoever reads
    // the log (a test, the benchmark) sees it while the program runs.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    const std::string programPath = zelvar::programPath(argc > 0 ? argv[0] : nullptr);
    std::cout << "EXE DIRECTORY: " << programPath << std::endl;
    exeDirectory = zelvar::programFolder(programPath);

    std::cout << "Set-up display variables" << std::endl;
    // The program holds the database panel, which builds on the shell: the menu gets its way
    // there from here.
    openDatabase = openDatabasePanel;
    buildMainWindow();
    Fl::lock();
    startLoopSignals();

    if (argc > 1) {
        // Only the first argument names a file; the rest are ignored.
        std::cout << "ARGV0:" << programPath << "\nARGV: " << argv[1] << std::endl;
        commandLineFile = argv[1];
        ChooseFile(openButton, reinterpret_cast<void*>(2L));
    }

    mainUi.mainWindow->show();
    return Fl::run();
}
