/*
 * Wraps one SQLite connection, shared through the global measurementDb, that each operation opens
 * on the master database or a project's file, uses and then closes. Statements run either as raw
 * SQL through sqlite3_exec or compiled with bound values through SqlStatement, and forEachRow
 * hands query rows one at a time to a callback. Every failure is logged, and the first one becomes
 * a message for the user that stays in fault until takeFault hands it over. Each open sets
 * openedFile, which names the file in that message.
 */
#include "database/store/measurement_database.h"

#include "data/records/log_line.h"
#include "database/store/store_folders.h"

#include <utility>

using zelvar::SqlStatement;
using zelvar::SqlValue;

MeasurementDatabase measurementDb;

namespace {

// What a failed SQLite call means for the user, for the file it was run on.
std::string faultText(int code, const std::string& file, const char* detail) {
    // Only the low byte, the primary result code, picks the message, so an extended code lands in
    // the case of its primary code.
    switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "Error, " + file + " is busy: another program is using it.";
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return "Error, " + file + " is damaged: it is not a readable database.";
    case SQLITE_CANTOPEN:
        return "Error, " + file + " cannot be opened or created.";
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return "Error, " + file + " is read-only: nothing was saved.";
    case SQLITE_FULL:
        return "Error, the disk is full: nothing was saved.";
    case SQLITE_IOERR:
        return "Error, " + file + " cannot be read or written.";
    default:
        return "Error, " + file + " refused it: " + detail + ".";
    }
}

} // namespace

MeasurementDatabase::~MeasurementDatabase() {
    sqlite3_close_v2(db);
}

void MeasurementDatabase::noteFault(int code) {
    // Only the first failure is kept. Later ones do not overwrite it until takeFault clears it.
    if (!fault) {
        fault = faultText(code, openedFile, db != nullptr ? sqlite3_errmsg(db) : "no connection");
    }
}

StoreFault MeasurementDatabase::takeFault() {
    // Hands over the pending message and leaves none, so each fault is reported once.
    return std::exchange(fault, std::nullopt);
}

void MeasurementDatabase::open(const std::string& path, const char* file) {
    openedFile = file;
    // sqlite3_open creates the file when it does not exist, so opening a project's path is also
    // how its file comes into being.
    const int result = sqlite3_open(path.c_str(), &db);
    if (result == SQLITE_OK) {
        logLine("Database opened successfully");
        // A lock another program holds for a moment is waited for, not reported.
        sqlite3_busy_timeout(db, zelvar::busyTimeoutMilliseconds);
    } else {
        logLine("DB Open error: ", 1);
        noteFault(result);
    }
}

void MeasurementDatabase::openMaster() {
    open(zelvar::projectsFolder() + masterDbName, "the master database");
}

StoreFault MeasurementDatabase::projectNameRefusal(std::string_view name) {
    if (const auto refusal = zelvar::projectNameFault(name)) {
        logLine("Refused project name \"", name, "\": ", *refusal);
        return zelvar::projectNameError(name);
    }
    return std::nullopt;
}

bool MeasurementDatabase::openProject(std::string_view name) {
    // A refused name leaves db untouched. Its message is recorded only when no earlier fault is
    // pending, as noteFault does.
    if (const auto refusal = projectNameRefusal(name)) {
        if (!fault) {
            fault = refusal;
        }
        return false;
    }
    open(zelvar::projectFilePath(name), "the project's database");
    // True means the name passed, not that the file opened. An open failure shows only in the
    // fault.
    return true;
}

bool MeasurementDatabase::execute(const char* statement) {
    errMsg = nullptr;
    // sqlite3_exec runs each statement in the text in turn and allocates errMsg on failure; it is
    // freed below on both paths.
    const bool succeeded = sqlite3_exec(db, statement, nullptr, nullptr, &errMsg) == SQLITE_OK;
    if (succeeded) {
        logLine("Executed statement");
    } else {
        if (errMsg != nullptr) {
            logLine("SQL ERROR: ", errMsg);
        }
        noteFault(sqlite3_extended_errcode(db));
    }
    sqlite3_free(errMsg);
    errMsg = nullptr;
    return succeeded;
}

bool MeasurementDatabase::execute(std::string_view statement, std::vector<SqlValue> values) {
    SqlStatement compiled(db, statement);
    // The checks short-circuit in order: nothing is bound unless compiling succeeded, and nothing
    // is stepped unless binding succeeded. Success needs the single step to end with done, so a
    // statement that yields a row counts as failed here.
    const bool succeeded = compiled.compiled() && compiled.bind(std::move(values)) &&
                           compiled.step() == SqlStatement::Step::done;
    if (succeeded) {
        logLine("Executed statement");
    } else {
        logLine("SQL ERROR: ", sqlite3_errmsg(db));
        noteFault(sqlite3_extended_errcode(db));
    }
    return succeeded;
}

bool MeasurementDatabase::insertRow(const std::string& head, std::vector<SqlValue> values) {
    const std::string statement = head + " VALUES (" + zelvar::parameterList(values.size()) + ");";
    return execute(statement, std::move(values));
}

void MeasurementDatabase::close() {
    // sqlite3_close refuses while compiled statements remain. db is cleared after either path so
    // that later calls see no open connection.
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
    // Its success is not returned, but a failure is still logged and kept as the pending fault.
    execute(statement);
    close();
}

bool MeasurementDatabase::forEachRow(std::string_view statement, std::vector<SqlValue> values,
                                     const std::function<void(const SqlStatement&)>& onRow) {
    SqlStatement compiled(db, statement);
    if (!compiled.compiled() || !compiled.bind(std::move(values))) {
        logLine("Error preparing statement.");
        // A plain error names a table or column the file does not have; anything else (busy,
        // damaged, unreadable) is the file's fault.
        if (const int code = sqlite3_extended_errcode(db); code != SQLITE_ERROR) {
            noteFault(code);
        }
        return false;
    }
    SqlStatement::Step step = SqlStatement::Step::done;
    // Each row is handed to onRow while the statement points at it, and the loop stops on done or
    // failed.
    while ((step = compiled.step()) == SqlStatement::Step::row) {
        onRow(compiled);
    }
    if (step == SqlStatement::Step::failed) {
        logLine("SQL ERROR: ", sqlite3_errmsg(db));
        noteFault(sqlite3_extended_errcode(db));
        return false;
    }
    return true;
}
