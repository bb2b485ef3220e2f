// The texts of the PDF report and the names of its files, free of toolkit code so they are
// tested headless.
#pragma once

#include "data/statistics/areal_statistics.h"

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace zelvar {

// The local time now.
std::tm localTimeNow();

// "Date: " with day/month/four-digit year, no leading zeros: "Date: 5/3/2021".
std::string reportDateText(const std::tm& time);

// "Time: " with hour:minute:second; only the minute gets a leading zero: "Time: 9:05:7".
std::string reportTimeText(const std::tm& time);

// The screenshot's name before ".jpg": second + 1, minute + 1, hour, day, month and the year
// less 2000, run together without leading zeros. 14:07:09 on 5 March 2021 gives "108145321".
std::string screenshotBaseName(const std::tm& time);

// The file name of a screenshot: the base name and ".jpg" for the first of that name, a "-2",
// "-3", ... before ".jpg" for later ones (attempt 1, 2, ...), so no capture replaces another.
std::string screenshotFileName(std::string_view baseName, int attempt);

// What the report shows of the open file's path: the part after the last '/' or '\', the whole
// path when it has neither.
std::string reportFileNameText(std::string_view filePath);

// "Scaling: " and the scale as the scale field shows it: "Scaling: 2.5x".
std::string reportScaleText(float scale);

// A crop line: the label ("Crop Min: ") and the crop field's text without its micro signs and
// lower-case letters "m": "12.3µm" gives "Crop Min: 12.3".
std::string reportCropText(std::string_view label, std::string_view cropField);

// The file the report is saved to: the chosen name, with ".pdf" appended unless it already ends
// in ".pdf" in any letter case.
std::string reportFileName(std::string_view chosenName);

// The message of a report that cannot be written to the file `name`, with the reason.
std::string reportFailureText(std::string_view name, const std::error_code& error);

// The message of a report saved to `name` without its picture, with the reason (pictureProblem).
std::string reportWithoutPictureText(std::string_view name, std::string_view problem);
// "Part: " and the result's part name.
std::string reportPartText(std::string_view partName);

// The statistics beside the picture, one "Label: value" line per row of the Statistics window
// ("Points: 76800", "Sa: 0.25 µm", ...), in UTF-8.
std::vector<std::string> reportStatisticsTexts(const ArealStatistics& statistics);

// What the report says of the result the view shows.
struct ReportResult {
    std::string_view partName;
    ArealStatistics statistics;
};

// Every text of the report page, in the order they are written. The part and the statistics are
// empty when no result is open.
struct ReportTexts {
    std::string date;
    std::string time;
    std::string fileName;
    std::string scale;
    std::string cropMin;
    std::string cropMax;
    std::string partName;
    std::vector<std::string> statistics;
};
ReportTexts reportTexts(const std::tm& time, std::string_view filePath, float scale,
                        std::string_view cropMinField, std::string_view cropMaxField,
                        const std::optional<ReportResult>& result);

} // namespace zelvar
