/*
 * Reads each named result file into a record of its own and writes a CSV header, then one line of
 * areal statistics per file. A file that cannot be read is reported on the error stream and
 * skipped. A line the table refuses stops everything at once.
 */
#include "app/shell_rules/statistics_table.h"

#include "app/shell_rules/command_output.h"
#include "app/shell_rules/command_result.h"
#include "data/records/res_file.h"
#include "data/statistics/areal_statistics.h"
#include "data/statistics/statistics_text.h"

namespace zelvar {

int printStatisticsTable(std::span<const std::string> files, std::ostream& table,
                         std::ostream& errors) {
    if (!printChecked(table, statisticsCsvHeader() + '\n', errors)) {
        return 1;
    }
    // Set to 1 by any unreadable file, but the loop still goes on with the rest.
    int status = 0;
    for (const std::string& name : files) {
        resFile record;
        if (const auto reason = readForCommand(name, record)) {
            errors << name << ": " << *reason << '\n' << std::flush;
            status = 1;
            continue;
        }
        const std::span heights(record.heights.get(), static_cast<std::size_t>(record.count));
        const std::string line =
            statisticsCsvLine(name, record.width, record.height, arealStatistics(heights)) + '\n';
        if (!printChecked(table, line, errors)) {
            return 1;
        }
    }
    return status;
}

} // namespace zelvar
