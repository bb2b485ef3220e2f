// What the exports share: the save chooser, the checks before a file is replaced, and telling
// what became of the export.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

// A file type an export's save chooser offers: its name in the chooser and its extension.
struct ExportType {
    const char* label;          // "NumPy array"
    std::string_view extension; // ".npy"
};

// The name chosen in a save chooser of the `types`, named as exportFileName names it; empty,
// logged as "WHAT export cancelled", when the chooser is cancelled. The chooser starts where
// startChooser starts it, offering the open result's name with `nameSuffix` ("-profile") and the
// first type's extension; picking a type gives the offered name that type's extension.
std::string chosenExportName(const std::string& what, std::span<const ExportType> types,
                             std::string_view nameSuffix = {});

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

// Logs "WHAT exported: PATH" and confirms it on the view ("WHAT saved: NAME") when `reason` is
// empty; else logs the failure and tells it in a message: "The WHAT cannot be written to NAME:
// REASON".
void tellExportOutcome(const std::string& what, const std::string& destination,
                       const std::string& reason);

// Logs and tells in a message why the export cannot be written (as writeExport does).
void tellExportFailure(const std::string& what, const std::string& destination,
                       const std::string& reason);

// The reason an export's write gives for an error: empty for none.
inline std::string reasonOf(const std::error_code& error) {
    return error ? error.message() : std::string();
}
