#include "data/store/measurement_database.h"

#include "data/records/result_fields.h"

namespace {

// Each algorithm's result table, with the columns of its shared result description: a code is
// kept as text, every other value as a real. MEAS_ID's declared type is "INTEGER FOREIGN_KEY"
// (integer affinity); the REFERENCES clause is its foreign key.
std::string resultTableStatement(const AlgorithmFields& algorithm) {
    std::string statement = "CREATE TABLE " + std::string(algorithm.table) +
                            "(ID INTEGER PRIMARY KEY, MEAS_ID INTEGER FOREIGN_KEY REFERENCES "
                            "MEASUREMENTS(MEAS_ID)";
    for (const ResultField& field : algorithm.fields) {
        statement +=
            ", " + std::string(field.column) + (field.kind == FieldKind::Code ? " TEXT" : " REAL");
    }
    return statement + ");";
}

} // namespace

void MeasurementDatabase::createMeasurementTables() {
    // Every statement runs on a connection of its own, and a failing one (a table that exists
    // already) does not stop the ones after it.
    executeOnMaster("PRAGMA foreign_keys = on;");
    executeOnMaster("CREATE TABLE MEASUREMENTS(MEAS_ID INTEGER PRIMARY KEY, DATE TEXT, TIME TEXT, "
                    "BATCH INTEGER, COUNT INTEGER, QC_ALGO_TYPE TEXT, FILEPATH TEXT);");
    for (const AlgorithmFields& algorithm : resultAlgorithms()) {
        executeOnMaster(resultTableStatement(algorithm).c_str());
    }
}
