#include "app/shell_rules/shown_name.h"

#include <algorithm>
#include <vector>

namespace zelvar {

namespace {

constexpr std::string_view ellipsis = "...";
// Of the characters kept, the part before the ellipsis: the end, which names the file, keeps
// the larger part.
constexpr std::size_t keptAtStart = 20;

bool continuesCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// How many bytes the UTF-8 character that starts with `byte` has; 1 for a byte that starts none.
std::size_t sequenceLength(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    if (value >= 0xF0 && value < 0xF8) {
        return 4;
    }
    if (value >= 0xE0 && value < 0xF0) {
        return 3;
    }
    return value >= 0xC0 && value < 0xE0 ? 2 : 1;
}

// Where each character of the UTF-8 text starts. A byte that does not belong to a character (a
// stray continuation byte of a name that is no valid UTF-8) counts as one of its own.
std::vector<std::size_t> characterStarts(std::string_view text) {
    std::vector<std::size_t> starts;
    std::size_t i = 0;
    while (i < text.size()) {
        starts.push_back(i);
        const std::size_t end = std::min(text.size(), i + sequenceLength(text[i]));
        ++i;
        while (i < end && continuesCharacter(text[i])) {
            ++i;
        }
    }
    return starts;
}

} // namespace

std::string shownName(std::string_view name) {
    const std::vector<std::size_t> starts = characterStarts(name);
    if (starts.size() <= longestShownName) {
        return std::string(name);
    }
    const std::size_t keptAtEnd = longestShownName - keptAtStart - ellipsis.size();
    std::string shown(name.substr(0, starts[keptAtStart]));
    shown += ellipsis;
    shown += name.substr(starts[starts.size() - keptAtEnd]);
    return shown;
}

std::string savedNotice(std::string_view what, std::string_view path) {
    const std::string_view own = path.substr(path.find_last_of('/') + 1);
    return std::string(what) + " saved: " + shownName(own);
}

} // namespace zelvar
