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
// written). A folder, FIFO or device is refused at once; an existing file is replaced only when
// the user agrees. Logs "WHAT exported: PATH" when written, or "WHAT not exported: PATH kept";
// a failure is logged and told in a message: "The WHAT cannot be written to NAME: REASON".
// `what` starts with a capital ("Heights"); the message writes it in small letters.
void writeExport(const std::string& what, const std::string& destination,
                 const std::function<std::string()>& write);

// Logs and tells in a message why the export cannot be written (as writeExport does).
void tellExportFailure(const std::string& what, const std::string& destination,
                       const std::string& reason);

// The reason an export's write gives for an error: empty for none.
inline std::string reasonOf(const std::error_code& error) {
    return error ? error.message() : std::string();
}
