#include "database/store/measurement_database.h"

#include "data/records/log_line.h"
#include "database/store/store_folders.h"

using zelvar::SqlStatement;
using zelvar::SqlValue;

MeasurementDatabase measurementDb;

MeasurementDatabase::~MeasurementDatabase() {
    sqlite3_close_v2(db);
}

void MeasurementDatabase::open(const std::string& path) {
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
        logLine("Database opened successfully");
    } else {
        logLine("DB Open error: ", 1);
    }
}

void MeasurementDatabase::openMaster() {
    open(zelvar::projectsFolder() + masterDbName);
}

bool MeasurementDatabase::acceptsProjectName(std::string_view name) {
    if (const auto fault = zelvar::projectNameFault(name)) {
        logLine("Refused project name \"", name, "\": ", *fault);
        return false;
    }
    return true;
}

bool MeasurementDatabase::openProject(std::string_view name) {
    if (!acceptsProjectName(name)) {
        return false;
    }
    open(zelvar::projectFilePath(name));
    return true;
}

bool MeasurementDatabase::execute(const char* statement) {
    errMsg = nullptr;
    const bool succeeded = sqlite3_exec(db, statement, nullptr, nullptr, &errMsg) == SQLITE_OK;
    if (succeeded) {
        logLine("Executed statement");
    } else if (errMsg != nullptr) {
        logLine("SQL ERROR: ", errMsg);
    }
    sqlite3_free(errMsg);
    errMsg = nullptr;
    return succeeded;
}

bool MeasurementDatabase::execute(std::string_view statement, std::vector<SqlValue> values) {
    SqlStatement compiled(db, statement);
    const bool succeeded = compiled.compiled() && compiled.bind(std::move(values)) &&
                           compiled.step() == SqlStatement::Step::done;
    if (succeeded) {
        logLine("Executed statement");
    } else {
        logLine("SQL ERROR: ", sqlite3_errmsg(db));
    }
    return succeeded;
}

bool MeasurementDatabase::insertRow(const std::string& head, std::vector<SqlValue> values) {
    const std::string statement = head + " VALUES (" + zelvar::parameterList(values.size()) + ");";
    return execute(statement, std::move(values));
}

void MeasurementDatabase::close() {
    if (sqlite3_close(db) == SQLITE_OK) {
        logLine("Database connection closed");
    } else {
        logLine("Error closing DB: ", 1);
        // Still release it, once whatever holds it on is done, so no connection leaks.
        sqlite3_close_v2(db);
    }
    db = nullptr;
}

void MeasurementDatabase::executeOnMaster(const char* statement) {
    openMaster();
    execute(statement);
    close();
}

bool MeasurementDatabase::forEachRow(std::string_view statement, std::vector<SqlValue> values,
                                     const std::function<void(const SqlStatement&)>& onRow) {
    SqlStatement compiled(db, statement);
    if (!compiled.compiled() || !compiled.bind(std::move(values))) {
        logLine("Error preparing statement.");
        return false;
    }
    SqlStatement::Step step = SqlStatement::Step::done;
    while ((step = compiled.step()) == SqlStatement::Step::row) {
        onRow(compiled);
    }
    if (step == SqlStatement::Step::failed) {
        logLine("SQL ERROR: ", sqlite3_errmsg(db));
        return false;
    }
    return true;
}
