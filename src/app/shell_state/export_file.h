// What the exports of the File menu share: the save chooser, the checks before a file is
// replaced, and telling what became of the export.
#pragma once

#include <functional>
#include <string>
#include <system_error>

// The name chosen in a save chooser that shows the files `filter` matches and starts with
// `preset`, with `extension` appended unless the name ends in it (nothing appended without one);
// empty, logged as "WHAT export cancelled", when the chooser is cancelled.
std::string chosenExportName(const std::string& what, const char* filter, const char* preset,
                             const char* extension = nullptr);

// Writes an export to `destination` with `write`, which gives the reason it failed (empty when
// written): mayWriteExport, then `write`, then tellExportOutcome. `what` starts with a capital
// ("Heights"); the messages write it in small letters.
void writeExport(const std::string& what, const std::string& destination,
                 const std::function<std::string()>& write);

// Whether an export may go to `destination`. What cannot be replaced (checkReplaceable with
// links refused: a symbolic link, a folder, FIFO or device, a file the user may not write) is
// refused at once; an existing file only when the user agrees, else "WHAT not exported: PATH
// kept" is logged.
bool mayWriteExport(const std::string& what, const std::string& destination);

// Logs "WHAT exported: PATH" when `reason` is empty; else logs the failure and tells it in a
// message: "The WHAT cannot be written to NAME: REASON".
void tellExportOutcome(const std::string& what, const std::string& destination,
                       const std::string& reason);

// Logs and tells in a message why the export cannot be written (as writeExport does).
void tellExportFailure(const std::string& what, const std::string& destination,
                       const std::string& reason);

// The reason an export's write gives for an error: empty for none.
inline std::string reasonOf(const std::error_code& error) {
    return error ? error.message() : std::string();
}
