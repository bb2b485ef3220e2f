// The store on SQLite files: the master database and one file per project in the projects folder,
// each opened at the start of an operation's part and closed at its end.
#include "data/records/log_line.h"
#include "database/store/store_backends.h"
#include "database/store/store_folders.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace zelvar {

namespace {

// How long a connection waits for a lock another program holds before the operation reports
// the database busy.
constexpr int busyTimeoutMilliseconds = 3000;

// What a failed SQLite call means for the user, for the file it was run on.
std::string faultText(int code, const std::string& file, const char* detail) {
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

// Creates the project's file, empty, only when no file of that name exists: an existing project
// is never taken for a new one.
StoreFault createEmptyFile(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor >= 0) {
        ::close(descriptor);
        return std::nullopt;
    }
    if (errno == EEXIST) {
        return projectExistsText;
    }
    if (errno == EROFS || errno == EACCES || errno == EPERM) {
        return "Error, the projects folder is read-only: nothing was saved.";
    }
    return "Error, the project's file cannot be created: " + std::string(std::strerror(errno)) +
           ".";
}

bool isProjectFile(std::string_view name) {
    return name.size() > 3 && name.ends_with(".db") && name != "master.db";
}

class SqliteConnection final : public StoreConnection {
  public:
    ~SqliteConnection() override { sqlite3_close_v2(db); }

    bool beginOperation() override { return true; }
    bool endOperation(bool) override { return true; }

    bool open(std::optional<std::string_view> project) override {
        openedFile = project ? "the project's database" : "the master database";
        const std::string path =
            project ? projectFilePath(*project) : projectsFolder() + "master.db";
        const int result = sqlite3_open(path.c_str(), &db);
        if (result != SQLITE_OK) {
            noteFailure(result);
            return false;
        }
        // A lock another program holds for a moment is waited for, not reported.
        sqlite3_busy_timeout(db, busyTimeoutMilliseconds);
        return true;
    }

    bool close() override {
        const bool closed = sqlite3_close(db) == SQLITE_OK;
        if (!closed) {
            // Still release it, once whatever holds it on is done, so no connection leaks.
            sqlite3_close_v2(db);
        }
        db = nullptr;
        return closed;
    }

    bool execute(std::string_view statement, std::vector<SqlValue> values) override {
        SqlStatement compiled(db, statement);
        const bool succeeded = compiled.compiled() && compiled.bind(std::move(values)) &&
                               compiled.step() == SqlStatement::Step::done;
        if (!succeeded) {
            noteFailure(sqlite3_extended_errcode(db));
        }
        return succeeded;
    }

    TableMade createTable(std::string_view statement) override {
        if (execute(statement, {})) {
            return TableMade::created;
        }
        // SQLite's words for a table that is there: "table NAME already exists".
        if ((lastCode & 0xFF) == SQLITE_ERROR && lastError.ends_with(" already exists")) {
            lastFault.reset();
            return TableMade::existed;
        }
        return TableMade::failed;
    }

    std::optional<int64_t> insert(std::string_view statement, std::vector<SqlValue> values,
                                  std::string_view) override {
        if (!execute(statement, std::move(values))) {
            return std::nullopt;
        }
        return sqlite3_last_insert_rowid(db);
    }

    Query query(std::string_view statement, std::vector<SqlValue> values,
                const std::function<void(const StoreRow&)>& onRow) override {
        SqlStatement compiled(db, statement);
        if (!compiled.compiled() || !compiled.bind(std::move(values))) {
            // A plain error names a table or column the file does not have; anything else (busy,
            // damaged, unreadable) is the file's fault.
            const int code = sqlite3_extended_errcode(db);
            noteFailure(code);
            if (code == SQLITE_ERROR) {
                lastFault.reset();
            }
            return Query::notCompiled;
        }
        SqlStatement::Step step = SqlStatement::Step::done;
        while ((step = compiled.step()) == SqlStatement::Step::row) {
            onRow(compiled);
        }
        if (step == SqlStatement::Step::failed) {
            noteFailure(sqlite3_extended_errcode(db));
            return Query::failed;
        }
        return Query::done;
    }

    bool transaction(const std::function<bool()>& write) override {
        if (!execute("BEGIN;", {})) {
            return false;
        }
        if (write() && execute("COMMIT;", {})) {
            return true;
        }
        execute("ROLLBACK;", {});
        return false;
    }

    StoreFault claimProject(std::string_view name) override {
        return createEmptyFile(projectFilePath(name));
    }

    void releaseProject(std::string_view name) override {
        std::remove(projectFilePath(name).c_str());
    }

    StoreFault deleteProject(std::string_view name) override {
        const std::string path = projectFilePath(name);
        if (std::remove(path.c_str()) == 0) {
            return std::nullopt;
        }
        const int error = errno;
        logLine("Error deleting file: ", path);
        if (error == EROFS || error == EACCES || error == EPERM) {
            return "Error, the projects folder is read-only: nothing was deleted.";
        }
        return "Error, the project's file cannot be deleted: " + std::string(std::strerror(error)) +
               ".";
    }

    StoredNames projectNames() override {
        const std::string folder = projectsFolder();
        StoredNames listed;
        DIR* directory = opendir(folder.c_str());
        if (directory == nullptr) {
            listed.fault = "Error, the projects folder cannot be read.";
            return listed;
        }
        while (const dirent* entry = readdir(directory)) {
            const std::string_view name = entry->d_name;
            if (entry->d_type != DT_DIR && isProjectFile(name)) {
                listed.names.emplace_back(name.substr(0, name.size() - 3));
            }
        }
        closedir(directory);
        std::ranges::sort(listed.names, naturalOrder);
        return listed;
    }

    StoreFault columnNameFault(std::string_view) const override { return std::nullopt; }

    std::string errorText() const override { return lastError; }
    StoreFault fault() const override { return lastFault; }

  private:
    void noteFailure(int code) {
        lastCode = code;
        lastError = db != nullptr ? sqlite3_errmsg(db) : "no connection";
        lastFault = faultText(code, openedFile, lastError.c_str());
    }

    sqlite3* db = nullptr;
    // Which file the open connection is, for the fault's message.
    const char* openedFile = "the master database";
    int lastCode = SQLITE_OK;
    std::string lastError;
    StoreFault lastFault;
};

} // namespace

std::unique_ptr<StoreConnection> sqliteConnection() {
    return std::make_unique<SqliteConnection>();
}

} // namespace zelvar
