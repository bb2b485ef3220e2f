// The statistics as the program shows them: the rows of the Statistics window and the report,
// and the CSV lines of the command line's table.
#pragma once

#include "data/statistics/areal_statistics.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelvar {

// Decimals of the statistics as shown: those of the colour key's labels.
inline constexpr int keyDecimals = 2;

// A statistic as shown: fixed notation with the key's decimals, "0" when it rounds to zero,
// whatever the locale: "0.34", "-1.25", "0".
std::string statisticText(double value);

struct StatisticRow {
    std::string label; // "Points", "Mean", "Sa", ... "Sku"
    std::string value; // statisticText, the whole number of points; "-" when undefined
    std::string unit;  // "µm" after a defined height, else empty
};

// The number of points, then the mean and the seven parameters, in the order of the struct.
std::vector<StatisticRow> statisticRows(const ArealStatistics& statistics);

// A row's value with its unit after a blank: "0.34 µm", "1.02", "-".
std::string valueWithUnit(const StatisticRow& row);

// The rows as CSV text: the line "statistic,value,unit", then one line a row, each ended by a
// line feed.
std::string statisticRowsCsv(const std::vector<StatisticRow>& rows);

// The header line of the table, without a line end:
// "file,width,height,points,mean,Sa,Sq,Sp,Sv,Sz,Ssk,Sku".
std::string statisticsCsvHeader();

// One line of the table, without a line end. The file name is quoted when it holds a comma, a
// quote or a line break; numbers read back exactly, an undefined value is "nan".
std::string statisticsCsvLine(std::string_view file, int32_t width, int32_t height,
                              const ArealStatistics& statistics);

} // namespace zelvar
