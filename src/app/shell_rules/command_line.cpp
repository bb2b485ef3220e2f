#include "app/shell_rules/command_line.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

namespace zelvar {

namespace {

constexpr std::size_t anyNumber = std::numeric_limits<std::size_t>::max();

struct Option {
    std::string_view name;
    std::string_view shortName; // empty when the option has none
    CommandAction action;
    bool takesOutput; // the next argument is the option's output
    std::size_t leastFiles;
    std::size_t mostFiles;
    std::string_view needs;     // said when the files (or the output) do not fit
    std::string_view arguments; // for --help: what follows the option
    std::string_view does;      // for --help
};

// One row per option; an option that sets an action takes the files of the command line.
constexpr std::array<Option, 4> options = {{
    {"--stats", "", CommandAction::stats, false, 1, anyNumber, "needs at least one file", "FILE...",
     "print the statistics of each result as CSV, without a window"},
    {"--export", "", CommandAction::exportHeights, true, 1, 1, "needs an output name and one file",
     "OUT FILE",
     "write the heights of the result FILE to OUT (.gsf, .csv or .npy), without a window"},
    {"--help", "-h", CommandAction::help, false, 0, anyNumber, "", "", "print this text"},
    {"--version", "-V", CommandAction::version, false, 0, anyNumber, "", "",
     "print the version and the libraries' versions"},
}};

// The column where --help's explanations start.
constexpr std::size_t usageColumn = 22;

const Option* optionNamed(std::string_view argument) {
    const auto found = std::ranges::find_if(options, [argument](const Option& option) {
        return argument == option.name ||
               (!option.shortName.empty() && argument == option.shortName);
    });
    return found == options.end() ? nullptr : &*found;
}

// "-" alone is the usual name of standard input, so only longer arguments look like options.
bool looksLikeOption(std::string_view argument) {
    return argument.size() > 1 && argument.front() == '-';
}

bool filesFit(const Option& option, const CommandLine& line) {
    return line.files.size() >= option.leastFiles && line.files.size() <= option.mostFiles;
}

// "  CALL", padded to the column of the explanations, then what it does.
std::string explainedLine(std::string_view call, std::string_view does) {
    std::string line = "  ";
    line += call;
    line.append(usageColumn - std::min(line.size(), usageColumn - 1), ' ');
    line += does;
    line += '\n';
    return line;
}

} // namespace

CommandLine parseCommandLine(std::span<const char* const> arguments) {
    CommandLine line;
    const Option* chosen = nullptr;
    bool optionsEnded = false;
    bool outputMissing = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view text = arguments[i] == nullptr ? "" : arguments[i];
        const Option* option = optionsEnded ? nullptr : optionNamed(text);
        if (!optionsEnded && text == "--") {
            optionsEnded = true;
        } else if (option == nullptr && !optionsEnded && looksLikeOption(text)) {
            line.error = "unknown option " + std::string(text);
        } else if (option == nullptr) {
            line.files.emplace_back(text);
        } else if (chosen != nullptr && chosen != option) {
            line.error = std::string(chosen->name) + " and " + std::string(option->name) +
                         " cannot be given together";
        } else {
            chosen = option;
            line.action = option->action;
            if (option->takesOutput) {
                outputMissing = i + 1 == arguments.size() || arguments[i + 1] == nullptr;
                line.output = outputMissing ? "" : arguments[++i];
            }
        }
    }
    if (line.error.empty() && chosen != nullptr && (outputMissing || !filesFit(*chosen, line))) {
        line.error = std::string(chosen->name) + " " + std::string(chosen->needs);
    }
    return line;
}

std::string usageText() {
    std::string synopsis = "Usage: zelvar-reader [FILE]\n";
    std::string explained = "\n" + explainedLine("FILE", "open the result FILE in the viewer");
    for (const Option& option : options) {
        std::string call(option.name);
        if (!option.arguments.empty()) {
            call += ' ';
            call += option.arguments;
        }
        synopsis += "       zelvar-reader " + call + '\n';
        const std::string shortCall =
            option.shortName.empty() ? "" : std::string(option.shortName) + ", ";
        explained += explainedLine(shortCall + call, option.does);
    }
    return synopsis + explained;
}

} // namespace zelvar
