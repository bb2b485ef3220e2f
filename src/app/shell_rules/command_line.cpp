#include "app/shell_rules/command_line.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace zelvar {

namespace {

struct Option {
    std::string_view name;
    CommandAction action;
    bool needsFiles;
};

// One row per option; an option that sets an action takes the files of the command line.
constexpr std::array<Option, 1> options = {{
    {"--stats", CommandAction::stats, true},
}};

const Option* optionNamed(std::string_view argument) {
    const auto found = std::ranges::find(options, argument, &Option::name);
    return found == options.end() ? nullptr : &*found;
}

} // namespace

CommandLine parseCommandLine(std::span<const char* const> arguments) {
    CommandLine line;
    const Option* chosen = nullptr;
    bool optionsEnded = false;
    for (const char* argument : arguments) {
        const std::string_view text = argument == nullptr ? "" : argument;
        const Option* option = optionsEnded ? nullptr : optionNamed(text);
        if (!optionsEnded && text == "--") {
            optionsEnded = true;
        } else if (option == nullptr) {
            line.files.emplace_back(text);
        } else if (chosen != nullptr && chosen != option) {
            line.error = std::string(chosen->name) + " and " + std::string(option->name) +
                         " cannot be given together";
        } else {
            chosen = option;
            line.action = option->action;
        }
    }
    if (line.error.empty() && chosen != nullptr && chosen->needsFiles && line.files.empty()) {
        line.error = std::string(chosen->name) + " needs at least one file";
    }
    return line;
}

} // namespace zelvar
