/*
 * Test helpers that let one test body run against either an SQLite file or a PostgreSQL schema,
 * called a place. A place holding a tab is a server URI and schema name, anything else is a file
 * path, and each free function branches on that. Server helpers open a new connection per call,
 * set its search path to the place's schema, and turn results into the same text rows the file
 * side gives. ServerDatabase and OwnServer create and remove databases or whole servers. HeldLock,
 * StoppedProcess, ReadOnlyFolder and releasedWhileWaiting set up locked, frozen or unwritable
 * conditions around a store operation.
 */
#include "tests/unit/store_fixture.h"

#include "data/store/postgres_dialect.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <libpq-fe.h>
#include <memory>
#include <mutex>
#include <sched.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The process environment, handed unchanged to the sqlite3 shell that shellLines spawns.
extern char** environ;

namespace storetest {

namespace {

// Deleter that lets unique_ptr close an SQLite connection when the handle goes out of scope.
struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

// Deleter that finalises a prepared statement; a null statement passes through harmlessly.
struct StatementFinaliser {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinaliser>;

// Opens or creates the SQLite file at path; a failed open is a non-fatal test failure.
Connection openFile(const std::string& path) {
    sqlite3* db = nullptr;
    const int result = sqlite3_open(path.c_str(), &db);
    // Wrapped before the result is checked, because SQLite hands out a handle even when opening
    // fails and that handle must still be closed.
    Connection connection(db);
    EXPECT_EQ(result, SQLITE_OK) << path;
    return connection;
}

// Prepares one statement; on failure the test is marked failed and a null Statement is returned,
// which callers check before stepping.
Statement prepare(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(
        sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr),
        SQLITE_OK)
        << sql << ": " << sqlite3_errmsg(db);
    return Statement(statement);
}

// Deleter that ends a libpq connection with PQfinish.
struct ServerCloser {
    void operator()(PGconn* connection) const { PQfinish(connection); }
};
using ServerConnection = std::unique_ptr<PGconn, ServerCloser>;

// Deleter that frees a libpq result with PQclear.
struct ResultClear {
    void operator()(PGresult* result) const { PQclear(result); }
};
using ServerResult = std::unique_ptr<PGresult, ResultClear>;

// Connects to a PostgreSQL URI; a failed connection still comes back as an object, with the
// failure recorded against the test.
ServerConnection connectTo(const std::string& uri) {
    ServerConnection connection(PQconnectdb(uri.c_str()));
    EXPECT_EQ(PQstatus(connection.get()), CONNECTION_OK)
        << uri << ": " << PQerrorMessage(connection.get());
    // Drops server notices, such as those sent for IF EXISTS and IF NOT EXISTS statements, so they
    // do not clutter test output.
    PQsetNoticeProcessor(
        connection.get(), [](void*, const char*) {}, nullptr);
    return connection;
}

// Records a test failure unless the statement ran, with or without returned rows; the test keeps
// going either way.
void expectServerDone(PGconn* connection, const PGresult* result, const std::string& sql) {
    const ExecStatusType status = PQresultStatus(result);
    EXPECT_TRUE(status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        << sql << ": " << PQerrorMessage(connection);
}

// Only server places carry a tab between the URI and the schema name; file paths are taken to have
// none.
bool onServerPlace(const std::string& place) {
    return place.find('\t') != std::string::npos;
}

// A connection to the place's database with the place's schema, made when missing, as the one
// names are looked up in.
ServerConnection connectToPlace(const std::string& place) {
    const std::size_t tab = place.find('\t');
    ServerConnection connection = connectTo(place.substr(0, tab));
    // The schema is quoted, so its name keeps its case and may contain any characters.
    const std::string schema = *zelvar::quotedIdentifier(place.substr(tab + 1));
    // The search path belongs to the connection, so this runs on every new connection; unqualified
    // table names in later statements then resolve inside the place's schema.
    const std::string sql =
        "CREATE SCHEMA IF NOT EXISTS " + schema + "; SET search_path TO " + schema + ";";
    const ServerResult result(PQexec(connection.get(), sql.c_str()));
    expectServerDone(connection.get(), result.get(), sql);
    return connection;
}

// Runs SQL written for SQLite on a server place through a connection that lives only for this
// call; the returned result is kept after the connection closes.
ServerResult runOnServer(const std::string& place, const std::string& sql,
                         const std::vector<std::string>& values) {
    const ServerConnection connection = connectToPlace(place);
    // The statement is rewritten into the server's form by zelvar::postgresStatement before it is
    // sent.
    const std::string translated = zelvar::postgresStatement(sql);
    std::vector<const char*> pointers;
    for (const std::string& value : values) {
        pointers.push_back(value.c_str());
    }
    // Without values PQexec is used, which accepts a script of several statements such as the
    // CREATE TABLE lists below; with values PQexecParams sends one statement with every value as
    // text and lets the server infer the types.
    ServerResult result(values.empty() ? PQexec(connection.get(), translated.c_str())
                                       : PQexecParams(connection.get(), translated.c_str(),
                                                      static_cast<int>(values.size()), nullptr,
                                                      pointers.data(), nullptr, nullptr, 0));
    expectServerDone(connection.get(), result.get(), translated);
    return result;
}

} // namespace

// Parameter name suffix for gtest, so parameterised tests show up as, for example, Test/Files and
// Test/Server.
std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::files ? "Files" : "Server";
}

std::string testServerAdminUri() {
    const char* file = std::getenv("ZELVAR_TEST_SERVER_FILE");
    std::string folder;
    if (file != nullptr) {
        std::ifstream in(file);
        std::getline(in, folder);
    }
    if (folder.empty()) {
        ADD_FAILURE() << "no PostgreSQL test server: run the tests through ctest, whose "
                         "store_server fixture starts one (tests/support/store_server.sh)";
        return {};
    }
    return "postgresql:///postgres?host=" + folder + "&user=postgres";
}

ServerDatabase::ServerDatabase() {
    static std::atomic<int> made{0};
    // Unique per process and per object: in process 4242 the third ServerDatabase is
    // store_test_4242_2, so parallel test processes do not collide.
    name = "store_test_" + std::to_string(getpid()) + "_" + std::to_string(made++);
    const std::string admin = testServerAdminUri();
    const std::size_t host = admin.find("host=");
    // Cuts the host value out of the admin URI: the text after "host=" up to the next '&', here
    // /tmp/pg; with no admin URI the folder stays empty.
    socketFolder = host == std::string::npos
                       ? std::string()
                       : admin.substr(host + 5, admin.find('&', host) - host - 5);
    const ServerConnection connection = connectTo(admin);
    // Drops first, so a leftover database from an earlier run in a process with the same number
    // cannot make CREATE fail.
    for (const char* statement : {"DROP DATABASE IF EXISTS ", "CREATE DATABASE "}) {
        const std::string one = statement + name + ";";
        const ServerResult result(PQexec(connection.get(), one.c_str()));
        expectServerDone(connection.get(), result.get(), one);
    }
}

ServerDatabase::~ServerDatabase() {
    // A fresh admin connection, since a database cannot be dropped while connected to it.
    const ServerConnection connection = connectTo(testServerAdminUri());
    // FORCE ends sessions still open on the database, so the drop does not fail because a test
    // left one behind.
    const std::string sql = "DROP DATABASE IF EXISTS " + name + " WITH (FORCE);";
    const ServerResult result(PQexec(connection.get(), sql.c_str()));
    expectServerDone(connection.get(), result.get(), sql);
}

// Starts a private server through the store server script, which keeps its state in the state
// file; a non-zero exit status fails the test.
OwnServer::OwnServer() {
    EXPECT_EQ(control("start"), 0);
}

OwnServer::~OwnServer() {
    control("stop");
}

// Runs the script with the action and state path; the return is std::system's raw wait status, so
// zero means success.
int OwnServer::control(const std::string& action) {
    const std::string command =
        std::string(ZELVAR_STORE_SERVER_SCRIPT) + " " + action + " " + state.string();
    return std::system(command.c_str());
}

// The server's folder is the first line of the state file, which the script writes; it is empty
// before a start succeeds.
std::string OwnServer::folder() const {
    std::ifstream in(state);
    std::string line;
    std::getline(in, line);
    return line;
}

std::string OwnServer::uri() const {
    return "postgresql:///postgres?host=" + folder() + "&user=postgres";
}

// The process number of the server's main process, which tests can freeze with StoppedProcess.
pid_t OwnServer::mainProcess() const {
    // The first line of the server's lock file in its data folder.
    std::ifstream in(folder() + "/data/postmaster.pid");
    pid_t process = 0;
    in >> process;
    EXPECT_GT(process, 0) << "no process number in " << folder() << "/data/postmaster.pid";
    return process;
}

// Freezes the process with SIGSTOP until release or destruction.
StoppedProcess::StoppedProcess(pid_t process) : process(process) {
    EXPECT_EQ(kill(process, SIGSTOP), 0) << std::strerror(errno);
}

StoppedProcess::~StoppedProcess() {
    release();
}

// Resumes the process once; zeroing the number makes later calls, including the destructor's, do
// nothing.
void StoppedProcess::release() {
    if (process > 0) {
        kill(process, SIGCONT);
        process = 0;
    }
}

std::string ServerDatabase::uri() const {
    return "postgresql:///" + name + "?host=" + socketFolder + "&user=postgres";
}

// Creates a fresh server database for this test and points the store at it; it is dropped when the
// fixture is destroyed.
void StoreFixture::useServer() {
    server = std::make_unique<ServerDatabase>();
    store.useStore(server->uri());
}

// The name as the server stores it: unquoted identifiers are folded to lower case there, so
// MEAS_ID becomes meas_id, while files keep the name as given.
std::string StoreFixture::storedName(std::string_view name) const {
    std::string stored(name);
    if (server) {
        std::ranges::transform(stored, stored.begin(), [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        });
    }
    return stored;
}

// An SQL expression giving the same type words as SQLite's typeof: null, integer, real or text,
// and otherwise the server's own type name.
std::string StoreFixture::typeOf(std::string_view column) const {
    const std::string value(column);
    if (!server) {
        return "typeof(" + value + ")";
    }
    return "CASE WHEN " + value + " IS NULL THEN 'null' WHEN pg_typeof(" + value +
           ") IN ('bigint'::regtype, 'integer'::regtype) THEN 'integer' WHEN pg_typeof(" + value +
           ") IN ('double precision'::regtype, 'real'::regtype) THEN 'real' WHEN pg_typeof(" +
           value + ") = 'text'::regtype THEN 'text' ELSE pg_typeof(" + value + ")::varchar END";
}

// On the server the first BATCH INTEGER column in the layout becomes BATCH TEXT; files keep the
// layout unchanged.
std::string StoreFixture::projectLayout(const char* tables) const {
    std::string layout = tables;
    const std::string integerBatch = "BATCH INTEGER";
    if (server) {
        layout.replace(layout.find(integerBatch), integerBatch.size(), "BATCH TEXT");
    }
    return layout;
}

// Every file and folder under the temporary folder, sorted so comparisons do not depend on
// directory order.
std::vector<std::string> StoreFixture::everyPath() const {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(temp.path())) {
        paths.push_back(entry.path().string());
    }
    std::ranges::sort(paths);
    return paths;
}

// Runs a script without parameters; an empty script is skipped on the server but still opens, and
// so creates, the file on the file side.
void runSql(const std::string& path, const std::string& sql) {
    if (onServerPlace(path)) {
        if (!sql.empty()) {
            runOnServer(path, sql, {});
        }
        return;
    }
    const Connection db = openFile(path);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << sql << ": " << (error != nullptr ? error : "");
    sqlite3_free(error);
}

// Runs one statement with values bound as text to the placeholders in order, SQLite's numbering
// starting at 1; exactly one step is expected, so the statement must not return rows.
void runBound(const std::string& path, const std::string& sql,
              const std::vector<std::string>& values) {
    if (onServerPlace(path)) {
        runOnServer(path, sql, values);
        return;
    }
    const Connection db = openFile(path);
    const Statement statement = prepare(db.get(), sql);
    ASSERT_NE(statement, nullptr);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The values are bound without copying; they stay alive until the step below finishes.
        sqlite3_bind_text64(statement.get(), static_cast<int>(i + 1), values[i].data(),
                            values[i].size(), nullptr, SQLITE_UTF8);
    }
    EXPECT_EQ(sqlite3_step(statement.get()), SQLITE_DONE) << sql;
}

// Returns every result row with each value as text, NULL being an empty string on both backends.
Rows readRows(const std::string& path, const std::string& sql) {
    if (onServerPlace(path)) {
        const ServerResult result = runOnServer(path, sql, {});
        Rows rows;
        for (int row = 0; row < PQntuples(result.get()); ++row) {
            auto& values = rows.emplace_back();
            for (int column = 0; column < PQnfields(result.get()); ++column) {
                const std::string value = PQgetvalue(result.get(), row, column);
                const Oid type = PQftype(result.get(), column);
                // Columns of PostgreSQL's real and double precision types (700 and 701) are
                // rewritten by zelvar::sqliteRealText so they can be compared with values read
                // from files.
                values.push_back(type == 700 || type == 701 ? zelvar::sqliteRealText(value)
                                                            : value);
            }
        }
        return rows;
    }
    const Connection db = openFile(path);
    const Statement statement = prepare(db.get(), sql);
    Rows rows;
    // A statement that failed to prepare yields no rows rather than a crash.
    while (statement != nullptr && sqlite3_step(statement.get()) == SQLITE_ROW) {
        auto& row = rows.emplace_back();
        for (int i = 0; i < sqlite3_column_count(statement.get()); ++i) {
            const auto* text = sqlite3_column_text(statement.get(), i);
            // The byte count is used, so values with embedded zero bytes keep their full length.
            row.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "",
                             static_cast<std::size_t>(sqlite3_column_bytes(statement.get(), i)));
        }
    }
    return rows;
}

// Table names, upper-cased and sorted so both backends give the same list; on the server the
// store_version table is left out.
std::vector<std::string> tableNames(const std::string& path) {
    std::vector<std::string> names;
    const char* sql = onServerPlace(path)
                          ? "SELECT tablename FROM pg_tables WHERE schemaname = current_schema() "
                            "AND tablename <> 'store_version';"
                          : "SELECT name FROM sqlite_master WHERE type = 'table';";
    for (const auto& row : readRows(path, sql)) {
        std::string name = row.at(0);
        std::ranges::transform(name, name.begin(), [](char c) {
            return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        });
        names.push_back(name);
    }
    std::ranges::sort(names);
    return names;
}

namespace {

// The name as a literal of the server's catalogue, where unquoted names are folded to lower case.
std::string catalogueName(const std::string& table) {
    // Lower-cases the name and doubles each quote, so O'Brien becomes the literal 'o''brien'.
    std::string name;
    for (const char c : table) {
        name += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (c == '\'') {
            name += c;
        }
    }
    return "'" + name + "'";
}

// The server's types in SQLite's words.
std::string sqliteTypeName(const std::string& serverType) {
    if (serverType == "bigint" || serverType == "integer") {
        return "INTEGER";
    }
    if (serverType == "double precision" || serverType == "real") {
        return "REAL";
    }
    return serverType == "text" ? "TEXT" : serverType;
}

} // namespace

// Prints a column as name, type and an optional PRIMARY KEY, for readable assertion failures.
std::ostream& operator<<(std::ostream& out, const ColumnInfo& column) {
    return out << column.name << " " << column.type << (column.primaryKey ? " PRIMARY KEY" : "");
}

// A table's columns in declaration order, with SQLite type words and whether each is part of the
// primary key.
std::vector<ColumnInfo> columnsOf(const std::string& path, const std::string& table) {
    std::vector<ColumnInfo> columns;
    if (onServerPlace(path)) {
        const Rows rows = readRows(
            path,
            "SELECT c.column_name, c.data_type, EXISTS (SELECT 1 FROM "
            "information_schema.table_constraints t JOIN information_schema.key_column_usage k "
            "ON k.constraint_schema = t.constraint_schema AND k.constraint_name = "
            "t.constraint_name WHERE t.constraint_type = 'PRIMARY KEY' AND t.table_schema = "
            "c.table_schema AND t.table_name = c.table_name AND k.column_name = c.column_name) "
            "FROM information_schema.columns c WHERE c.table_schema = current_schema() AND "
            "c.table_name = " +
                catalogueName(table) + " ORDER BY c.ordinal_position;");
        for (const auto& row : rows) {
            // The server sends the boolean EXISTS result as t or f.
            columns.push_back({row.at(0), sqliteTypeName(row.at(1)), row.at(2) == "t"});
        }
        return columns;
    }
    // cid, name, type, notnull, dflt_value, pk
    for (const auto& row :
         readRows(path, "PRAGMA table_info(" + *zelvar::quotedIdentifier(table) + ");")) {
        // The pk column holds the column's position in the primary key, zero when it is not part
        // of it.
        columns.push_back({row.at(1), row.at(2), row.at(5) != "0"});
    }
    return columns;
}

// A table's foreign keys as rows of the referenced table, the local column and the referenced
// column, in the same order on both backends.
Rows foreignKeysOf(const std::string& path, const std::string& table) {
    if (onServerPlace(path)) {
        return readRows(
            path, "SELECT u.table_name, k.column_name, u.column_name FROM "
                  "information_schema.table_constraints t JOIN "
                  "information_schema.key_column_usage k ON k.constraint_schema = "
                  "t.constraint_schema AND k.constraint_name = t.constraint_name JOIN "
                  "information_schema.constraint_column_usage u ON u.constraint_schema = "
                  "t.constraint_schema AND u.constraint_name = t.constraint_name WHERE "
                  "t.constraint_type = 'FOREIGN KEY' AND t.table_schema = current_schema() AND "
                  "t.table_name = " +
                      catalogueName(table) + " ORDER BY 2;");
    }
    Rows keys;
    // id, seq, table, from, to, ...
    for (const auto& row :
         readRows(path, "PRAGMA foreign_key_list(" + *zelvar::quotedIdentifier(table) + ");")) {
        keys.push_back({row.at(2), row.at(3), row.at(4)});
    }
    return keys;
}

// A snapshot of the whole schema for before and after comparisons; on the server it is column rows
// followed by constraint rows, which have different widths.
Rows layoutOf(const std::string& path) {
    if (!onServerPlace(path)) {
        return readRows(path, "SELECT name, sql FROM sqlite_master ORDER BY name;");
    }
    Rows layout = readRows(path, "SELECT table_name, column_name, data_type, is_nullable, "
                                 "column_default FROM information_schema.columns WHERE "
                                 "table_schema = current_schema() ORDER BY 1, ordinal_position;");
    for (auto& row : readRows(path, "SELECT conrelid::regclass::varchar, conname, contype, "
                                    "pg_get_constraintdef(oid) FROM pg_constraint WHERE "
                                    "connamespace = current_schema()::regnamespace ORDER BY 1, "
                                    "2;")) {
        layout.push_back(std::move(row));
    }
    return layout;
}

// Runs the sqlite3 command-line shell read-only on the file and returns its output lines.
std::vector<std::string> shellLines(const std::string& path, const std::string& sql) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        ADD_FAILURE() << "no pipe for the sqlite3 shell";
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output goes to the pipe, and both original ends are closed in the
    // child.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    std::string program = "sqlite3";
    std::string batch = "-batch";
    std::string readOnly = "-readonly";
    std::string file = path;
    std::string command = sql;
    char* arguments[] = {program.data(), batch.data(),   readOnly.data(),
                         file.data(),    command.data(), nullptr};
    pid_t child = 0;
    const int spawned =
        posix_spawnp(&child, program.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end; otherwise read would never see end of file once the child
    // exits.
    close(pipeEnds[1]);
    std::string output;
    char buffer[4096];
    ssize_t got = 0;
    // All output is read before waiting, so a child that fills the pipe cannot block on a reader
    // that is waiting for it to exit.
    while (spawned == 0 && (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
        output.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeEnds[0]);
    int status = 0;
    EXPECT_EQ(spawned, 0) << "the sqlite3 shell cannot be started";
    if (spawned == 0) {
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "sqlite3 on " << path;
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Splits on newlines; text after the last newline is not returned.
    for (std::size_t end = 0; (end = output.find('\n', start)) != std::string::npos;
         start = end + 1) {
        lines.push_back(output.substr(start, end - start));
    }
    return lines;
}

// Upper-case hex, two digits per byte: "A\n" gives 410A.
std::string hexOf(std::string_view text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        hex += digits[byte >> 4];
        hex += digits[byte & 0x0F];
    }
    return hex;
}

// The measurement and roughness tables used by the project tests.
const char* const projectTables =
    "CREATE TABLE MEASUREMENTS(MEAS_ID INTEGER PRIMARY KEY, DATE TEXT, TIME TEXT, BATCH INTEGER, "
    "COUNT INTEGER, QC_ALGO_TYPE TEXT, FILEPATH TEXT);"
    "CREATE TABLE EC_RM_O_ROUGH_Results(ID INTEGER PRIMARY KEY, MEAS_ID INTEGER, B1_Filter_Type "
    "TEXT, B2_Filter_Type TEXT, B1_Low_Limit REAL, B1_High_Limit REAL, B2_Low_Limit REAL, "
    "B2_High_Limit REAL, B1_Sa REAL, B1_Rax REAL, B1_Ray REAL, B1_Rsm REAL, B2_Sa REAL, B2_Rax "
    "REAL, B2_Ray REAL, B2_Rsm REAL);";

// A single table with surface and resolution fields.
const char* const resInfoTable =
    "CREATE TABLE RES_INFO(ID INTEGER PRIMARY KEY, NUMERIC_TYPE INTEGER, COLUMNS INTEGER, LINES "
    "INTEGER, HEADERVERSION INTEGER, PIXEL_SIZE_X INTEGER, PIXEL_SIZE_Y INTEGER, MIN INTEGER, MAX "
    "INTEGER, CONVERSION_FACTOR REAL, SURFACE_DATA_TYPE TEXT, SURFACE_NAME TEXT, "
    "MEASUREMENT_TYPE INTEGER);";

// Creates the tables and then inserts each measurement, with its roughness row when band values
// are given.
void writeMeasurements(const std::string& path, const std::vector<Measurement>& measurements,
                       const char* tables) {
    runSql(path, tables);
    for (const Measurement& m : measurements) {
        // An empty count or date stores NULL.
        const auto valueOrNull = [](const std::string& value) {
            return value.empty() ? std::string("NULL") : std::string("?");
        };
        // Values follow the placeholder order: batch, count and date when not empty, then time and
        // algorithm.
        std::vector<std::string> values{m.batch};
        for (const std::string* optional : {&m.count, &m.date}) {
            if (!optional->empty()) {
                values.push_back(*optional);
            }
        }
        values.push_back(m.time);
        values.push_back(m.algo);
        runBound(path,
                 "INSERT INTO MEASUREMENTS(BATCH, COUNT, DATE, TIME, QC_ALGO_TYPE) VALUES (?, " +
                     valueOrNull(m.count) + ", " + valueOrNull(m.date) + ", ?, ?);",
                 values);
        if (!m.band.empty()) {
            std::string insert =
                "INSERT INTO EC_RM_O_ROUGH_Results(MEAS_ID, B1_Filter_Type, B2_Filter_Type, "
                "B1_Low_Limit, B1_High_Limit, B2_Low_Limit, B2_High_Limit, B1_Sa, B1_Rax, B1_Ray, "
                "B1_Rsm, B2_Sa, B2_Rax, B2_Ray, B2_Rsm) VALUES ((SELECT max(MEAS_ID) FROM "
                "MEASUREMENTS), '0', '1'";
            for (const std::string& value : m.band) {
                // Band values are pasted into the SQL as written, not bound.
                insert += ", " + value;
            }
            runSql(path, insert + ");");
        }
    }
}

// Opens its own connection and takes SQLite's exclusive lock, so other connections find the file
// busy until release.
HeldLock::HeldLock(const std::string& path) {
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK) << path;
    EXPECT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
}

HeldLock::~HeldLock() {
    release();
}

// Closing the connection rolls back the open transaction and so frees the lock; closing a null
// handle does nothing, so calling release twice is harmless.
void HeldLock::release() {
    sqlite3_close_v2(db);
    db = nullptr;
}

// Makes the folder read-only for this process alone: it moves to its own mount namespace, marks
// every mount private so nothing spreads back to the host, bind-mounts the folder on itself and
// remounts that read-only.
ReadOnlyFolder::ReadOnlyFolder(std::filesystem::path folder) : folder(std::move(folder)) {
    const char* path = this->folder.c_str();
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount(path, path, nullptr, MS_BIND, nullptr) != 0) {
        // Any failure, often from lacking the needed privilege, is kept as the system's message;
        // an empty refusal means the folder is read-only.
        refusal = std::strerror(errno);
        return;
    }
    if (mount(nullptr, path, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        refusal = std::strerror(errno);
        // The bind mount is removed again when it could not be made read-only.
        umount2(path, MNT_DETACH);
    }
}

ReadOnlyFolder::~ReadOnlyFolder() {
    // Only a successful setup left a mount to detach.
    if (refusal.empty()) {
        umount2(folder.c_str(), MNT_DETACH);
    }
}

namespace {

// The default VFS with its sleep watched: SQLite's busy handler sleeps through it between tries.
struct WatchedSleep {
    // The mutex and condition variable guard slept and ended, which the releaser thread waits on.
    std::mutex mutex;
    std::condition_variable changed;
    bool slept = false;
    bool ended = false;
    sqlite3_vfs vfs{};
    // The default VFS's own sleep function, which the watched copy forwards to.
    int (*sleep)(sqlite3_vfs*, int) = nullptr;
};

WatchedSleep watched;

// Flags that SQLite began a busy wait, wakes the waiting thread, then sleeps as normal.
int watchedSleep(sqlite3_vfs* vfs, int microseconds) {
    {
        const std::lock_guard lock(watched.mutex);
        watched.slept = true;
    }
    watched.changed.notify_all();
    return watched.sleep(vfs, microseconds);
}

} // namespace

// Checks that an operation waits out a lock rather than failing: the file is locked, and the lock
// is released only once the operation sleeps in SQLite's busy handler.
void releasedWhileWaiting(const std::string& path, const std::function<void()>& operation) {
    sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
    // A copy of the default VFS with its sleep swapped for the watched one.
    watched.vfs = *base;
    watched.vfs.zName = "watched-sleep";
    watched.sleep = base->xSleep;
    watched.vfs.xSleep = watchedSleep;
    watched.slept = false;
    watched.ended = false;
    // Registered as the default, so connections the operation opens sleep through it.
    ASSERT_EQ(sqlite3_vfs_register(&watched.vfs, 1), SQLITE_OK);
    HeldLock held(path);
    std::thread releaser([&held] {
        std::unique_lock lock(watched.mutex);
        // ended wakes the thread if the operation finishes without ever sleeping, so the join
        // below cannot hang.
        watched.changed.wait(lock, [] { return watched.slept || watched.ended; });
        held.release();
    });
    operation();
    {
        const std::lock_guard lock(watched.mutex);
        watched.ended = true;
    }
    watched.changed.notify_all();
    releaser.join();
    // Removed again before the statics are refilled by a later call.
    sqlite3_vfs_unregister(&watched.vfs);
}

} // namespace storetest
