/*
 * Derives the store's folders from environment variables or the user's profile folder, and checks
 * names before they become file names below them. projectFilePath only concatenates, so callers
 * run projectNameFault first; it adds the blank, master and length rules to pathPartFault.
 * naturalOrder gives the listing order, comparing runs of digits by value.
 */
#include "data/store/store_folders.h"

#include "platform/user_profile.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace zelvar {

namespace {

// The longest file name the usual Linux file systems hold, in bytes.
constexpr std::size_t longestFileName = 255;
constexpr std::string_view projectFileEnding = ".db";

std::string storeFolder(const char* variable, const char* underProfile) {
    const char* chosen = std::getenv(variable);
    // An empty variable counts as unset, so the folder is never "" and back() below has a
    // character to read.
    std::string folder = chosen != nullptr && *chosen != '\0'
                             ? std::string(chosen)
                             : userProfileFolder() + "/" + underProfile;
    // The trailing slash lets callers append a file name directly: "/data/p" becomes "/data/p/",
    // and "/data/p/master.db" follows.
    if (folder.back() != '/') {
        folder += '/';
    }
    // A folder that cannot be made shows up as the open failure of the operation that needs it.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

// Bytes 0 to 31 and DEL; bytes from 128 up, such as UTF-8 letters, pass.
bool isControlCharacter(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code < 0x20 || code == 0x7F;
}

bool namesMaster(std::string_view name) {
    constexpr std::string_view master = "master";
    // ranges::equal also compares lengths, and only `a` is lowered, so "Master" and "MASTER" are
    // refused while "masters" is not.
    return std::ranges::equal(name, master, [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

} // namespace

std::string projectsFolder() {
    return storeFolder("ZELVAR_PROJECTS_DIR", "Desktop/Armkorv/Projects");
}

std::string measurementFolder() {
    return storeFolder("ZELVAR_MEASUREMENTS_DIR", "Desktop/Armkorv/MEASUREMENT");
}

std::string projectFilePath(std::string_view name) {
    return projectsFolder() + std::string(name) + std::string(projectFileEnding);
}

std::optional<std::string_view> pathPartFault(std::string_view part) {
    if (part.empty()) {
        return "the name is empty";
    }
    if (part.find_first_of("/\\") != std::string_view::npos) {
        return "the name holds a slash or a backslash";
    }
    // Refused anywhere in the name, so "a..b" fails as well as "..".
    if (part.find("..") != std::string_view::npos) {
        return "the name holds \"..\"";
    }
    if (std::ranges::any_of(part, isControlCharacter)) {
        return "the name holds a control character";
    }
    return std::nullopt;
}

std::optional<std::string_view> projectNameFault(std::string_view name) {
    if (const auto fault = pathPartFault(name)) {
        return fault;
    }
    // Only spaces are tested here; tabs and other control characters were already refused by
    // pathPartFault.
    if (name.find_first_not_of(' ') == std::string_view::npos) {
        return "the name is blank";
    }
    if (namesMaster(name)) {
        return "the name is that of the master database";
    }
    // For example, a 253-byte name gives 256 bytes with ".db" and is refused, while 252 bytes fit
    // exactly.
    if (name.size() + projectFileEnding.size() > longestFileName) {
        return "the name is too long for a file name";
    }
    return std::nullopt;
}

std::optional<std::string> projectNameError(std::string_view name) {
    if (const auto fault = projectNameFault(name)) {
        return "Error, project name refused: " + std::string(*fault) + ".";
    }
    return std::nullopt;
}

bool naturalOrder(std::string_view a, std::string_view b) {
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            // Leading zeros are skipped, so "p007" and "p7" compare as equal numbers and the
            // comparison goes on after them.
            while (i < a.size() && a[i] == '0') {
                ++i;
            }
            while (j < b.size() && b[j] == '0') {
                ++j;
            }
            std::size_t endA = i;
            std::size_t endB = j;
            while (endA < a.size() && isDigit(a[endA])) {
                ++endA;
            }
            while (endB < b.size() && isDigit(b[endB])) {
                ++endB;
            }
            const std::string_view numberA = a.substr(i, endA - i);
            const std::string_view numberB = b.substr(j, endB - j);
            // After the zeros are stripped, a longer digit run is the larger number ("p2" before
            // "p10"). Runs of equal length compare digit by digit.
            if (numberA.size() != numberB.size()) {
                return numberA.size() < numberB.size();
            }
            if (numberA != numberB) {
                return numberA < numberB;
            }
            i = endA;
            j = endB;
            continue;
        }
        if (a[i] != b[j]) {
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
        }
        ++i;
        ++j;
    }
    // When one side runs out, the shorter remainder comes first; equal remainders give false, as a
    // strict ordering needs.
    return a.size() - i < b.size() - j;
}

} // namespace zelvar
