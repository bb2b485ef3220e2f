// The rules of saving a copy of the open result, free of toolkit widgets so they are tested
// headless.
#pragma once

#include <string>
#include <string_view>

namespace zelvar {

// Where the save chooser starts: "Documents/Zelvar_Reader/Saved Files" under the profile folder.
std::string savedFilesFolder(std::string_view profileFolder);

// The file a copy is written to: the chosen name with ".res" appended, always.
std::string copyDestination(std::string_view chosenName);

enum class CopyOutcome {
    copied,
    noResultOpen,
    sourceUnreadable,
    destinationIsSource,
    destinationUnwritable,
};

// Why a copy from `source` to `destination` would be refused, or `copied` when it may be made.
// The destination is compared with the source as files, so another spelling of the same path
// (or a link to it) is refused too.
CopyOutcome checkCopy(const std::string& source, const std::string& destination);

// Copies every byte of `source` into `destination`, replacing what it held, unless checkCopy
// refuses; nothing is created or changed then.
CopyOutcome copyResultFile(const std::string& source, const std::string& destination);

// A line for standard output on what happened.
const char* copyOutcomeText(CopyOutcome outcome);

} // namespace zelvar
