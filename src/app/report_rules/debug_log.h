// The report's trace file, "debug-report.txt" in the working directory: every step of a report
// is appended to it, so a report that went wrong can be followed afterwards.
#pragma once

#include <string_view>

// Appends the text and a line end. The first call of a run empties the file first; the file is
// opened and closed on every call, so other programs can read it while the viewer runs. A file
// that cannot be opened is passed over silently.
void writeDebugLog(std::string_view text);
