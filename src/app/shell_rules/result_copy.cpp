/*
 * Covers the rules of saving a copy of the open result: where the chooser starts, the
 * destination's name, the refusal checks in their order, the copy itself and the line that reports
 * the outcome. copyResultFile runs checkCopy before replaceWithCopy, so a refused copy never
 * touches the destination.
 */
#include "app/shell_rules/result_copy.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace zelvar {

namespace fs = std::filesystem;

std::string savedFilesFolder(std::string_view profileFolder) {
    std::string folder(profileFolder);
    folder += "/Documents/Zelvar_Reader/Saved Files";
    return folder;
}

std::string copyDestination(std::string_view chosenName) {
    constexpr std::string_view extension = ".res";
    std::string destination(chosenName);
    // Only the chosen name's letters are lowered, against the lower-case ".res". So "scan.RES" is
    // kept as it is and "scan" becomes "scan.res".
    const bool hasExtension =
        chosenName.size() >= extension.size() &&
        std::equal(extension.begin(), extension.end(), chosenName.end() - extension.size(),
                   [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    if (!hasExtension) {
        destination += extension;
    }
    return destination;
}

CopyReport checkCopy(const std::string& source, const std::string& destination) {
    if (source.empty()) {
        return {CopyOutcome::noResultOpen, {}};
    }
    std::error_code error;
    // Being a regular file is not enough: the file must also open, so a file without read
    // permission is refused here.
    if (!fs::is_regular_file(source, error) || !std::ifstream(source, std::ios::binary)) {
        return {CopyOutcome::sourceUnreadable, {}};
    }
    // `equivalent` fails, and gives false, while the destination does not exist yet.
    if (fs::equivalent(source, destination, error)) {
        return {CopyOutcome::destinationIsSource, {}};
    }
    // A non-zero error code from checkReplaceable is the refusal and travels in the report.
    if (const std::error_code refused = checkReplaceable(destination)) {
        return {CopyOutcome::destinationUnwritable, refused};
    }
    // A default report means copied with no error.
    return {};
}

CopyReport copyResultFile(const std::string& source, const std::string& destination,
                          const WriteCalls& calls) {
    if (const CopyReport refused = checkCopy(source, destination);
        refused.outcome != CopyOutcome::copied) {
        return refused;
    }
    const std::error_code error = replaceWithCopy(source, destination, calls);
    // Any write error leaves the outcome destinationUnwritable and carries its code, which
    // copyReportText shows.
    return {error ? CopyOutcome::destinationUnwritable : CopyOutcome::copied, error};
}

std::string copyReportText(const CopyReport& report, std::string_view shownDestination) {
    switch (report.outcome) {
    case CopyOutcome::copied:
        return "Copy saved";
    case CopyOutcome::noResultOpen:
        return "No result is open: nothing saved";
    case CopyOutcome::sourceUnreadable:
        return "The open result cannot be read: nothing saved";
    case CopyOutcome::destinationIsSource:
        return "The copy cannot replace the open result: nothing saved";
    case CopyOutcome::destinationUnwritable:
        return "The copy cannot be written to " + std::string(shownDestination) + ": " +
               report.error.message();
    }
    // Reached only by a value outside the listed outcomes.
    return "";
}

} // namespace zelvar
