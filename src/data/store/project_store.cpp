// Projects (a database file each, with their metadata) and schemas (named field lists kept in
// the master database).
#include "data/store/measurement_database.h"

#include "data/store/store_folders.h"
#include "platform/log_line.h"

#include <algorithm>
#include <optional>

using zelvar::SqlValue;
using zelvar::StoreRow;

namespace {

// The create and insert texts are built together from one field list, so the insert's columns
// always line up with the table's.
struct MetadataStatements {
    std::string create;
    std::string insert;
};

// The METADATA table with one TEXT column per field, and the insert of its one row. Nothing
// when a field cannot be a column name.
std::optional<MetadataStatements> metadataStatements(const std::vector<std::string>& fields) {
    // For fields {"Lot", "Site"}, the create adds the quoted Lot and quoted Site as TEXT columns
    // after SCHEMA_NAME, and the insert names SCHEMA_NAME and both quoted fields, with three
    // parameters.
    MetadataStatements statements{"CREATE TABLE METADATA(ID INTEGER PRIMARY KEY, SCHEMA_NAME TEXT",
                                  "INSERT INTO METADATA(SCHEMA_NAME"};
    for (const std::string& field : fields) {
        const auto column = zelvar::quotedIdentifier(field);
        // When any single field cannot be quoted, the whole pair is dropped, so no table is ever
        // made with only some of its columns.
        if (!column) {
            logLine("Refused field name \"", field, "\": a column name cannot hold a NUL");
            return std::nullopt;
        }
        statements.create += ", " + *column + " TEXT";
        statements.insert += ", " + *column;
    }
    statements.create += ");";
    // There is one parameter more than there are fields, because SCHEMA_NAME comes first; the
    // caller binds the schema name in that first place.
    statements.insert += ") VALUES (" + zelvar::parameterList(fields.size() + 1) + ");";
    return statements;
}

// ranges::equal also fails on different lengths; "Lot" and "LOT" match, while bytes outside A–Z,
// including non-ASCII letters, are compared exactly.
bool sameColumnName(std::string_view a, std::string_view b) {
    // SQLite folds ASCII letters only.
    return std::ranges::equal(a, b, [](char x, char y) {
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        return lower(x) == lower(y);
    });
}

constexpr const char* projectsTable =
    "CREATE TABLE PROJECTS(ID INTEGER PRIMARY KEY, NAME TEXT, SCHEMA_NAME TEXT);";

} // namespace

// Each field is checked in turn: it must not be empty, must not be ID or SCHEMA_NAME in any ASCII
// case, and must not fold to an earlier field. The first failing field decides the message, so
// {"Lot", "lot"} fails on "lot" and names both. An empty list gives no fault.
StoreFault zelvar::metadataFieldsFault(const std::vector<std::string>& fields) {
    for (auto field = fields.begin(); field != fields.end(); ++field) {
        // SQLite would take an empty column name, the server not.
        if (field->empty()) {
            return emptyFieldText;
        }
        for (const char* own : {"ID", "SCHEMA_NAME"}) {
            if (sameColumnName(*field, own)) {
                return "Error, field \"" + *field +
                       "\" is a name the project's metadata uses "
                       "itself.";
            }
        }
        // Only fields before this one are compared, so each pair is checked once and the earlier
        // name comes first in the message.
        for (auto other = fields.begin(); other != field; ++other) {
            if (sameColumnName(*field, *other)) {
                return "Error, fields \"" + *other + "\" and \"" + *field +
                       "\" name the same column.";
            }
        }
    }
    return std::nullopt;
}

// The name is checked first, then the place is claimed, the project's own tables are written, and
// finally the master's PROJECTS row is placed. Any fault recorded along the way makes the claim be
// released. currentProject changes only when the whole operation returns no failure.
StoreFault MeasurementDatabase::makeProject(std::string_view name,
                                            const std::function<bool()>& writeProject,
                                            const std::function<bool()>& writeMaster) {
    if (auto refusal = projectNameRefusal(name)) {
        return refusal;
    }
    auto failure = operation([&] {
        // The place is claimed first: an existing project is never taken for a new one.
        if (auto refusal = link().claimProject(name)) {
            // value_or keeps an earlier fault, so the first cause is the one reported.
            fault = fault.value_or(*refusal);
            return;
        }
        openProject(name);
        logLine("Creating entry with: ", name);
        // An empty writeProject counts as written; otherwise the project's writes run as one
        // transaction, and a false result leaves projectWritten false.
        const bool projectWritten = !writeProject || inTransaction(writeProject);
        close();
        if (projectWritten) {
            openMaster();
            // The project appears with its row, in one transaction: a crash leaves both or, at
            // most, a whole project without its row (which the files' start-up check adds).
            if (createTable(projectsTable)) {
                // && stops at a refused place, so writeMaster never runs for a project that was
                // not placed.
                inTransaction(
                    [&] { return placeProject(name) && (!writeMaster || writeMaster()); });
            }
            close();
        }
        // This tests the recorded fault rather than projectWritten, so a failure in either the
        // project stage or the master stage releases the claim.
        if (fault) {
            // The place was made by this operation: a project that is not whole is not kept.
            link().releaseProject(name);
        }
    });
    if (failure) {
        logLine("Project not created: ", *failure);
        return failure;
    }
    currentProject = name;
    return std::nullopt;
}

// A refusal is logged and kept in fault unless an earlier one is already there; the false result
// ends the caller's transaction body.
bool MeasurementDatabase::placeProject(std::string_view name) {
    if (auto refusal = link().placeProject(name)) {
        logLine("Project not placed: ", *refusal);
        fault = fault.value_or(*refusal);
        return false;
    }
    return true;
}

// With both callbacks empty, makeProject only claims the place, creates PROJECTS when needed and
// places the project, without adding a row.
StoreFault MeasurementDatabase::createProject(std::string_view name) {
    return makeProject(name, {}, {});
}

StoreFault MeasurementDatabase::createProjectWithMetadata(std::string_view name,
                                                          std::string_view schemaName,
                                                          const std::vector<std::string>& fields,
                                                          const std::vector<std::string>& values) {
    // Everything is checked before the first file is touched.
    if (fields.empty() || fields.size() != values.size()) {
        logLine("Project metadata needs one value for each field: nothing created");
        return "Error, the project needs one value for each field of its schema.";
    }
    if (auto refusal = zelvar::metadataFieldsFault(fields)) {
        logLine("Project not created: ", *refusal);
        return refusal;
    }
    // After the rules that apply to every store come the current store's own name limits, such as
    // the 63-byte limit the server gives a name.
    for (const std::string& field : fields) {
        if (auto refusal = link().columnNameFault(field)) {
            logLine("Project not created: ", *refusal);
            return refusal;
        }
    }
    const auto statements = metadataStatements(fields);
    if (!statements) {
        return "Error, a field name holds a NUL character.";
    }
    // The row holds the schema name followed by the values in field order, matching the insert's
    // SCHEMA_NAME-first column list.
    std::vector<SqlValue> row{std::string(schemaName)};
    row.insert(row.end(), values.begin(), values.end());
    return makeProject(
        name,
        [&] { return execute(statements->create.c_str()) && execute(statements->insert, row); },
        [&] {
            return execute("INSERT INTO PROJECTS(NAME, SCHEMA_NAME) VALUES (?, ?);",
                           {std::string(name), std::string(schemaName)});
        });
}

// The project is deleted first; if the store refuses, the PROJECTS row is left as it was.
StoreFault MeasurementDatabase::deleteProject(std::string_view name) {
    if (auto refusal = projectNameRefusal(name)) {
        return refusal;
    }
    auto failure = operation([&] {
        if (auto refusal = link().deleteProject(name)) {
            fault = fault.value_or(*refusal);
            return;
        }
        // Its row goes in the same operation: a project made again under the name must not be
        // listed with the schema of the one deleted.
        openMaster();
        if (createTable(projectsTable)) {
            // Every row carrying the name is removed, duplicates included.
            execute("DELETE FROM PROJECTS WHERE NAME = ?;", {std::string(name)});
        }
        close();
    });
    if (!failure) {
        logLine("Deleted DB");
    }
    return failure;
}

// projectNames overwrites the whole of listed, its fault included; the operation's own result then
// replaces listed.fault. The ".db" in the log is added whatever the store.
StoredNames MeasurementDatabase::listProjects() {
    StoredNames listed;
    listed.fault = operation([&] {
        listed = link().projectNames();
        if (!fault) {
            fault = listed.fault;
        }
    });
    for (const std::string& name : listed.names) {
        logLine("Found Database: ", name, ".db");
    }
    return listed;
}

StoreFault MeasurementDatabase::deleteSchema(std::string_view name) {
    return operation([&] {
        openMaster();
        // Every field row of the schema goes; a name with no rows deletes nothing.
        execute("DELETE FROM SCHEMAS WHERE NAME = ?;", {std::string(name)});
        close();
    });
}

// Each field is kept as a row of its own, and ID records the order in which it was inserted.
bool MeasurementDatabase::createSchemasTable() {
    return createTable("CREATE TABLE SCHEMAS(ID INTEGER PRIMARY KEY, NAME TEXT, FIELD TEXT);");
}

bool MeasurementDatabase::insertNamedRows(std::string_view insert,
                                          const std::vector<std::string>& entries,
                                          std::string_view name) {
    // all_of stops at the first failed insert, so later entries are not tried; an empty list gives
    // true.
    return std::ranges::all_of(entries, [&](const std::string& entry) {
        return execute(insert, {std::string(name), entry});
    });
}

bool MeasurementDatabase::insertSchemaRows(const std::vector<std::string>& fields,
                                           std::string_view name) {
    return insertNamedRows("INSERT INTO SCHEMAS(NAME, FIELD) VALUES (? , ?);", fields, name);
}

StoreFault MeasurementDatabase::insertSchema(const std::vector<std::string>& fields,
                                             std::string_view name) {
    return writeSchema(fields, name, std::nullopt);
}

// A refused write has its fault recorded here before false is returned to the caller.
bool MeasurementDatabase::inTransaction(const std::function<bool()>& write) {
    if (link().transaction(write)) {
        return true;
    }
    noteFault();
    return false;
}

StoreFault MeasurementDatabase::replaceSchema(const std::vector<std::string>& fields,
                                              std::string_view newName, std::string_view oldName) {
    return writeSchema(fields, newName, oldName);
}

// The fields are checked before any connection is opened. The old name's rows are deleted inside
// the same transaction as the new rows are inserted, so a failed insert keeps the old schema. With
// the same new and old name, the schema is replaced in place.
StoreFault MeasurementDatabase::writeSchema(const std::vector<std::string>& fields,
                                            std::string_view name,
                                            std::optional<std::string_view> replaced) {
    if (auto refusal = zelvar::metadataFieldsFault(fields)) {
        logLine("Schema not saved: ", *refusal);
        return refusal;
    }
    for (const std::string& field : fields) {
        if (auto refusal = link().columnNameFault(field)) {
            logLine("Schema not saved: ", *refusal);
            return refusal;
        }
    }
    return operation([&] {
        openMaster();
        inTransaction([&] {
            return createSchemasTable() &&
                   (!replaced ||
                    execute("DELETE FROM SCHEMAS WHERE NAME = ?;", {std::string(*replaced)})) &&
                   insertSchemaRows(fields, name);
        });
        close();
    });
}

// The caller opens the database, and the connection is closed here after the rows are read. Names
// keep the row order, and a null logLabel skips the logging.
StoredNames MeasurementDatabase::readNames(std::string_view statement, std::vector<SqlValue> values,
                                           const char* logLabel) {
    StoredNames read;
    forEachRow(statement, std::move(values), [&](const StoreRow& row) {
        read.names.push_back(row.text(0));
        if (logLabel != nullptr) {
            logLine(logLabel, read.names.back());
        }
    });
    close();
    return read;
}

StoredNames MeasurementDatabase::listSchemaNames() {
    StoredNames read;
    read.fault = operation([&] {
        openMaster();
        // DISTINCT lists each schema once, although the schema holds one row per field.
        read = readNames("Select DISTINCT Name from SCHEMAS;", {}, "\nSchema Name: ");
    });
    // On a fault the list is emptied, so a caller never gets a partial list.
    if (read.fault) {
        read.names.clear();
    }
    return read;
}

StoredNames MeasurementDatabase::schemaFields(std::string_view name) {
    StoredNames read;
    read.fault = operation([&] {
        openMaster();
        // ORDER BY ID returns the fields in the order they were inserted.
        read = readNames("SELECT FIELD FROM SCHEMAS WHERE NAME = ? ORDER BY ID;",
                         {std::string(name)}, "\nSchema Field: ");
    });
    if (read.fault) {
        read.names.clear();
    }
    return read;
}

StoreFault MeasurementDatabase::insertBatchLayout(std::string_view project,
                                                  const std::vector<std::string>& tags,
                                                  std::string_view name) {
    return operation([&] {
        // When the project cannot be opened, nothing is written.
        if (!openProject(project)) {
            return;
        }
        inTransaction([&] {
            // IF NOT EXISTS creates the table with the first layout; later layouts add rows, and
            // saving a name again adds its tags once more.
            return execute("CREATE TABLE IF NOT EXISTS BATCH_LAYOUTS(ID INTEGER PRIMARY KEY, NAME "
                           "TEXT, TAG TEXT);") &&
                   insertNamedRows("INSERT INTO BATCH_LAYOUTS(NAME, TAG) VALUES (?, ?);", tags,
                                   name);
        });
        close();
    });
}

StoredNames MeasurementDatabase::batchLayoutNames(std::string_view project) {
    StoredNames read;
    read.fault = operation([&] {
        // A project that cannot be opened leaves the list empty.
        if (openProject(project)) {
            read = readNames("SELECT DISTINCT NAME FROM BATCH_LAYOUTS;", {}, nullptr);
        }
    });
    if (read.fault) {
        read.names.clear();
    }
    return read;
}
