// The statistics of result files as a CSV table, the work of `--stats FILE...`: read without a
// window or a display, for scripts run over a measurement folder.
#pragma once

#include <ostream>
#include <span>
#include <string>

namespace zelvar {

// Writes the header line, then one line per file that can be read, to `table`; for each file
// that cannot, a line "NAME: REASON" to `errors`, and goes on with the next. A line that `table`
// does not take ends the table at once (printChecked says why). Returns the exit status: 0 when
// every file was read and its line written, 1 otherwise.
int printStatisticsTable(std::span<const std::string> files, std::ostream& table,
                         std::ostream& errors);

} // namespace zelvar
