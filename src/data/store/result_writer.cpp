// The writer of a measurement result: a MEASUREMENTS row and a row of the algorithm's result
// table, whose table and columns come from the shared result description.
#include "data/store/measurement_database.h"

#include "data/records/result_fields.h"
#include "data/store/measurement_formats.h"
#include "platform/log_line.h"

#include <string>

using zelvar::SqlValue;

namespace {

// A float is stored from its six-decimal text, a code or a byte from its decimal text.
std::string storedText(const ResultField& field, const MeasurementResult& result) {
    const double value = field.value(result);
    return field.kind == FieldKind::Float ? zelvar::sixDecimals(value)
                                          : std::to_string(static_cast<int64_t>(value));
}

} // namespace

void MeasurementDatabase::insertMeasurementResult(const MeasurementResult& result,
                                                  std::string_view path) {
    operation([&] {
        openMaster();
        const std::tm now = zelvar::localNow();
        const std::string_view insert =
            "INSERT INTO MEASUREMENTS(DATE, TIME, BATCH, COUNT, QC_ALGO_TYPE, FILEPATH) "
            "VALUES (?, ?, ?, ?, ?, ?);";
        const std::optional<int64_t> measurement = link().insert(
            insert,
            {zelvar::resultDate(now), zelvar::resultTime(now), std::to_string(result.batch),
             std::to_string(result.count),
             zelvar::codeText(static_cast<AlgoType>(result.algo_type)), std::string(path)},
            "MEAS_ID");
        if (measurement) {
            logLine("Executed statement");
        } else {
            logLine("SQL ERROR: ", link().errorText());
            noteFault();
        }
        const AlgorithmFields* algorithm = algorithmFields(result.algo_type);
        // Without its measurement row an algorithm row would point at no measurement.
        if (measurement && algorithm != nullptr) {
            std::string statement = "INSERT INTO " + std::string(algorithm->table) + "(MEAS_ID";
            std::vector<SqlValue> values{*measurement};
            for (const ResultField& field : algorithm->fields) {
                if (!field.stored) {
                    continue;
                }
                statement += ", " + std::string(field.column);
                values.emplace_back(storedText(field, result));
            }
            insertRow(statement + ")", std::move(values));
        }
        close();
    });
}
