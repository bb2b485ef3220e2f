// The store on SQLite files: the master database and one file per project in the projects folder,
// each opened at the start of an operation's part and closed at its end.
#include "data/store/sqlite_recovery.h"
#include "data/store/store_backends.h"
#include "data/store/store_folders.h"
#include "platform/files.h"
#include "platform/log_line.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sqlite3.h>
#include <sys/stat.h>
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

// Why a project's file cannot be made in the projects folder, after the call that failed.
std::string creationFault(int error) {
    if (error == EROFS || error == EACCES || error == EPERM) {
        return "Error, the projects folder is read-only: nothing was saved.";
    }
    return "Error, the project's file cannot be created: " + std::string(std::strerror(error)) +
           ".";
}

// A new, empty file in the projects folder under a name no project can have (projects end in
// ".db"): where a project is written before it is put in place, and where a deleted one waits
// until its row is gone. 0, or the errno of the failure.
int createHiddenFile(std::string& path) {
    std::random_device seed;
    std::mt19937_64 random(seed());
    const std::optional<NewFile> made = createNewFile(
        projectsFolder(), [&](int) { return ".zelvar-new-" + std::to_string(random()); }, 100);
    if (!made) {
        return errno;
    }
    path = made->path;
    return 0;
}

// Why a project's file cannot be taken away, after the call that failed.
std::string deletionFault(int error) {
    if (error == EROFS || error == EACCES || error == EPERM) {
        return "Error, the projects folder is read-only: nothing was deleted.";
    }
    return "Error, the project's file cannot be deleted: " + std::string(std::strerror(error)) +
           ".";
}

// Removes a database file and the journal beside it, which would otherwise be played into the
// next file of that name.
void removeDatabaseFile(const std::string& path) {
    std::remove(path.c_str());
    std::remove((path + "-journal").c_str());
}

// Moves `from` to `to` unless something is at `to` already: then EEXIST. A file system that
// cannot rename so is given a hard link, which refuses an existing name too.
int moveWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    if (::link(from.c_str(), to.c_str()) != 0) {
        return errno;
    }
    ::unlink(from.c_str());
    return 0;
}

bool isProjectFile(std::string_view name) {
    return name.size() > 3 && name.ends_with(".db") && name != "master.db";
}

class SqliteConnection final : public StoreConnection {
  public:
    ~SqliteConnection() override { sqlite3_close_v2(db); }

    bool beginOperation() override {
        // What a process that died left: checked once, before this connection's first action.
        if (!checked) {
            checked = mendProjectRows(projectNames());
        }
        return true;
    }
    bool endOperation(bool keep) override {
        claimed.reset();
        if (withdrawn) {
            settleDeletion(keep);
        }
        return true;
    }

    bool open(std::optional<std::string_view> project) override {
        openedFile = project ? "the project's database" : "the master database";
        const std::string path = project ? projectPath(*project) : projectsFolder() + "master.db";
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
        // The write lock is taken at once, so that what is read in the transaction stays true
        // until it commits.
        if (!execute("BEGIN IMMEDIATE;", {})) {
            return false;
        }
        if (write() && execute("COMMIT;", {})) {
            return true;
        }
        execute("ROLLBACK;", {});
        return false;
    }

    StoreFault claimProject(std::string_view name) override {
        claimed.reset();
        struct stat status {};
        if (::lstat(projectFilePath(name).c_str(), &status) == 0) {
            return projectExistsText;
        }
        // Written under a hidden name, the project is seen only once it is whole.
        Claim claim{std::string(name), "", false};
        if (const int error = createHiddenFile(claim.path)) {
            return creationFault(error);
        }
        claimed = std::move(claim);
        return std::nullopt;
    }

    StoreFault placeProject(std::string_view name) override {
        if (!claimed || claimed->name != name) {
            return "Error, the project's file cannot be created: it was not made.";
        }
        const int error = moveWithoutReplacing(claimed->path, projectFilePath(name));
        if (error == EEXIST) {
            return projectExistsText;
        }
        if (error != 0) {
            return creationFault(error);
        }
        claimed->placed = true;
        return std::nullopt;
    }

    void releaseProject(std::string_view name) override {
        if (!claimed || claimed->name != name) {
            return;
        }
        removeDatabaseFile(claimed->placed ? projectFilePath(name) : claimed->path);
        claimed.reset();
    }

    StoreFault deleteProject(std::string_view name) override {
        // Moved under a hidden name, the project is no longer listed but can still come back
        // when its row cannot be removed; it goes for good only with the row.
        const std::string path = projectFilePath(name);
        Withdrawal withdrawal{path, ""};
        int error = createHiddenFile(withdrawal.hiddenPath);
        if (error == 0 && ::rename(path.c_str(), withdrawal.hiddenPath.c_str()) != 0) {
            error = errno;
            std::remove(withdrawal.hiddenPath.c_str());
        }
        if (error != 0) {
            logLine("Error deleting file: ", path);
            return deletionFault(error);
        }
        withdrawn = std::move(withdrawal);
        return std::nullopt;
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
    // A project being deleted: where it was listed, and where it waits for the operation's end.
    struct Withdrawal {
        std::string path;
        std::string hiddenPath;
    };

    // Removes the withdrawn project when the operation removed its row, else puts it back.
    void settleDeletion(bool deleted) {
        if (deleted) {
            removeDatabaseFile(withdrawn->hiddenPath);
            std::remove((withdrawn->path + "-journal").c_str());
        } else if (moveWithoutReplacing(withdrawn->hiddenPath, withdrawn->path) != 0) {
            logLine("Project not put back: ", withdrawn->path, " is at ", withdrawn->hiddenPath);
        }
        withdrawn.reset();
    }

    // A project being made: its name, and the file it is written in until it is placed.
    struct Claim {
        std::string name;
        std::string path;
        bool placed = false;
    };

    std::string projectPath(std::string_view project) const {
        if (claimed && claimed->name == project && !claimed->placed) {
            return claimed->path;
        }
        return projectFilePath(project);
    }

    void noteFailure(int code) {
        lastCode = code;
        lastError = db != nullptr ? sqlite3_errmsg(db) : "no connection";
        lastFault = faultText(code, openedFile, lastError.c_str());
    }

    sqlite3* db = nullptr;
    std::optional<Claim> claimed;
    std::optional<Withdrawal> withdrawn;
    // Whether what a crash left has been looked at; not while the master database was busy or the
    // projects could not be listed.
    bool checked = false;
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
