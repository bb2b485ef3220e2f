// The statistics as the program shows them: the rows of the Statistics window and the report,
// and the CSV lines of the command line's table.
#pragma once

#include "data/statistics/areal_statistics.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelvar {

// Six significant digits, whatever the locale: "12.3457", "1.5e-07".
std::string numberText(double value);

struct StatisticRow {
    std::string label; // "Points", "Mean", "Sa", ... "Sku"
    std::string value; // six significant digits, "µm" after the heights; "-" when undefined
};

// The number of points, then the mean and the seven parameters, in the order of the struct.
std::vector<StatisticRow> statisticRows(const ArealStatistics& statistics);

// The header line of the table, without a line end:
// "file,width,height,points,mean,Sa,Sq,Sp,Sv,Sz,Ssk,Sku".
std::string statisticsCsvHeader();

// One line of the table, without a line end. The file name is quoted when it holds a comma, a
// quote or a line break; numbers read back exactly, an undefined value is "nan".
std::string statisticsCsvLine(std::string_view file, int32_t width, int32_t height,
                              const ArealStatistics& statistics);

} // namespace zelvar
