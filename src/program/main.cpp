#include "app/pages/database_panel.h"
#include "app/pages/store_setting_actions.h"
#include "app/shell/about_libraries.h"
#include "app/shell/loop_signals.h"
#include "app/shell/main_menu.h"
#include "app/shell/main_window.h"
#include "app/shell/open_action.h"
#include "app/shell_rules/command_line.h"
#include "app/shell_rules/command_output.h"
#include "app/shell_rules/export_command.h"
#include "app/shell_rules/statistics_table.h"
#include "app/shell_state/main_ui.h"
#include "platform/allocation_tuning.h"
#include "platform/program_folder.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <optional>
#include <span>
#include <string>

namespace {

// The table goes to standard output alone: the reader's progress lines, which the viewer writes
// there, are dropped.
int printStatistics(const zelvar::CommandLine& commandLine) {
    std::ostream table(std::cout.rdbuf());
    std::cout.setstate(std::ios::badbit);
    return zelvar::printStatisticsTable(commandLine.files, table, std::cerr);
}

// Nothing on standard output: the reader's progress lines are dropped there too.
int exportFromCommandLine(const zelvar::CommandLine& commandLine) {
    std::cout.setstate(std::ios::badbit);
    return zelvar::exportResultHeights(commandLine.output, commandLine.files.front(), std::cerr);
}

// The command-line modes that need no window, or nothing when the viewer is to start.
std::optional<int> runWithoutWindow(const zelvar::CommandLine& commandLine) {
    switch (commandLine.action) {
    case zelvar::CommandAction::stats:
        return printStatistics(commandLine);
    case zelvar::CommandAction::exportHeights:
        return exportFromCommandLine(commandLine);
    case zelvar::CommandAction::help:
        return zelvar::printChecked(std::cout, zelvar::usageText(), std::cerr) ? 0 : 1;
    case zelvar::CommandAction::version:
        return zelvar::printChecked(std::cout, versionText(), std::cerr) ? 0 : 1;
    case zelvar::CommandAction::view:
        break;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    zelvar::tuneAllocations(argv);
    // A write beyond the file-size limit then fails with EFBIG, like one on a full disk, and is
    // told to the user; the signal's default would end the program and leave a partial file.
    std::signal(SIGXFSZ, SIG_IGN);
    // Each line reaches a pipe or a file as it is written, as it does a terminal: whoever reads
    // the log (a test, the benchmark) sees it while the program runs.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    const char* const* const arguments = argv;
    const zelvar::CommandLine commandLine = zelvar::parseCommandLine(
        std::span(arguments + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0)));
    if (!commandLine.error.empty()) {
        std::cerr << "zelvar-reader: " << commandLine.error << "\n\n"
                  << zelvar::usageText() << std::flush;
        return 2;
    }
    if (const std::optional<int> status = runWithoutWindow(commandLine)) {
        return *status;
    }
    const std::string programPath = zelvar::programPath(argc > 0 ? argv[0] : nullptr);
    std::cout << "EXE DIRECTORY: " << programPath << std::endl;
    // Installed, the resources lie in the data folder of the prefix rather than beside the program.
    exeDirectory =
        zelvar::resourceFolder(zelvar::programFolder(programPath), ZELVAR_INSTALLED_DATA);
    std::cout << "RESOURCE DIRECTORY: " << exeDirectory << std::endl;

    std::cout << "Set-up display variables" << std::endl;
    // The program holds the database panel, which builds on the shell: the menu gets its way
    // there from here, and the settings window its way to the store's setting.
    openDatabase = openDatabasePanel;
    connectStoreSetting();
    buildMainWindow();
    Fl::lock();
    startLoopSignals();

    if (!commandLine.files.empty()) {
        // Only the first file is opened; the rest are ignored.
        std::cout << "ARGV0:" << programPath << "\nARGV: " << commandLine.files.front()
                  << std::endl;
        commandLineFile = commandLine.files.front();
        ChooseFile(mainUi.openButton, reinterpret_cast<void*>(2L));
    }

    mainUi.mainWindow->show();
    return Fl::run();
}
