#include "tests/unit/store_fixture.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <sched.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace storetest {

namespace {

struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

struct StatementFinaliser {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinaliser>;

Connection openFile(const std::string& path) {
    sqlite3* db = nullptr;
    const int result = sqlite3_open(path.c_str(), &db);
    Connection connection(db);
    EXPECT_EQ(result, SQLITE_OK) << path;
    return connection;
}

Statement prepare(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(
        sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr),
        SQLITE_OK)
        << sql << ": " << sqlite3_errmsg(db);
    return Statement(statement);
}

} // namespace

std::vector<std::string> StoreTest::everyPath() const {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(temp.path())) {
        paths.push_back(entry.path().string());
    }
    std::ranges::sort(paths);
    return paths;
}

void runSql(const std::string& path, const std::string& sql) {
    const Connection db = openFile(path);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << sql << ": " << (error != nullptr ? error : "");
    sqlite3_free(error);
}

void runBound(const std::string& path, const std::string& sql,
              const std::vector<std::string>& values) {
    const Connection db = openFile(path);
    const Statement statement = prepare(db.get(), sql);
    ASSERT_NE(statement, nullptr);
    for (std::size_t i = 0; i < values.size(); ++i) {
        sqlite3_bind_text64(statement.get(), static_cast<int>(i + 1), values[i].data(),
                            values[i].size(), nullptr, SQLITE_UTF8);
    }
    EXPECT_EQ(sqlite3_step(statement.get()), SQLITE_DONE) << sql;
}

Rows readRows(const std::string& path, const std::string& sql) {
    const Connection db = openFile(path);
    const Statement statement = prepare(db.get(), sql);
    Rows rows;
    while (statement != nullptr && sqlite3_step(statement.get()) == SQLITE_ROW) {
        auto& row = rows.emplace_back();
        for (int i = 0; i < sqlite3_column_count(statement.get()); ++i) {
            const auto* text = sqlite3_column_text(statement.get(), i);
            row.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "",
                             static_cast<std::size_t>(sqlite3_column_bytes(statement.get(), i)));
        }
    }
    return rows;
}

std::vector<std::string> tableNames(const std::string& path) {
    std::vector<std::string> names;
    for (const auto& row :
         readRows(path, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name;")) {
        names.push_back(row.at(0));
    }
    return names;
}

std::vector<std::string> shellLines(const std::string& path, const std::string& sql) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        ADD_FAILURE() << "no pipe for the sqlite3 shell";
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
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
    close(pipeEnds[1]);
    std::string output;
    char buffer[4096];
    ssize_t got = 0;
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
    for (std::size_t end = 0; (end = output.find('\n', start)) != std::string::npos;
         start = end + 1) {
        lines.push_back(output.substr(start, end - start));
    }
    return lines;
}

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

const char* const projectTables =
    "CREATE TABLE MEASUREMENTS(MEAS_ID INTEGER PRIMARY KEY, DATE TEXT, TIME TEXT, BATCH INTEGER, "
    "COUNT INTEGER, QC_ALGO_TYPE TEXT, FILEPATH TEXT);"
    "CREATE TABLE EC_RM_O_ROUGH_Results(ID INTEGER PRIMARY KEY, MEAS_ID INTEGER, B1_Filter_Type "
    "TEXT, B2_Filter_Type TEXT, B1_Low_Limit REAL, B1_High_Limit REAL, B2_Low_Limit REAL, "
    "B2_High_Limit REAL, B1_Sa REAL, B1_Rax REAL, B1_Ray REAL, B1_Rsm REAL, B2_Sa REAL, B2_Rax "
    "REAL, B2_Ray REAL, B2_Rsm REAL);";

void writeMeasurements(const std::string& path, const std::vector<Measurement>& measurements,
                       const char* tables) {
    runSql(path, tables);
    for (const Measurement& m : measurements) {
        runBound(path,
                 "INSERT INTO MEASUREMENTS(BATCH, COUNT, DATE, TIME, QC_ALGO_TYPE) VALUES "
                 "(?, NULLIF(?, ''), NULLIF(?, ''), ?, ?);",
                 {m.batch, m.count, m.date, m.time, m.algo});
        if (!m.band.empty()) {
            std::string insert = "INSERT INTO EC_RM_O_ROUGH_Results VALUES (NULL, "
                                 "(SELECT max(MEAS_ID) FROM MEASUREMENTS), '0', '1'";
            for (const std::string& value : m.band) {
                insert += ", " + value;
            }
            runSql(path, insert + ");");
        }
    }
}

HeldLock::HeldLock(const std::string& path) {
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK) << path;
    EXPECT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
}

HeldLock::~HeldLock() {
    release();
}

void HeldLock::release() {
    sqlite3_close_v2(db);
    db = nullptr;
}

ReadOnlyFolder::ReadOnlyFolder(std::filesystem::path folder) : folder(std::move(folder)) {
    const char* path = this->folder.c_str();
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount(path, path, nullptr, MS_BIND, nullptr) != 0) {
        refusal = std::strerror(errno);
        return;
    }
    if (mount(nullptr, path, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        refusal = std::strerror(errno);
        umount2(path, MNT_DETACH);
    }
}

ReadOnlyFolder::~ReadOnlyFolder() {
    if (refusal.empty()) {
        umount2(folder.c_str(), MNT_DETACH);
    }
}

namespace {

// The default VFS with its sleep watched: SQLite's busy handler sleeps through it between tries.
struct WatchedSleep {
    std::mutex mutex;
    std::condition_variable changed;
    bool slept = false;
    bool ended = false;
    sqlite3_vfs vfs{};
    int (*sleep)(sqlite3_vfs*, int) = nullptr;
};

WatchedSleep watched;

int watchedSleep(sqlite3_vfs* vfs, int microseconds) {
    {
        const std::lock_guard lock(watched.mutex);
        watched.slept = true;
    }
    watched.changed.notify_all();
    return watched.sleep(vfs, microseconds);
}

} // namespace

void releasedWhileWaiting(const std::string& path, const std::function<void()>& operation) {
    sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
    watched.vfs = *base;
    watched.vfs.zName = "watched-sleep";
    watched.sleep = base->xSleep;
    watched.vfs.xSleep = watchedSleep;
    watched.slept = false;
    watched.ended = false;
    ASSERT_EQ(sqlite3_vfs_register(&watched.vfs, 1), SQLITE_OK);
    HeldLock held(path);
    std::thread releaser([&held] {
        std::unique_lock lock(watched.mutex);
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
    sqlite3_vfs_unregister(&watched.vfs);
}

} // namespace storetest
