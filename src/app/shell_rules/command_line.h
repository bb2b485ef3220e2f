// The program's command line: what it is asked to do and with which files. Headless, so the
// command-line modes are decided (and tested) without a display.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace zelvar {

enum class CommandAction {
    view,  // the viewer, opening the first file named (if any)
    stats, // --stats FILE...: the statistics table on standard output, no window
};

struct CommandLine {
    CommandAction action = CommandAction::view;
    // The arguments that are not options, in order; after "--" every argument is one.
    std::vector<std::string> files;
    // Why the command line cannot be carried out; empty when it can.
    std::string error;
};

// The arguments after the program's name. An argument is an option only when it is one the
// program knows; any other argument (a file named "-x" too) names a file.
CommandLine parseCommandLine(std::span<const char* const> arguments);

} // namespace zelvar
