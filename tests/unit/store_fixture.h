// A measurement store whose folders lie in a temporary folder, or whose database is a fresh one
// on the test's PostgreSQL server, and independent ways to look into what it writes: SQLite's C
// API directly and the sqlite3 command-line shell, or libpq directly.
#pragma once

#include "data/store/measurement_database.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace storetest {

using Rows = std::vector<std::vector<std::string>>;

// The two stores the same tests run on.
enum class Backend { files, server };
std::string backendName(const ::testing::TestParamInfo<Backend>& info);

// The test server's database made for one test, dropped again when it goes.
class ServerDatabase {
  public:
    ServerDatabase();
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;
    // The connection string of the database, for the store.
    std::string uri() const;

  private:
    std::string socketFolder;
    std::string name;
};

// A server of the test's own (tests/support/store_server.sh), which it may stop and start again
// without troubling the other tests.
class OwnServer {
  public:
    OwnServer();
    ~OwnServer();
    OwnServer(const OwnServer&) = delete;
    OwnServer& operator=(const OwnServer&) = delete;
    // Runs the script's action ("pause", "resume") on this server; its exit status.
    int control(const std::string& action);
    // The socket folder.
    std::string folder() const;
    std::string uri() const;
    // The server's main process, which takes every new connection.
    pid_t mainProcess() const;

  private:
    testsupport::TempFolder temp;
    std::filesystem::path state = temp.path() / "state";
};

// A process of the server stopped (SIGSTOP) as a machine that hangs or a cut cable stops it:
// it takes no connection and answers nothing; it goes on (SIGCONT) when released or destroyed.
class StoppedProcess {
  public:
    explicit StoppedProcess(pid_t process);
    ~StoppedProcess();
    StoppedProcess(const StoppedProcess&) = delete;
    StoppedProcess& operator=(const StoppedProcess&) = delete;
    void release();

  private:
    pid_t process;
};

// The connection string of the test server's maintenance database; the test fails when no
// server was started for it (the store-server fixture of ctest).
std::string testServerAdminUri();

// A place to look into: a database file's path, or on the server a database's connection
// string and a schema, joined by a tab.
class StoreFixture {
  protected:
    std::filesystem::path projects() const { return temp.path() / "Projects"; }
    std::string masterPath() const {
        return server ? server->uri() + "\tzelvar" : (projects() / "master.db").string();
    }
    std::string projectPath(std::string_view name) const {
        return server ? server->uri() + "\tproject:" + std::string(name)
                      : (projects() / (std::string(name) + ".db")).string();
    }
    bool onServer() const { return server != nullptr; }
    // A name the store writes unquoted, as its tables hold it: the server folds it to lower case.
    std::string storedName(std::string_view name) const;
    // An expression of the column's value's type in SQLite's words ("integer", "real", "text",
    // "null"), for a select on either store.
    std::string typeOf(std::string_view column) const;
    // The table layout a project's measurements have on this store: SQLite keeps a batch text
    // that is no number in an INTEGER column, the server keeps a column's type, so there the
    // batch column is a text column.
    std::string projectLayout(const char* tables) const;
    // Every file and folder below the temporary folder, for "nothing was touched" checks.
    std::vector<std::string> everyPath() const;
    void useServer();

    testsupport::TempFolder temp;
    testsupport::ScopedVariable projectsVariable{"ZELVAR_PROJECTS_DIR", projects().string()};
    testsupport::ScopedVariable measurementsVariable{"ZELVAR_MEASUREMENTS_DIR",
                                                     (temp.path() / "MEASUREMENT").string()};
    testsupport::ScopedVariable storeVariable{"ZELVAR_STORE", ""};
    std::unique_ptr<ServerDatabase> server;
    MeasurementDatabase store;
};

// The tests that run on both stores.
class StoreTest : public ::testing::TestWithParam<Backend>, public StoreFixture {
  protected:
    void SetUp() override {
        if (GetParam() == Backend::server) {
            useServer();
        }
    }
};

// The tests of what only files have (locks, damaged files, folders).
class FileStoreTest : public ::testing::Test, public StoreFixture {};

// Runs the test suite made of the fixture (derived from StoreTest) on both stores.
#define ZELVAR_ON_BOTH_STORES(suite)                                                               \
    INSTANTIATE_TEST_SUITE_P(                                                                      \
        BothStores, suite,                                                                         \
        ::testing::Values(::storetest::Backend::files, ::storetest::Backend::server),              \
        ::storetest::backendName)

// Runs statements on a database file, creating it when missing (on the server: in the schema,
// made when missing, the statements in the server's words); the test fails on an error.
void runSql(const std::string& path, const std::string& sql);

// Runs one statement with text values bound to its parameters.
void runBound(const std::string& path, const std::string& sql,
              const std::vector<std::string>& values);

// The rows of a select, each column as SQLite's text of the value, byte for byte.
Rows readRows(const std::string& path, const std::string& sql);

// The names of the tables in a database file, in capitals (the server folds names), sorted.
std::vector<std::string> tableNames(const std::string& path);

// A table's column as the database describes it: its name as stored, its type (on the server in
// SQLite's words: INTEGER, REAL, TEXT; a file gives the declared type) and whether it is the
// primary key.
struct ColumnInfo {
    std::string name;
    std::string type;
    bool primaryKey = false;
    bool operator==(const ColumnInfo&) const = default;
};
std::ostream& operator<<(std::ostream& out, const ColumnInfo& column);
std::vector<ColumnInfo> columnsOf(const std::string& path, const std::string& table);

// A table's foreign keys, each as the table it refers to, its column and the column referred
// to, names as stored.
Rows foreignKeysOf(const std::string& path, const std::string& table);

// The layout of every table in the database (names, columns, types, keys), for "nothing changed"
// checks.
Rows layoutOf(const std::string& path);

// The output of the sqlite3 command-line shell running `sql` read-only on the file, one entry
// per line.
std::vector<std::string> shellLines(const std::string& path, const std::string& sql);

// A project's measurement tables, as the files the batch queries read hold them.
extern const char* const projectTables;

// The table of result-file header values, which the store writes into where it exists; its rows
// numbered in the order they were written.
extern const char* const resInfoTable;

// A measurement row; its band row follows when `band` holds the twelve band values (limits,
// then the eight results).
struct Measurement {
    std::string batch;
    std::string count; // "" stores NULL
    std::string date;  // "" stores NULL
    std::string time;
    std::string algo;
    std::vector<std::string> band;
};

// Creates the tables in the file (made when missing) and writes the measurements in order.
void writeMeasurements(const std::string& path, const std::vector<Measurement>& measurements,
                       const char* tables = projectTables);

// The bytes of a text in upper-case hexadecimal, as SQLite's hex() writes them.
std::string hexOf(std::string_view text);

// An exclusive lock on a database file, held by a connection of its own (as another program
// would hold it) until released or destroyed.
class HeldLock {
  public:
    explicit HeldLock(const std::string& path);
    ~HeldLock();
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    void release();

  private:
    sqlite3* db = nullptr;
};

// The folder made read-only by a read-only bind mount of itself, in a mount namespace of the
// calling thread, so that even root cannot write in it; undone when destroyed. Where mounting is
// refused, `refusal` says why and nothing is mounted.
class ReadOnlyFolder {
  public:
    explicit ReadOnlyFolder(std::filesystem::path folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    std::string refusal;

  private:
    std::filesystem::path folder;
};

// Runs `operation` while another connection holds an exclusive lock on the file that it
// releases as soon as the operation's connection has started to wait for it (SQLite sleeps
// between its tries through the VFS, which is watched here), or when the operation has ended
// without waiting.
void releasedWhileWaiting(const std::string& path, const std::function<void()>& operation);

} // namespace storetest
