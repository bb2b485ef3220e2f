// The rules of saving a copy of the open result, free of toolkit widgets so they are tested
// headless.
#pragma once

#include "platform/replace_file.h"

#include <string>
#include <string_view>
#include <system_error>

namespace zelvar {

// The folder the copy's chooser starts in: "Documents/Zelvar_Reader/Saved Files" under the
// user's profile folder.
std::string savedFilesFolder(std::string_view profileFolder);

// The file a copy is written to: the chosen name, with ".res" appended unless it already ends in
// ".res" in any letter case.
std::string copyDestination(std::string_view chosenName);

enum class CopyOutcome {
    copied,
    noResultOpen,
    sourceUnreadable,
    destinationIsSource,
    destinationUnwritable,
};

struct CopyReport {
    CopyOutcome outcome = CopyOutcome::copied;
    std::error_code error; // why the destination could not be written
};

// Why a copy from `source` to `destination` would be refused, or `copied` when it may be made.
// The destination is compared with the source as files, so another spelling of the same path
// (or a link to it) is refused too; a destination that is a FIFO, a device or a folder cannot be
// written (checkReplaceable).
CopyReport checkCopy(const std::string& source, const std::string& destination);

// Copies every byte of `source` into `destination`, replacing what it held, unless checkCopy
// refuses. The destination is replaced only by a complete copy: when the copy cannot be written
// (a full disk, a write error), or checkCopy refuses, it stays as it was, or stays absent.
CopyReport copyResultFile(const std::string& source, const std::string& destination,
                          const WriteCalls& calls = systemWriteCalls());

// What happened, in a line for standard output and for the user; a failed write names the
// destination as `shownDestination` and says why.
std::string copyReportText(const CopyReport& report, std::string_view shownDestination);

} // namespace zelvar
