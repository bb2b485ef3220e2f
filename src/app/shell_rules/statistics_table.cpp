#include "app/shell_rules/statistics_table.h"

#include "app/shell_rules/command_result.h"
#include "data/records/res_file.h"
#include "data/statistics/areal_statistics.h"
#include "data/statistics/statistics_text.h"

namespace zelvar {

int printStatisticsTable(std::span<const std::string> files, std::ostream& table,
                         std::ostream& errors) {
    table << statisticsCsvHeader() << '\n' << std::flush;
    int status = 0;
    for (const std::string& name : files) {
        resFile record;
        if (const auto reason = readForCommand(name, record)) {
            errors << name << ": " << *reason << '\n' << std::flush;
            status = 1;
            continue;
        }
        const std::span heights(record.heights.get(), static_cast<std::size_t>(record.count));
        table << statisticsCsvLine(name, record.width, record.height, arealStatistics(heights))
              << '\n'
              << std::flush;
    }
    return status;
}

} // namespace zelvar
