/*
 * Manages the run's single connection to the store and the small steps that operations are built
 * from. link() creates the connection on first use from the chosen setting, unless useStore has
 * already set one. operation() clears the fault, wraps its body in beginOperation and
 * endOperation, and returns the first fault noted while it ran. Steps such as open, execute and
 * forEachRow log their outcome, and on failure call noteFault, which keeps only the first fault. A
 * body runs openMaster or openProject, then its statements, then close.
 */
#include "data/store/measurement_database.h"

#include "data/store/store_choice.h"
#include "data/store/store_folders.h"
#include "platform/log_line.h"

#include <utility>

using zelvar::SqlValue;
using zelvar::StoreConnection;
using zelvar::StoreRow;

// No connection is held until the first link() call.
MeasurementDatabase measurementDb;

MeasurementDatabase::~MeasurementDatabase() = default;

void MeasurementDatabase::useStore(const std::string& store) {
    // Clearing the flag stops operation() from reading the setting again before each action.
    connection = zelvar::connectionFor({store, std::nullopt});
    settingUnusable = false;
}

void MeasurementDatabase::useChosenStore() {
    zelvar::StoreSetting setting = zelvar::chosenStore();
    // When the setting has a fault, the flag makes every later operation read the setting again.
    settingUnusable = setting.fault.has_value();
    connection = zelvar::connectionFor(setting);
}

StoreConnection& MeasurementDatabase::link() {
    if (!connection) {
        useChosenStore();
    }
    return *connection;
}

void MeasurementDatabase::noteFault() {
    // Only the first fault counts: a later failure, such as a close after a failed statement, does
    // not replace it.
    if (!fault) {
        fault = link().fault();
    }
}

StoreFault MeasurementDatabase::takeFault() {
    return std::exchange(fault, std::nullopt);
}

StoreFault MeasurementDatabase::operation(const std::function<void()>& body) {
    // Reset first, so a fault left over from an earlier operation is not returned by this one.
    fault.reset();
    // A setting mended by hand (a FIFO removed, a password taken out) counts from the next
    // action on.
    if (settingUnusable) {
        useChosenStore();
    }
    if (link().beginOperation()) {
        body();
        // The store is told whether nothing failed, so a server keeps the transaction only then; a
        // failure to end is noted as well.
        if (!link().endOperation(!fault)) {
            noteFault();
        }
    } else {
        noteFault();
        // Each step still runs and fails, as on a file that cannot be opened, so the page's
        // columns and lines come out the same.
        body();
    }
    // Hands the fault to the caller and leaves none behind for the next operation.
    return takeFault();
}

void MeasurementDatabase::open(std::optional<std::string_view> project) {
    if (link().open(project)) {
        logLine("Database opened successfully");
    } else {
        logLine("DB Open error: ", 1);
        noteFault();
    }
}

void MeasurementDatabase::openMaster() {
    open(std::nullopt);
}

StoreFault MeasurementDatabase::projectNameRefusal(std::string_view name) {
    if (const auto refusal = zelvar::projectNameFault(name)) {
        logLine("Refused project name \"", name, "\": ", *refusal);
        return zelvar::projectNameError(name);
    }
    return std::nullopt;
}

bool MeasurementDatabase::openProject(std::string_view name) {
    if (const auto refusal = projectNameRefusal(name)) {
        // A fault noted earlier in the operation is kept; the refusal is kept only when there is
        // none, and nothing is opened.
        if (!fault) {
            fault = refusal;
        }
        return false;
    }
    // True means the name was accepted; a failed open shows up only as the noted fault.
    open(name);
    return true;
}

bool MeasurementDatabase::execute(const char* statement) {
    return execute(std::string_view(statement), {});
}

bool MeasurementDatabase::execute(std::string_view statement, std::vector<SqlValue> values) {
    return reportStatement(link().execute(statement, std::move(values)));
}

bool MeasurementDatabase::reportStatement(bool succeeded) {
    if (succeeded) {
        logLine("Executed statement");
    } else {
        logLine("SQL ERROR: ", link().errorText());
        noteFault();
    }
    return succeeded;
}

bool MeasurementDatabase::createTable(const char* statement) {
    const StoreConnection::TableMade made = link().createTable(statement);
    // An existing table is logged like an error but counts as success and notes no fault.
    if (made == StoreConnection::TableMade::existed) {
        logLine("SQL ERROR: ", link().errorText());
        return true;
    }
    return reportStatement(made == StoreConnection::TableMade::created);
}

bool MeasurementDatabase::insertRow(const std::string& head, std::vector<SqlValue> values) {
    // The statement gets one parameter per value, so its values are bound and never spliced into
    // the text.
    const std::string statement = head + " VALUES (" + zelvar::parameterList(values.size()) + ");";
    return execute(statement, std::move(values));
}

void MeasurementDatabase::close() {
    // A failed close is logged but not noted, so it does not change the operation's fault.
    if (link().close()) {
        logLine("Database connection closed");
    } else {
        logLine("Error closing DB: ", 1);
    }
}

void MeasurementDatabase::executeOnMaster(const char* statement) {
    // The fault that operation() returns is dropped here.
    operation([&] {
        openMaster();
        execute(statement);
        close();
    });
}

bool MeasurementDatabase::forEachRow(std::string_view statement, std::vector<SqlValue> values,
                                     const std::function<void(const StoreRow&)>& onRow) {
    switch (link().query(statement, std::move(values), onRow)) {
    case StoreConnection::Query::done:
        return true;
    case StoreConnection::Query::notCompiled:
        logLine("Error preparing statement.");
        // A statement on tables the database does not have is no fault; a database that
        // failed is.
        if (link().fault()) {
            noteFault();
        }
        return false;
    case StoreConnection::Query::failed:
        logLine("SQL ERROR: ", link().errorText());
        noteFault();
        return false;
    }
    return false;
}
