#include "app/shell_rules/statistics_table.h"

#include "data/records/res_file.h"
#include "data/statistics/areal_statistics.h"
#include "data/statistics/statistics_text.h"
#include "platform/files.h"

#include <optional>

namespace zelvar {

namespace {

// Why the result cannot be read, or nothing when it can.
std::optional<const char*> refusal(const std::string& name, resFile& record) {
    // Never waits: a FIFO passes here and is refused by the reader.
    if (!canOpenForReading(name)) {
        return "cannot be opened";
    }
    record.updateFile(name);
    if (record.gridTooLarge) {
        return "File too large to read";
    }
    if (!record.sizeMatches()) {
        return "Invalid file";
    }
    return std::nullopt;
}

} // namespace

int printStatisticsTable(std::span<const std::string> files, std::ostream& table,
                         std::ostream& errors) {
    table << statisticsCsvHeader() << '\n' << std::flush;
    int status = 0;
    for (const std::string& name : files) {
        resFile record;
        if (const auto reason = refusal(name, record)) {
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
