#include "data/store/sqlite_recovery.h"

#include "data/store/sql_statement.h"
#include "data/store/store_folders.h"
#include "platform/log_line.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <set>
#include <sqlite3.h>
#include <sys/stat.h>
#include <utility>

namespace zelvar {

namespace {

// A database file open for one check, closed when it goes.
struct OpenFile {
    OpenFile(const std::string& path, int flags) {
        opened = sqlite3_open_v2(path.c_str(), &db, flags, nullptr) == SQLITE_OK;
    }
    ~OpenFile() { sqlite3_close_v2(db); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    bool run(std::string_view statement, std::vector<SqlValue> values = {}) const {
        SqlStatement compiled(db, statement);
        return compiled.compiled() && compiled.bind(std::move(values)) &&
               compiled.step() == SqlStatement::Step::done;
    }

    sqlite3* db = nullptr;
    bool opened = false;
};

// The schema the project's metadata names, or nothing (a project without a schema).
std::optional<std::string> metadataSchema(const std::string& project) {
    const OpenFile file(projectFilePath(project), SQLITE_OPEN_READONLY);
    SqlStatement select(file.db, "SELECT SCHEMA_NAME FROM METADATA LIMIT 1;");
    if (!file.opened || !select.compiled() || select.step() != SqlStatement::Step::row) {
        return std::nullopt;
    }
    return select.text(0);
}

enum class Rows { read, busy, failed };

// The names PROJECTS holds.
Rows projectRows(sqlite3* db, std::set<std::string>& names) {
    SqlStatement select(db, "SELECT NAME FROM PROJECTS;");
    if (!select.compiled()) {
        const int code = sqlite3_errcode(db);
        // A master database without PROJECTS has no rows yet.
        return code == SQLITE_BUSY || code == SQLITE_LOCKED ? Rows::busy
               : code == SQLITE_ERROR                       ? Rows::read
                                                            : Rows::failed;
    }
    SqlStatement::Step step;
    while ((step = select.step()) == SqlStatement::Step::row) {
        names.insert(select.text(0));
    }
    const int code = sqlite3_errcode(db);
    return step == SqlStatement::Step::done               ? Rows::read
           : code == SQLITE_BUSY || code == SQLITE_LOCKED ? Rows::busy
                                                          : Rows::failed;
}

// Whether the project's file is surely not there; a folder that cannot be searched says nothing.
bool fileIsGone(const std::string& project) {
    struct stat status {};
    return ::lstat(projectFilePath(project).c_str(), &status) != 0 && errno == ENOENT;
}

// Writes the missing rows and removes the stale ones in one transaction, looking again under the
// write lock: a process making a project holds it from putting the project in place to
// committing its row.
void mendRows(const std::vector<std::pair<std::string, std::string>>& missing,
              const std::vector<std::string>& stale) {
    const OpenFile master(projectsFolder() + "master.db",
                          SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // As long as any action of the store waits for a lock.
    sqlite3_busy_timeout(master.db, 3000);
    if (!master.opened || !master.run("BEGIN IMMEDIATE;")) {
        logLine("Projects not checked: ", sqlite3_errmsg(master.db));
        return;
    }
    std::set<std::string> names;
    bool written = master.run("CREATE TABLE IF NOT EXISTS PROJECTS(ID INTEGER PRIMARY KEY, NAME "
                              "TEXT, SCHEMA_NAME TEXT);") &&
                   projectRows(master.db, names) == Rows::read;
    for (const auto& [project, schema] : missing) {
        if (written && !names.contains(project)) {
            written = master.run("INSERT INTO PROJECTS(NAME, SCHEMA_NAME) VALUES (?, ?);",
                                 {project, schema});
            logLine("Finished the project ", project, ": its row was missing");
        }
    }
    for (const std::string& project : stale) {
        if (written && fileIsGone(project)) {
            written = master.run("DELETE FROM PROJECTS WHERE NAME = ?;", {project});
            logLine("Removed the row of project ", project, ": its file is gone");
        }
    }
    if (!written || !master.run("COMMIT;")) {
        logLine("Projects not checked: ", sqlite3_errmsg(master.db));
        master.run("ROLLBACK;");
    }
}

} // namespace

bool mendProjectRows(const StoredNames& projects) {
    if (projects.fault) {
        return false;
    }
    std::set<std::string> names;
    {
        // Able to write, only so that a transaction a crash left half-written (a hot journal) is
        // rolled back before the rows are read; a missing master database is not made.
        const OpenFile master(projectsFolder() + "master.db", SQLITE_OPEN_READWRITE);
        const Rows read = master.opened ? projectRows(master.db, names) : Rows::read;
        if (read == Rows::busy) {
            return false;
        }
        if (read == Rows::failed) {
            logLine("Projects not checked: ", sqlite3_errmsg(master.db));
            return true;
        }
    }
    std::vector<std::pair<std::string, std::string>> missing;
    for (const std::string& project : projects.names) {
        if (names.contains(project)) {
            continue;
        }
        if (auto schema = metadataSchema(project)) {
            missing.emplace_back(project, std::move(*schema));
        }
    }
    std::vector<std::string> stale;
    for (const std::string& name : names) {
        if (std::ranges::find(projects.names, name) == projects.names.end()) {
            stale.push_back(name);
        }
    }
    if (!missing.empty() || !stale.empty()) {
        mendRows(missing, stale);
    }
    return true;
}

} // namespace zelvar
