/*
 * Formats every text the report page shows from a broken-down local time, the open file's path,
 * the scale and the crop fields, and names the screenshot and report files. reportTexts gathers
 * these per-field results into one ReportTexts, adding the part line and the statistics only when
 * a result is given. Numbers go through std::to_string, so none gets leading zeros unless a
 * function adds them itself.
 */
#include "app/report_rules/report_texts.h"

#include "app/shell_rules/view_control_rules.h"
#include "data/statistics/statistics_text.h"
#include "platform/files.h"

#include <string>

namespace zelvar {

namespace {

constexpr int firstCalendarYear = 1900;
constexpr int screenshotYearOffset = 100; // years since 1900, less 100: years since 2000

std::string number(int value) {
    return std::to_string(value);
}

} // namespace

std::tm localTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r, the POSIX form, writes into this function's own tm rather than into a shared
    // one.
    localtime_r(&now, &local);
    return local;
}

std::string reportDateText(const std::tm& time) {
    // tm_mon counts from 0 and tm_year from 1900, so 5 March 2021 has tm_mon 2 and tm_year 121.
    return "Date: " + number(time.tm_mday) + "/" + number(time.tm_mon + 1) + "/" +
           number(time.tm_year + firstCalendarYear);
}

std::string reportTimeText(const std::tm& time) {
    std::string minute = number(time.tm_min);
    if (time.tm_min < 10) {
        minute.insert(minute.begin(), '0');
    }
    return "Time: " + number(time.tm_hour) + ":" + minute + ":" + number(time.tm_sec);
}

std::string screenshotBaseName(const std::tm& time) {
    // Only the second and the minute are raised by one. For example, 23:59:59 on 31 December 2099
    // gives "606023311299".
    return number(time.tm_sec + 1) + number(time.tm_min + 1) + number(time.tm_hour) +
           number(time.tm_mday) + number(time.tm_mon + 1) +
           number(time.tm_year - screenshotYearOffset);
}

std::string screenshotFileName(std::string_view baseName, int attempt) {
    std::string name(baseName);
    if (attempt > 0) {
        name += '-';
        name += number(attempt + 1);
    }
    return name + ".jpg";
}

std::string reportFileNameText(std::string_view filePath) {
    const std::size_t cut = filePath.find_last_of("/\\");
    // Both separators are searched together, so "C:\data/part.res" gives "part.res". A path ending
    // in a separator gives an empty name.
    return std::string(cut == std::string_view::npos ? filePath : filePath.substr(cut + 1));
}

std::string reportScaleText(float scale) {
    return "Scaling: " + scaleFieldText(scale);
}

std::string reportCropText(std::string_view label, std::string_view cropField) {
    return std::string(label) + withoutHeightUnit(cropField);
}

std::string reportFileName(std::string_view chosenName) {
    return withExtension(chosenName, ".pdf");
}

std::string reportFailureText(std::string_view name, const std::error_code& error) {
    return "The report cannot be written to " + std::string(name) + ": " + error.message();
}

std::string reportWithoutPictureText(std::string_view name, std::string_view problem) {
    return "The report " + std::string(name) + " has no picture: " + std::string(problem);
}

std::string reportPartText(std::string_view partName) {
    return "Part: " + std::string(partName);
}

std::vector<std::string> reportStatisticsTexts(const ArealStatistics& statistics) {
    std::vector<std::string> lines;
    for (const StatisticRow& row : statisticRows(statistics)) {
        lines.push_back(row.label + ": " + valueWithUnit(row));
    }
    return lines;
}

ReportTexts reportTexts(const std::tm& time, std::string_view filePath, float scale,
                        std::string_view cropMinField, std::string_view cropMaxField,
                        const std::optional<ReportResult>& result) {
    // The braces follow the member order of ReportTexts. The two empty ones leave the part name
    // and the statistics empty for the no-result case.
    ReportTexts texts{reportDateText(time),
                      reportTimeText(time),
                      reportFileNameText(filePath),
                      reportScaleText(scale),
                      reportCropText("Crop Min: ", cropMinField),
                      reportCropText("Crop Max: ", cropMaxField),
                      {},
                      {}};
    if (result) {
        texts.partName = reportPartText(result->partName);
        texts.statistics = reportStatisticsTexts(result->statistics);
    }
    return texts;
}

} // namespace zelvar
