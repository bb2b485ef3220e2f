/*
 * Turns areal statistics into text: rows for the Statistics window and the report, a CSV of those
 * rows, and a header and one line per file for the command line's table. The one table of eight
 * parameters fixes the order of the rows after "Points", the header's columns after "points" and
 * the values of each line, so header and lines always line up. Rows show values with keyDecimals
 * in fixed notation, while table lines use to_chars' shortest text so that numbers read back
 * exactly.
 */
#include "data/statistics/statistics_text.h"

#include "data/ticks/ticks.h"

#include <array>
#include <charconv>
#include <cmath>

namespace zelvar {

namespace {

struct Parameter {
    const char* label;  // in the window and the report
    const char* column; // in the table's header
    // The field of ArealStatistics this parameter reads, applied with .* to each statistics value.
    double ArealStatistics::*value;
    bool height; // in micrometres
};

// An entry added here appears in the rows, the header and every line at once, in this order.
constexpr std::array<Parameter, 8> parameters = {{
    {"Mean", "mean", &ArealStatistics::mean, true},
    {"Sa", "Sa", &ArealStatistics::sa, true},
    {"Sq", "Sq", &ArealStatistics::sq, true},
    {"Sp", "Sp", &ArealStatistics::sp, true},
    {"Sv", "Sv", &ArealStatistics::sv, true},
    {"Sz", "Sz", &ArealStatistics::sz, true},
    {"Ssk", "Ssk", &ArealStatistics::ssk, false},
    {"Sku", "Sku", &ArealStatistics::sku, false},
}};

// Written by to_chars, which ignores the locale a file chooser may have switched to.
std::string shortestText(double value) {
    // The shortest text of any double fits well within 32 characters, so to_chars cannot run out
    // of room here.
    std::array<char, 32> text{};
    const auto end = std::to_chars(text.begin(), text.end(), value).ptr;
    return {text.begin(), end};
}

std::string csvField(std::string_view text) {
    // A field without a comma, quote, CR or LF is written as it is.
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        // An inner quote is doubled, so a"b becomes "a""b".
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + '"';
}

} // namespace

std::string statisticText(double value) {
    const std::string text = fixedText(value, keyDecimals);
    // A text of only zeros and points becomes "0": 0.004 gives "0.00", shown as "0".
    return text.find_first_not_of("0.") == std::string::npos ? "0" : text;
}

std::vector<StatisticRow> statisticRows(const ArealStatistics& statistics) {
    std::vector<StatisticRow> rows{{"Points", std::to_string(statistics.points), ""}};
    for (const Parameter& parameter : parameters) {
        const double value = statistics.*parameter.value;
        // An undefined (NaN) value shows "-" and carries no unit, even for a height.
        if (std::isnan(value)) {
            rows.push_back({parameter.label, "-", ""});
        } else {
            rows.push_back(
                {parameter.label, statisticText(value), parameter.height ? "\xC2\xB5m" : ""});
        }
    }
    return rows;
}

std::string valueWithUnit(const StatisticRow& row) {
    // An empty unit adds no trailing blank, so "Ssk" shows just its value.
    return row.unit.empty() ? row.value : row.value + ' ' + row.unit;
}

std::string statisticRowsCsv(const std::vector<StatisticRow>& rows) {
    std::string csv = "statistic,value,unit\n";
    for (const StatisticRow& row : rows) {
        csv += csvField(row.label) + ',' + csvField(row.value) + ',' + csvField(row.unit) + '\n';
    }
    return csv;
}

std::string statisticsCsvHeader() {
    std::string header = "file,width,height,points";
    for (const Parameter& parameter : parameters) {
        header += ',';
        header += parameter.column;
    }
    return header;
}

std::string statisticsCsvLine(std::string_view file, int32_t width, int32_t height,
                              const ArealStatistics& statistics) {
    std::string line = csvField(file) + ',' + std::to_string(width) + ',' + std::to_string(height) +
                       ',' + std::to_string(statistics.points);
    for (const Parameter& parameter : parameters) {
        line += ',';
        // Each value is written with full precision; a NaN comes out as to_chars writes it, with
        // no "-" as in the rows.
        line += shortestText(statistics.*parameter.value);
    }
    return line;
}

} // namespace zelvar
