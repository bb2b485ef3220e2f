// Projects (a database file each, with their metadata) and schemas (named field lists kept in
// the master database).
#include "database/store/measurement_database.h"

#include "data/records/log_line.h"
#include "database/store/store_folders.h"

#include <cstdio>
#include <optional>

using zelvar::SqlStatement;
using zelvar::SqlValue;

namespace {

// Both texts come from one pass over the fields, so they always name the same columns in the same
// order.
struct MetadataStatements {
    std::string create;
    std::string insert;
};

// The METADATA table with one TEXT column per field, and the insert of its one row. Nothing
// when a field cannot be a column name.
std::optional<MetadataStatements> metadataStatements(const std::vector<std::string>& fields) {
    // Example: fields {Site, Depth} give a table with ID, SCHEMA_NAME and a TEXT column for each
    // quoted field. They also give an insert that names SCHEMA_NAME and the two columns and takes
    // three parameters.
    MetadataStatements statements{"CREATE TABLE METADATA(ID INTEGER PRIMARY KEY, SCHEMA_NAME TEXT",
                                  "INSERT INTO METADATA(SCHEMA_NAME"};
    for (const std::string& field : fields) {
        const auto column = zelvar::quotedIdentifier(field);
        if (!column) {
            logLine("Refused field name \"", field, "\": a column name cannot hold a NUL");
            return std::nullopt;
        }
        statements.create += ", " + *column + " TEXT";
        statements.insert += ", " + *column;
    }
    statements.create += ");";
    // The count is one more than the fields, for SCHEMA_NAME, which comes first in the row.
    statements.insert += ") VALUES (" + zelvar::parameterList(fields.size() + 1) + ");";
    return statements;
}

} // namespace

// Opening the project's file creates it, and the connection is closed at once before PROJECTS is
// made in master. Without IF NOT EXISTS, that statement succeeds only while master has no PROJECTS
// table.
void MeasurementDatabase::createProject(std::string_view name) {
    if (!openProject(name)) {
        return;
    }
    currentProject = name;
    logLine("Creating entry with: ", name);
    close();
    executeOnMaster("CREATE TABLE PROJECTS(ID INTEGER PRIMARY KEY, NAME TEXT, SCHEMA_NAME TEXT);");
}

void MeasurementDatabase::createProjectWithMetadata(std::string_view name,
                                                    std::string_view schemaName,
                                                    const std::vector<std::string>& fields,
                                                    const std::vector<std::string>& values) {
    // Everything is checked before the first file is touched.
    if (fields.empty() || fields.size() != values.size()) {
        logLine("Project metadata needs one value for each field: nothing created");
        return;
    }
    const auto statements = metadataStatements(fields);
    if (!statements || !acceptsProjectName(name)) {
        return;
    }
    // From here the files change in order: the project file, then its PROJECTS row in master, then
    // its METADATA table and row.
    createProject(name);
    openMaster();
    execute("INSERT INTO PROJECTS(NAME, SCHEMA_NAME) VALUES (?, ?);",
            {std::string(name), std::string(schemaName)});
    close();

    // The row matches the insert's parameters, with the schema name first and then each value in
    // field order. For example, two fields give {schema, "1", "2"}.
    std::vector<SqlValue> row{std::string(schemaName)};
    row.insert(row.end(), values.begin(), values.end());
    currentProject = name;
    openProject(name);
    execute(statements->create.c_str());
    execute(statements->insert, std::move(row));
    close();
}

// Removes only the project's file; nothing here touches its PROJECTS row in master.
bool MeasurementDatabase::deleteProject(std::string_view name) {
    if (!acceptsProjectName(name)) {
        return false;
    }
    const std::string path = zelvar::projectFilePath(name);
    // std::remove returns nonzero on failure, for example when the file is missing.
    if (std::remove(path.c_str()) != 0) {
        logLine("Error deleting file: ", path);
        return false;
    }
    logLine("Deleted DB");
    return true;
}

void MeasurementDatabase::deleteSchema(std::string_view name) {
    openMaster();
    // Deletes every row with that schema name, which means one row for each of its fields.
    execute("DELETE FROM SCHEMAS WHERE NAME = ?;", {std::string(name)});
    close();
}

void MeasurementDatabase::createSchemasTable() {
    execute("CREATE TABLE SCHEMAS(ID INTEGER PRIMARY KEY, NAME TEXT, FIELD TEXT);");
}

bool MeasurementDatabase::insertNamedRows(std::string_view insert,
                                          const std::vector<std::string>& entries,
                                          std::string_view name) {
    bool allWritten = true;
    for (const std::string& entry : entries) {
        // execute is called before the && so every entry is tried even after one fails. The result
        // is false if any entry failed, and true when there are no entries.
        allWritten = execute(insert, {std::string(name), entry}) && allWritten;
    }
    return allWritten;
}

bool MeasurementDatabase::insertSchemaRows(const std::vector<std::string>& fields,
                                           std::string_view name) {
    return insertNamedRows("INSERT INTO SCHEMAS(NAME, FIELD) VALUES (? , ?);", fields, name);
}

void MeasurementDatabase::insertSchema(const std::vector<std::string>& fields,
                                       std::string_view name) {
    openMaster();
    createSchemasTable();
    insertSchemaRows(fields, name);
    close();
}

void MeasurementDatabase::inTransaction(const std::function<bool()>& write) {
    // A failed BEGIN skips write entirely. If write returns false or COMMIT fails, everything
    // since BEGIN is rolled back.
    if (execute("BEGIN;")) {
        if (!write() || !execute("COMMIT;")) {
            execute("ROLLBACK;");
        }
    }
}

void MeasurementDatabase::replaceSchema(const std::vector<std::string>& fields,
                                        std::string_view newName, std::string_view oldName) {
    openMaster();
    createSchemasTable();
    // The old rows are removed and the new ones added in one transaction, so a failure keeps the
    // old schema whole. Passing the same name for both replaces its fields in place.
    inTransaction([&] {
        return execute("DELETE FROM SCHEMAS WHERE NAME = ?;", {std::string(oldName)}) &&
               insertSchemaRows(fields, newName);
    });
    close();
}

std::vector<std::string> MeasurementDatabase::listSchemaNames() {
    std::vector<std::string> names;
    openMaster();
    // A failed query leaves whatever rows were read before the failure, and an empty list if it
    // never compiled.
    forEachRow("Select DISTINCT Name from SCHEMAS;", {}, [&names](const SqlStatement& row) {
        names.push_back(row.text(0));
        logLine("\nSchema Name: ", names.back());
    });
    close();
    return names;
}

std::vector<std::string> MeasurementDatabase::schemaFields(std::string_view name) {
    std::vector<std::string> fields;
    openMaster();
    forEachRow("SELECT FIELD FROM SCHEMAS WHERE NAME = ?;", {std::string(name)},
               [&fields](const SqlStatement& row) {
                   fields.push_back(row.text(0));
                   logLine("\nSchema Field: ", fields.back());
               });
    close();
    return fields;
}

void MeasurementDatabase::insertBatchLayout(std::string_view project,
                                            const std::vector<std::string>& tags,
                                            std::string_view name) {
    if (!openProject(project)) {
        return;
    }
    execute(
        "CREATE TABLE IF NOT EXISTS BATCH_LAYOUTS(ID INTEGER PRIMARY KEY, NAME TEXT, TAG TEXT);");
    inTransaction([&] {
        return insertNamedRows("INSERT INTO BATCH_LAYOUTS(NAME, TAG) VALUES (?, ?);", tags, name);
    });
    close();
}

std::vector<std::string> MeasurementDatabase::batchLayoutNames(std::string_view project) {
    std::vector<std::string> names;
    if (!openProject(project)) {
        return names;
    }
    // A project without a BATCH_LAYOUTS table fails to compile with a plain error, which
    // forEachRow does not record as a fault. The result is then an empty list and no message.
    forEachRow("SELECT DISTINCT NAME FROM BATCH_LAYOUTS;", {},
               [&names](const SqlStatement& row) { names.push_back(row.text(0)); });
    close();
    return names;
}
