// The program's command line: what it is asked to do and with which files. Headless, so the
// command-line modes are decided (and tested) without a display.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace zelvar {

enum class CommandAction {
    view,          // the viewer, opening the first file named (if any)
    stats,         // --stats FILE...: the statistics table on standard output, no window
    exportHeights, // --export OUT FILE: the result's heights written to OUT, no window
    help,          // --help: the usage on standard output
    version,       // --version: the program's and its libraries' versions on standard output
};

struct CommandLine {
    CommandAction action = CommandAction::view;
    // The arguments that are not options, in order; after "--" every argument is one.
    std::vector<std::string> files;
    // The name given to an option that takes one: the file --export writes.
    std::string output;
    // Why the command line cannot be carried out; empty when it can.
    std::string error;
};

// The arguments after the program's name. An argument that starts with "-" (other than "-"
// alone) is an option, and one the program does not know is an error; a file whose name starts
// with "-" is named after "--". The argument after --export is its output, whatever it looks
// like.
CommandLine parseCommandLine(std::span<const char* const> arguments);

// What --help prints: how to call the program, an option a line.
std::string usageText();

} // namespace zelvar
