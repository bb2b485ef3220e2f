// The store on a PostgreSQL server: the master tables in the schema "zelvar", each project in a
// schema of its own ("project:" and its name). Each operation of the store is one transaction on
// a connection of its own, so another station never sees half of it; writes take one lock of
// the store's for the rest of their transaction, so that two stations' writes follow each other
// instead of interleaving.
#include "data/store/postgres_dialect.h"
#include "data/store/store_backends.h"
#include "data/store/store_folders.h"
#include "platform/log_line.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <libpq-fe.h>
#include <poll.h>

namespace zelvar {

namespace {

constexpr std::string_view masterSchema = "zelvar";
constexpr std::string_view projectPrefix = "project:";
// PostgreSQL keeps this many bytes of a name and cuts the rest silently.
constexpr std::size_t longestName = 63;
constexpr const char* nameTooLong =
    "Error, the project's name is too long for the database server: at most 55 bytes.";
// The key of the advisory lock the store's writes take.
constexpr const char* writeLock = "SELECT pg_advisory_xact_lock(7294061);";
// What a server that does not answer may cost the GUI: seconds for the connection, then
// milliseconds for a lock another station holds and for any one statement.
constexpr const char* connectSeconds = "3";
constexpr const char* sessionLimits = "-c lock_timeout=3000 -c statement_timeout=5000 "
                                      "-c idle_in_transaction_session_timeout=10000";
// A server that stops answering (stopped, or cut off without a word) keeps none of the limits
// above; past this the client gives the connection up as lost.
constexpr std::chrono::seconds answerLimit{8};
constexpr const char* lostText =
    "Error, the connection to the database server was lost: nothing was saved.";
// Lost while the commit was under way, the server may have kept the transaction or not.
constexpr const char* commitLostText = "Error, the connection to the database server was lost: "
                                       "the server may have saved it: look before saving again.";

// Made once, in one transaction, by the first station that finds them missing; the version
// says which layout a later program finds, so it can move the data on.
constexpr int storeVersion = 1;
constexpr const char* createMaster =
    "SELECT pg_advisory_xact_lock(7294061);"
    "CREATE SCHEMA IF NOT EXISTS zelvar;"
    "CREATE TABLE IF NOT EXISTS zelvar.store_version(version INTEGER NOT NULL);"
    "INSERT INTO zelvar.store_version SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM "
    "zelvar.store_version);";

struct ResultClear {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultClear>;

std::string firstLine(const char* message) {
    std::string line = message != nullptr ? message : "";
    line = line.substr(0, line.find('\n'));
    return line;
}

// The client library's line names the socket, or the host and port, before the reason
// ("connection to server on socket \"...\" failed: timeout expired"); a page's error line
// says the reason alone, the log the whole line.
std::string reasonOf(const std::string& line) {
    constexpr std::string_view failed = "failed: ";
    std::string reason = line;
    if (const std::size_t at = reason.rfind(failed); at != std::string::npos) {
        reason.erase(0, at + failed.size());
    }
    if (reason.starts_with("FATAL:")) {
        reason.erase(0, reason.find_first_not_of(' ', 6));
    }
    return reason;
}

std::string schemaOf(std::string_view project) {
    return std::string(projectPrefix) + std::string(project);
}

bool sqlState(const PGresult* result, std::string_view state) {
    const char* code = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    return code != nullptr && std::string_view(code).starts_with(state);
}

class PostgresConnection final : public StoreConnection {
  public:
    explicit PostgresConnection(std::string connectionString)
        : connectionString(std::move(connectionString)) {}
    ~PostgresConnection() override { PQfinish(connection); }

    bool beginOperation() override {
        lastFault.reset();
        writing = false;
        const std::array<const char*, 6> keys{"connect_timeout",  "client_encoding", "options",
                                              "application_name", "dbname",          nullptr};
        const std::array<const char*, 6> values{
            connectSeconds,           "UTF8", sessionLimits, "zelvar-reader",
            connectionString.c_str(), nullptr};
        connection = PQconnectdbParams(keys.data(), values.data(), 1);
        if (PQstatus(connection) != CONNECTION_OK) {
            noteConnectFailure();
            PQfinish(connection);
            connection = nullptr;
            return false;
        }
        // IF NOT EXISTS and similar notices are for a person at a console.
        PQsetNoticeProcessor(
            connection, [](void*, const char*) {}, nullptr);
        if (prepareTables() && run("BEGIN;", {}) != nullptr) {
            return true;
        }
        // The steps of a refused operation must find no connection to write through outside a
        // transaction.
        PQfinish(connection);
        connection = nullptr;
        return false;
    }

    bool endOperation(bool keep) override {
        if (connection == nullptr) {
            return false;
        }
        const bool kept = keep && run("COMMIT;", {}) != nullptr;
        if (keep && !kept && writing && lastFault == lostText) {
            lastFault = commitLostText;
        }
        if (!keep) {
            run("ROLLBACK;", {});
        }
        PQfinish(connection);
        connection = nullptr;
        return kept || !keep;
    }

    bool open(std::optional<std::string_view> project) override {
        if (connection == nullptr) {
            return false;
        }
        const std::string schema = project ? schemaOf(*project) : std::string(masterSchema);
        if (schema.size() > longestName) {
            return refuse(nameTooLong);
        }
        const auto quoted = quotedIdentifier(schema);
        return run("SET LOCAL search_path TO " + quoted.value_or("") + ";", {}) != nullptr;
    }

    bool close() override { return true; }

    bool execute(std::string_view statement, std::vector<SqlValue> values) override {
        if (statement.starts_with("PRAGMA")) {
            // SQLite's settings of a connection have no meaning here.
            return true;
        }
        return takeWriteLock() && run(postgresStatement(statement), values) != nullptr;
    }

    TableMade createTable(std::string_view statement) override {
        constexpr std::string_view create = "CREATE TABLE ";
        const std::string missing =
            statement.starts_with(create)
                ? "CREATE TABLE IF NOT EXISTS " + std::string(statement.substr(create.size()))
                : std::string(statement);
        return execute(missing, {}) ? TableMade::created : TableMade::failed;
    }

    std::optional<int64_t> insert(std::string_view statement, std::vector<SqlValue> values,
                                  std::string_view idColumn) override {
        std::string returning = postgresStatement(statement);
        while (!returning.empty() && (returning.back() == ';' || returning.back() == ' ')) {
            returning.pop_back();
        }
        returning += " RETURNING " + std::string(idColumn) + ";";
        const Result result = takeWriteLock() ? run(returning, values) : nullptr;
        int64_t id = 0;
        if (result == nullptr || PQntuples(result.get()) != 1) {
            return std::nullopt;
        }
        const char* text = PQgetvalue(result.get(), 0, 0);
        std::from_chars(text, text + std::strlen(text), id);
        return id;
    }

    Query query(std::string_view statement, std::vector<SqlValue> values,
                const std::function<void(const StoreRow&)>& onRow) override {
        // A select on a table that is not there must not spoil the rest of the transaction.
        if (run("SAVEPOINT reading;", {}) == nullptr) {
            return Query::failed;
        }
        const Result result = run(postgresStatement(statement), values);
        if (result == nullptr) {
            if (missingTable) {
                lastFault.reset();
                run("ROLLBACK TO SAVEPOINT reading;", {});
                return Query::notCompiled;
            }
            return Query::failed;
        }
        const int columns = PQnfields(result.get());
        std::vector<bool> real(static_cast<std::size_t>(columns));
        for (int column = 0; column < columns; ++column) {
            const Oid type = PQftype(result.get(), column);
            // float4 and float8
            real[static_cast<std::size_t>(column)] = type == 700 || type == 701;
        }
        const int rows = PQntuples(result.get());
        for (int row = 0; row < rows; ++row) {
            onRow(ResultRow(result.get(), row, real));
        }
        return Query::done;
    }

    bool transaction(const std::function<bool()>& write) override {
        if (run("SAVEPOINT writing;", {}) == nullptr) {
            return false;
        }
        if (write()) {
            return run("RELEASE SAVEPOINT writing;", {}) != nullptr;
        }
        const StoreFault kept = lastFault;
        run("ROLLBACK TO SAVEPOINT writing;", {});
        lastFault = kept;
        return false;
    }

    StoreFault claimProject(std::string_view name) override {
        return changeProjectSchema(name, "CREATE SCHEMA ", ";", existingSchema, projectExistsText);
    }

    StoreFault placeProject(std::string_view) override {
        // Nothing: no other station sees the schema before the operation's commit.
        return std::nullopt;
    }

    void releaseProject(std::string_view) override {
        // Nothing: the operation's transaction is rolled back, the schema with it.
    }

    StoreFault deleteProject(std::string_view name) override {
        return changeProjectSchema(name, "DROP SCHEMA ", " CASCADE;", missingSchema,
                                   "Error, the project does not exist on the database server.");
    }

    StoredNames projectNames() override {
        StoredNames listed;
        const Result result =
            run("SELECT substr(nspname, $1) FROM pg_namespace WHERE starts_with(nspname, $2);",
                {int64_t{projectPrefix.size() + 1}, std::string(projectPrefix)});
        if (result == nullptr) {
            listed.fault = lastFault;
            return listed;
        }
        for (int row = 0; row < PQntuples(result.get()); ++row) {
            listed.names.emplace_back(PQgetvalue(result.get(), row, 0));
        }
        std::ranges::sort(listed.names, naturalOrder);
        return listed;
    }

    StoreFault columnNameFault(std::string_view name) const override {
        if (name.size() > longestName) {
            return "Error, field \"" + std::string(name) +
                   "\" is longer than the 63 bytes a name may have on the database server.";
        }
        return std::nullopt;
    }

    std::string errorText() const override { return lastError; }
    StoreFault fault() const override { return lastFault; }

  private:
    class ResultRow final : public StoreRow {
      public:
        ResultRow(const PGresult* result, int row, const std::vector<bool>& real)
            : result(result), row(row), real(real) {}
        std::string text(int index) const override {
            if (index < 0 || index >= PQnfields(result) || PQgetisnull(result, row, index)) {
                return {};
            }
            const std::string_view value(PQgetvalue(result, row, index),
                                         static_cast<std::size_t>(PQgetlength(result, row, index)));
            return real[static_cast<std::size_t>(index)] ? sqliteRealText(value)
                                                         : std::string(value);
        }

      private:
        const PGresult* result;
        int row;
        const std::vector<bool>& real;
    };

    // Runs `head`, the project's schema and `tail` under the store's write lock; when it fails
    // with `refused` set, the fault is `refusal`.
    StoreFault changeProjectSchema(std::string_view name, const char* head, const char* tail,
                                   const bool& refused, const char* refusal) {
        const std::string schema = schemaOf(name);
        if (schema.size() > longestName) {
            return nameTooLong;
        }
        if (!takeWriteLock()) {
            return lastFault;
        }
        if (run(head + quotedIdentifier(schema).value_or("") + tail, {}) != nullptr) {
            return std::nullopt;
        }
        return refused ? StoreFault(refusal) : lastFault;
    }

    bool refuse(const std::string& why) {
        lastError = why;
        lastFault = why;
        return false;
    }

    // Creates the master schema and its version table when the server has none yet.
    bool prepareTables() {
        if (prepared) {
            return true;
        }
        const Result found =
            answer(PQsendQuery(connection, "SELECT version FROM zelvar.store_version;"));
        if (connection == nullptr) {
            return false;
        }
        if (PQresultStatus(found.get()) == PGRES_TUPLES_OK) {
            // The table is made with its one row: anything else is a layout this program does
            // not know.
            std::string versions;
            for (int row = 0; row < PQntuples(found.get()); ++row) {
                versions += (row > 0 ? ", " : "") + std::string(PQgetvalue(found.get(), row, 0));
            }
            if (versions != std::to_string(storeVersion)) {
                return refuse("Error, the database server holds a store of another version (" +
                              (versions.empty() ? "none" : versions) + ") than this program's (" +
                              std::to_string(storeVersion) + ").");
            }
            prepared = true;
            return true;
        }
        // Several statements in one text run as one transaction.
        const Result made = answer(PQsendQuery(connection, createMaster));
        if (PQresultStatus(made.get()) != PGRES_TUPLES_OK &&
            PQresultStatus(made.get()) != PGRES_COMMAND_OK) {
            if (connection != nullptr) {
                noteFailure(made.get());
            }
            return false;
        }
        prepared = true;
        return true;
    }

    bool takeWriteLock() {
        if (writing) {
            return true;
        }
        writing = run(writeLock, {}) != nullptr;
        return writing;
    }

    // Runs one statement with its values as text parameters, the server giving each its
    // column's type; nothing, with the failure noted, when it fails.
    Result run(const std::string& statement, const std::vector<SqlValue>& values) {
        if (connection == nullptr) {
            refuse("Error, the database server cannot be reached.");
            return nullptr;
        }
        std::vector<std::string> texts;
        texts.reserve(values.size());
        // SQLite stores a NaN bound as a number as NULL.
        std::vector<bool> null(values.size());
        for (const SqlValue& value : values) {
            if (const auto* text = std::get_if<std::string>(&value)) {
                if (text->find('\0') != std::string::npos) {
                    refuse("Error, the database server cannot keep a text that holds a NUL "
                           "character: nothing was saved.");
                    return nullptr;
                }
                texts.push_back(*text);
            } else if (const auto* integer = std::get_if<int64_t>(&value)) {
                texts.push_back(std::to_string(*integer));
            } else {
                char buffer[32];
                const double number = std::get<double>(value);
                const auto written = std::to_chars(buffer, buffer + sizeof buffer, number);
                null[texts.size()] = std::isnan(number);
                texts.emplace_back(buffer, written.ptr);
            }
        }
        std::vector<const char*> pointers;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            pointers.push_back(null[i] ? nullptr : texts[i].c_str());
        }
        Result result =
            answer(PQsendQueryParams(connection, statement.c_str(), static_cast<int>(texts.size()),
                                     nullptr, pointers.data(), nullptr, nullptr, 0));
        const ExecStatusType status = PQresultStatus(result.get());
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            if (connection != nullptr) {
                noteFailure(result.get());
            }
            return nullptr;
        }
        return result;
    }

    // The answer to what was just sent (`sent` is libpq's word on the sending), waited for at
    // most answerLimit; without one by then the connection is closed and the fault is noted.
    // Of the results of several statements the first failure is kept, else the last.
    Result answer(int sent) {
        Result kept;
        if (sent == 0) {
            return kept;
        }
        const auto deadline = std::chrono::steady_clock::now() + answerLimit;
        while (true) {
            while (PQisBusy(connection) != 0) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now());
                pollfd socket{PQsocket(connection), POLLIN, 0};
                if (left.count() <= 0 || poll(&socket, 1, static_cast<int>(left.count())) == 0) {
                    giveUp();
                    return nullptr;
                }
                if (PQconsumeInput(connection) == 0) {
                    // The failure is the next result.
                    break;
                }
            }
            Result next(PQgetResult(connection));
            if (next == nullptr) {
                return kept;
            }
            const ExecStatusType status = PQresultStatus(kept.get());
            if (kept == nullptr || status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
                kept = std::move(next);
            }
        }
    }

    void giveUp() {
        lastError = "no answer from the database server within " +
                    std::to_string(answerLimit.count()) + " seconds";
        lastFault = lostText;
        missingTable = existingSchema = missingSchema = false;
        logLine("Store server lost: ", lastError);
        PQfinish(connection);
        connection = nullptr;
    }

    void noteFailure(const PGresult* result) {
        lastError =
            firstLine(result != nullptr ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY)
                                        : PQerrorMessage(connection));
        if (lastError.empty()) {
            lastError = firstLine(PQerrorMessage(connection));
        }
        missingTable =
            sqlState(result, "42P01") || sqlState(result, "42703") || sqlState(result, "3F000");
        existingSchema = sqlState(result, "42P06");
        missingSchema = sqlState(result, "3F000");
        if (PQstatus(connection) != CONNECTION_OK || sqlState(result, "08") ||
            sqlState(result, "57P")) {
            lastFault = lostText;
        } else if (sqlState(result, "40") || sqlState(result, "55P03") ||
                   sqlState(result, "57014")) {
            lastFault = "Error, the database server is busy: another station is using the "
                        "store. Nothing was saved.";
        } else if (sqlState(result, "42501")) {
            lastFault = "Error, the database server does not allow it: nothing was saved.";
        } else if (sqlState(result, "53")) {
            lastFault = "Error, the database server is out of room: nothing was saved.";
        } else {
            lastFault = "Error, the database server refused it: " + lastError + ".";
        }
    }

    void noteConnectFailure() {
        lastError = firstLine(PQerrorMessage(connection));
        if (PQconnectionNeedsPassword(connection) != 0) {
            lastFault = "Error, the database server wants a password: put it in ~/.pgpass or a "
                        "service file.";
        } else if (lastError.find("authentication failed") != std::string::npos ||
                   lastError.find("does not exist") != std::string::npos ||
                   lastError.find("no pg_hba.conf entry") != std::string::npos) {
            lastFault =
                "Error, the database server refused the login: " + reasonOf(lastError) + ".";
        } else {
            lastFault =
                "Error, the database server cannot be reached: " + reasonOf(lastError) + ".";
        }
        logLine("Store server not reached: ", lastError);
    }

    std::string connectionString;
    PGconn* connection = nullptr;
    bool prepared = false;
    bool writing = false;
    bool missingTable = false;
    bool existingSchema = false;
    bool missingSchema = false;
    std::string lastError;
    StoreFault lastFault;
};

} // namespace

std::unique_ptr<StoreConnection> postgresConnection(const std::string& connectionString) {
    return std::make_unique<PostgresConnection>(connectionString);
}

} // namespace zelvar
