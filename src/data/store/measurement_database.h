// The layer between the database pages and the store: SQLite files (the master database
// "master.db" and one database file per project in the projects folder) or a PostgreSQL server,
// through one connection interface. Every operation opens, runs its statements and closes
// again (on a server: one transaction); outcomes are reported on standard output, and the
// operations the pages call also return why they failed. Values from users, files and the
// database reach SQL as bound parameters.
#pragma once

#include "data/records/measurement_config.h"
#include "data/records/measurement_result.h"
#include "data/store/sql_statement.h"
#include "data/store/store_connection.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The header values of a result file that `insertResInfo` writes, in the order of the RES_INFO
// columns.
struct ResInfo {
    int32_t numericType = 0;
    int32_t columns = 0;
    int32_t lines = 0;
    int32_t headerVersion = 0;
    int32_t pixelSizeX = 0;
    int32_t pixelSizeY = 0;
    int32_t min = 0;
    int32_t max = 0;
    double conversionFactor = 0.0;
    std::string surfaceDataType;
    std::string surfaceName;
    int32_t measurementType = 0;
};

namespace zelvar {

// Why the fields cannot be the columns of a project's METADATA table, or nothing: a column needs
// a name, SQLite matches column names regardless of ASCII letter case, and the table has the
// columns ID and SCHEMA_NAME of its own.
StoreFault metadataFieldsFault(const std::vector<std::string>& fields);

} // namespace zelvar

class MeasurementDatabase {
  public:
    MeasurementDatabase() = default;
    ~MeasurementDatabase();
    MeasurementDatabase(const MeasurementDatabase&) = delete;
    MeasurementDatabase& operator=(const MeasurementDatabase&) = delete;

    // The store the operations use from now on: SQLite files when empty, else the PostgreSQL
    // server of that connection string; a string the setting would refuse makes every operation
    // fail with the reason. Until it is called, the store is the one the setting names
    // (zelvar::chosenStore), read again before each action while it cannot be used.
    void useStore(const std::string& store);

    // Connection. Each operation below opens, runs and closes; these are its building blocks.
    void openMaster();
    // False, with a message and nothing touched, when the name cannot be a project's name.
    bool openProject(std::string_view name);
    // Runs a statement without values; true when it succeeded.
    bool execute(const char* statement);
    // Runs one statement with its values bound to its parameters; true when it succeeded.
    bool execute(std::string_view statement, std::vector<zelvar::SqlValue> values);
    void close();
    void executeOnMaster(const char* statement);

    // The measurement tables in the master database, each statement on a connection of its own.
    void createMeasurementTables();

    // Writers into the master database.
    void insertMeasurementConfig(const MeasurementConfig& config);
    void insertMeasurementResult(const MeasurementResult& result, std::string_view path);
    void insertResInfo(const ResInfo& info);

    // Projects and schemas. A project is made only under a name no project file has yet, and
    // whole or not at all: when any part of it cannot be written its new file is removed again.
    // Only a project that was made becomes the current project.
    StoreFault createProject(std::string_view name);
    StoreFault createProjectWithMetadata(std::string_view name, std::string_view schemaName,
                                         const std::vector<std::string>& fields,
                                         const std::vector<std::string>& values);
    // Removes the project's file and its PROJECTS rows, both or neither; the master database can
    // never be named.
    StoreFault deleteProject(std::string_view name);
    // The projects there are, in natural order.
    StoredNames listProjects();
    StoreFault deleteSchema(std::string_view name);
    // A schema is written whole or not at all, and only with fields that can become the columns
    // of a project's metadata.
    StoreFault insertSchema(const std::vector<std::string>& fields, std::string_view name);
    // The old schema is replaced in one transaction: on any failure it stays as it was.
    StoreFault replaceSchema(const std::vector<std::string>& fields, std::string_view newName,
                             std::string_view oldName);
    // A master database without schemas lists none; that is no fault.
    StoredNames listSchemaNames();
    StoredNames schemaFields(std::string_view name);

    // Batch layouts: named tag lists in a project's own file, table BATCH_LAYOUTS, one row per
    // tag. A layout is written whole or not at all.
    StoreFault insertBatchLayout(std::string_view project, const std::vector<std::string>& tags,
                                 std::string_view name);
    StoredNames batchLayoutNames(std::string_view project);

    // Batch queries on the current project's file. The summary appends to the 17 batch
    // columns, nothing when it fails; the measurement load replaces the 16 measurement columns,
    // and empties them when it fails, so they never hold another batch's measurements as this
    // one's. `values` are bound to the statement's parameters in order. A file without the
    // measurement tables holds no measurements, which is no fault.
    StoreFault loadBatchSummary(std::string_view statement);
    StoreFault loadBatchMeasurements(std::string_view statement,
                                     std::vector<zelvar::SqlValue> values = {});
    // The 17 batch columns, the five of the summary first, then the twelve band columns.
    std::array<std::vector<std::string>*, 17> batchColumns();

    // The batch columns: one entry per batch of the last summaries, parallel.
    std::vector<std::string> batches;
    std::vector<std::string> batchAlgos;
    std::vector<std::string> batchCounts;
    std::vector<std::string> batchDates;
    std::vector<std::string> batchTimes;
    std::vector<std::string> batchB1Low;
    std::vector<std::string> batchB1High;
    std::vector<std::string> batchB2Low;
    std::vector<std::string> batchB2High;
    std::vector<std::string> batchB1Sa;
    std::vector<std::string> batchB1Rax;
    std::vector<std::string> batchB1Ray;
    std::vector<std::string> batchB1Rsm;
    std::vector<std::string> batchB2Sa;
    std::vector<std::string> batchB2Rax;
    std::vector<std::string> batchB2Ray;
    std::vector<std::string> batchB2Rsm;

    // The measurement columns: one entry per measurement of the loaded batch, parallel.
    std::vector<std::string> measCounts;
    std::vector<std::string> measAlgos;
    std::vector<std::string> measDates;
    std::vector<std::string> measTimes;
    std::vector<std::string> measB1Low;
    std::vector<std::string> measB1High;
    std::vector<std::string> measB2Low;
    std::vector<std::string> measB2High;
    std::vector<std::string> measB1Sa;
    std::vector<std::string> measB1Rax;
    std::vector<std::string> measB1Ray;
    std::vector<std::string> measB1Rsm;
    std::vector<std::string> measB2Sa;
    std::vector<std::string> measB2Rax;
    std::vector<std::string> measB2Ray;
    std::vector<std::string> measB2Rsm;

    // The project the batch queries read, without ".db".
    std::string currentProject;

  private:
    zelvar::StoreConnection& link();
    // Connects to the store the setting names.
    void useChosenStore();
    // Runs `body` as one operation of the store (on a server, one transaction, kept only when
    // nothing failed) and gives its fault.
    StoreFault operation(const std::function<void()>& body);
    // Compiles a select, binds `values` and hands each row to `onRow`; false, with
    // "Error preparing statement.", when it does not compile, and false when a step fails
    // (the rows handed over are then not all there are). A statement that does not fit the
    // file's tables is no fault: the file holds no such rows.
    bool forEachRow(std::string_view statement, std::vector<zelvar::SqlValue> values,
                    const std::function<void(const zelvar::StoreRow&)>& onRow);
    void open(std::optional<std::string_view> project);
    // Keeps the connection's fault as the operation's, unless it has one.
    void noteFault();
    // The fault of the operation that ends, and none for the next one.
    StoreFault takeFault();
    // The project is made under a new file of its name: `writeProject`, when given, runs in a
    // transaction on that file, then `writeMaster`, when given, on the master database once
    // PROJECTS exists there.
    StoreFault makeProject(std::string_view name, const std::function<bool()>& writeProject,
                           const std::function<bool()>& writeMaster);
    // Runs a "CREATE TABLE " statement of a table the operation needs, which may be there: on
    // SQLite, "SQL ERROR: " and its words then, and the operation goes on. True when the table is
    // there.
    bool createTable(const char* statement);
    // "Executed statement", or "SQL ERROR: " with the database's words and the fault noted.
    bool reportStatement(bool succeeded);
    // Puts the claimed project where it is listed; false, with the fault, when it cannot be.
    bool placeProject(std::string_view name);
    // Runs `head` ("INSERT INTO T(A, B)") with one parameter per value, the values bound.
    bool insertRow(const std::string& head, std::vector<zelvar::SqlValue> values);
    // The message, also logged, when the name cannot be a project file name.
    StoreFault projectNameRefusal(std::string_view name);
    std::array<std::vector<std::string>*, 12> bandColumns();
    std::array<std::vector<std::string>*, 16> measurementColumns();
    // Appends the twelve band texts of each batch of the summary rows from `from` on: for an
    // "EC_RM_O_ROUGH" batch the limits over its band rows and means weighted by the reciprocal
    // of its measurement count, read in one pass over the band rows; empty texts otherwise.
    void appendBandValues(std::size_t from);
    // On the open connection: creates SCHEMAS (see createTable), and writes a schema's rows
    // (true when every row was written).
    bool createSchemasTable();
    bool insertSchemaRows(const std::vector<std::string>& fields, std::string_view name);
    // Writes the schema in one transaction, in place of the schema `replaced` when given.
    StoreFault writeSchema(const std::vector<std::string>& fields, std::string_view name,
                           std::optional<std::string_view> replaced);
    // Writes one row of the name and each entry through `insert`, a statement with those two
    // parameters; true when every row was written.
    bool insertNamedRows(std::string_view insert, const std::vector<std::string>& entries,
                         std::string_view name);
    // On the open connection: runs `write` so that it is kept whole or not at all; true when it
    // was kept.
    bool inTransaction(const std::function<bool()>& write);
    // The names of the select's column 0 on the open connection, with the operation's fault.
    StoredNames readNames(std::string_view statement, std::vector<zelvar::SqlValue> values,
                          const char* logLabel);

    // The first failure of the running operation.
    StoreFault fault;
    std::unique_ptr<zelvar::StoreConnection> connection;
    // Whether the store is the one the setting names, and the setting could not be used: it is
    // then read again at each action.
    bool settingUnusable = false;
};

// The store of the whole run.
extern MeasurementDatabase measurementDb;
