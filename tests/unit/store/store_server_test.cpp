// What only a store on a server meets: several stations writing at once, a server that goes
// away in the middle of an action and comes back, and names and values that would break
// statements pasted together, on the server's side of the quoting.
#include "data/store/store_choice.h"
#include "data/store/store_folders.h"
#include "tests/support/hang_guard.h"
#include "tests/support/loopback_listener.h"
#include "tests/support/temp_folder.h"
#include "tests/unit/store_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <libpq-fe.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using storetest::readRows;
using storetest::Rows;
using storetest::runSql;
using Texts = std::vector<std::string>;

class ServerStore : public ::testing::Test, public storetest::StoreFixture {
  protected:
    void SetUp() override { useServer(); }
};

// One station's share of the concurrent writes; "Shared" is the project both try to make.
void writeAsStation(const std::string& uri, int station, int readFrom) {
    MeasurementDatabase stationStore;
    stationStore.useStore(uri);
    char go = 0;
    // Both stations start together, once the parent lets them.
    if (read(readFrom, &go, 1) != 1) {
        _exit(3);
    }
    int failures = 0;
    const std::string me = std::to_string(station);
    for (int i = 0; i < 40; ++i) {
        MeasurementResult result{};
        result.algo_type = 7;
        result.batch = station;
        result.count = i;
        stationStore.insertMeasurementResult(result, "r" + me + "_" + std::to_string(i));
        if (i % 4 == 0) {
            const std::string n = me + "_" + std::to_string(i);
            failures += stationStore.createProjectWithMetadata("P" + n, "S", {"Part"}, {n}) ? 1 : 0;
            failures += stationStore.insertSchema({"a", "b", "c"}, "S" + n) ? 1 : 0;
            failures += stationStore.replaceSchema({"x", "y"}, "R", "R") ? 1 : 0;
        }
    }
    const StoreFault shared = stationStore.createProject("Shared");
    // 0: made "Shared", 1: refused it as existing, 2: anything else failed.
    _exit(failures != 0 ? 2 : !shared ? 0 : *shared == "A project of that name exists" ? 1 : 2);
}

TEST_F(ServerStore, TwoStationsWritingAtOnceLoseNothingAndDoubleNothing) {
    store.createMeasurementTables();
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> stations;
    for (int station = 1; station <= 2; ++station) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(gate[1]);
            writeAsStation(server->uri(), station, gate[0]);
        }
        stations.push_back(child);
    }
    close(gate[0]);
    ASSERT_EQ(write(gate[1], "go", 2), 2);
    close(gate[1]);
    std::vector<int> outcomes;
    for (const pid_t child : stations) {
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        outcomes.push_back(WEXITSTATUS(status));
    }
    std::ranges::sort(outcomes);
    EXPECT_EQ(outcomes, (std::vector<int>{0, 1})) << "one station makes \"Shared\", the other "
                                                     "is told it exists";

    EXPECT_EQ(readRows(masterPath(), "SELECT BATCH, count(*), count(DISTINCT COUNT) FROM "
                                     "MEASUREMENTS GROUP BY BATCH ORDER BY BATCH;"),
              (Rows{{"1", "40", "40"}, {"2", "40", "40"}}));
    // Each measurement has its one result row.
    EXPECT_EQ(readRows(masterPath(), "SELECT count(*), count(DISTINCT MEAS_ID) FROM "
                                     "EC_RM_O_ROUGH_Results;"),
              (Rows{{"80", "80"}}));
    const StoredNames projects = store.listProjects();
    EXPECT_EQ(projects.names.size(), 21U);
    for (const std::string& project : projects.names) {
        if (project != "Shared") {
            EXPECT_EQ(readRows(projectPath(project), "SELECT \"Part\" FROM METADATA;"),
                      (Rows{{project.substr(1)}}));
        }
    }
    const StoredNames schemas = store.listSchemaNames();
    EXPECT_EQ(schemas.names.size(), 21U);
    for (const std::string& schema : schemas.names) {
        EXPECT_EQ(store.schemaFields(schema).names,
                  (schema == "R" ? Texts{"x", "y"} : Texts{"a", "b", "c"}))
            << schema;
    }
}

TEST_F(ServerStore, HostileNamesAndValuesKeepEveryByteOnTheServer) {
    const Texts hostile{"a'b", "x'); DROP SCHEMA zelvar CASCADE;--", "\"quoted\"", "$1 ? $$",
                        "Gr\xC3\xBC\xC3\x9F"
                        "e \xE6\xB8\xAC\xE5\xAE\x9A"};
    for (const std::string& text : hostile) {
        SCOPED_TRACE(text);
        ASSERT_EQ(store.insertSchema({text, "plain"}, text), std::nullopt);
        EXPECT_EQ(store.schemaFields(text).names, (Texts{text, "plain"}));
        ASSERT_EQ(store.createProjectWithMetadata(text, text, {text}, {text}), std::nullopt);
        EXPECT_EQ(readRows(projectPath(text), "SELECT SCHEMA_NAME FROM METADATA;"), (Rows{{text}}));
        ASSERT_EQ(store.insertBatchLayout(text, {text, "t"}, text), std::nullopt);
        EXPECT_EQ(store.batchLayoutNames(text).names, Texts{text});
    }
    Texts expected = hostile;
    std::ranges::sort(expected, zelvar::naturalOrder);
    EXPECT_EQ(store.listProjects().names, expected);
    for (const std::string& text : hostile) {
        EXPECT_EQ(store.deleteProject(text), std::nullopt);
    }
    EXPECT_TRUE(store.listProjects().names.empty());
    EXPECT_EQ(storetest::tableNames(masterPath()), (Texts{"PROJECTS", "SCHEMAS"}));

    // What the server cannot keep is refused in words, and nothing of it is written.
    EXPECT_EQ(store.insertSchema({std::string("nul\0inside", 10)}, "N"),
              "Error, the database server cannot keep a text that holds a NUL character: "
              "nothing was saved.");
    EXPECT_EQ(store.createProject(std::string(56, 'p')),
              "Error, the project's name is too long for the database server: at most 55 bytes.");
    EXPECT_EQ(store.createProjectWithMetadata("Long", "S", {std::string(64, 'f')}, {"v"}),
              "Error, field \"" + std::string(64, 'f') +
                  "\" is longer than the 63 bytes a name may have on the database server.");
    EXPECT_EQ(store.schemaFields("N").names, Texts{});
    EXPECT_TRUE(store.listProjects().names.empty());
}

TEST(StoreSetting, APasswordNeverGoesIntoTheSetting) {
    const Texts accepted{"", "postgresql://station@db.plant:5432/measurements",
                         "postgresql:///measurements?host=/run/pg", "service=plant",
                         "host=db dbname=m user=u"};
    for (const std::string& setting : accepted) {
        EXPECT_EQ(zelvar::storeSettingFault(setting), std::nullopt) << setting;
    }
    const std::string noPassword =
        "Error, no password in the connection string: put it in ~/.pgpass or a service file.";
    for (const char* setting : {"postgresql://station:secret@db/m", "host=db password=secret",
                                "postgresql://db/m?password=secret"}) {
        EXPECT_EQ(zelvar::storeSettingFault(setting), noPassword) << setting;
    }
    EXPECT_NE(zelvar::storeSettingFault("postgresql://db/m\nhost=x"), std::nullopt);
    EXPECT_NE(zelvar::storeSettingFault("postgresql://[broken"), std::nullopt);
}

TEST(StoreSetting, TheStoresTimeLimitsCannotBeSetAside) {
    // connect_timeout=0 waits for ever for a server that accepts and never answers; options
    // would replace the lock and statement time limits.
    struct Case {
        const char* setting;
        const char* keyword;
    };
    const Case cases[] = {
        {"host=db connect_timeout=0", "connect_timeout"},
        {"postgresql://db/m?connect_timeout=0", "connect_timeout"},
        {"host=db connect_timeout=''", "connect_timeout"},
        {"host=db options='-c lock_timeout=0'", "options"},
        {"postgresql://db/m?options=-c%20statement_timeout%3D0", "options"},
        {"host=db options=''", "options"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zelvar::storeSettingFault(c.setting),
                  "Error, the connection string may not set " + std::string(c.keyword) +
                      ": the store keeps its own time limits.")
            << c.setting;
    }
}

// A store.txt in the configuration folder; ZELVAR_STORE unset unless `variable` is given.
struct StoreSettingCase {
    const char* what;
    std::function<void(const std::filesystem::path& file)> make;
    std::optional<std::string> variable;
    std::string fault;
};

TEST_F(ServerStore, ASettingThatCannotBeUsedIsSaidAndNothingIsWrittenAnywhere) {
    const testsupport::HangGuard guard(120);
    // A server that accepts connections and never answers.
    const testsupport::LoopbackListener silent(zelvar::Transport::tcp);
    const std::string unreadable = "Error, the store's setting cannot be read from store.txt: ";
    const std::string mend = ". Nothing is saved until it is mended.";
    const std::vector<StoreSettingCase> cases{
        {"a password", [](const auto& file) { std::ofstream(file) << "postgresql://u:pw@h/d\n"; },
         std::nullopt,
         "Error, no password in the connection string: put it in ~/.pgpass or a service file."},
        {"a FIFO", [](const auto& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }, std::nullopt,
         unreadable + "it is not a regular file" + mend},
        {"a folder", [](const auto& file) { std::filesystem::create_directory(file); },
         std::nullopt, unreadable + "it is a folder" + mend},
        {"a file larger than 1 MB",
         [](const auto& file) {
             std::ofstream(file) << "host=db\n" << std::string(std::size_t{1} << 20, '#');
         },
         std::nullopt, unreadable + "it is larger than 1 MB" + mend},
        {"a variable without a connect time limit, for a silent server", [](const auto&) {},
         "host=127.0.0.1 port=" + std::to_string(silent.port()) + " connect_timeout=0",
         "Error, the connection string may not set connect_timeout: the store keeps its own time "
         "limits."},
        {"a variable without a lock time limit", [](const auto&) {},
         server->uri() + "&options=-c%20lock_timeout%3D0",
         "Error, the connection string may not set options: the store keeps its own time "
         "limits."},
    };
    for (const StoreSettingCase& c : cases) {
        SCOPED_TRACE(c.what);
        const testsupport::TempFolder config;
        const testsupport::ScopedVariable folder("ZELVAR_CONFIG_DIR", config.path().string());
        const testsupport::ScopedVariable variable("ZELVAR_STORE", c.variable);
        c.make(config.file("store.txt"));
        // The store the setting names, as the program's first page action finds it.
        MeasurementDatabase station;
        testing::internal::CaptureStdout();
        EXPECT_EQ(station.createProject("P"), c.fault);
        EXPECT_EQ(station.createProjectWithMetadata("Q", "S", {"Part"}, {"v"}), c.fault);
        EXPECT_EQ(station.insertSchema({"Part"}, "S"), c.fault);
        const StoredNames listed = station.listProjects();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(listed.fault, c.fault);
        for (const std::string& path : everyPath()) {
            EXPECT_FALSE(std::filesystem::is_regular_file(path)) << path;
        }
    }
    EXPECT_TRUE(store.listProjects().names.empty());

    // Mended by hand while the program runs, the setting counts from the next action on; a line
    // end written on another system is no part of it.
    const testsupport::TempFolder config;
    const testsupport::ScopedVariable folder("ZELVAR_CONFIG_DIR", config.path().string());
    const testsupport::ScopedVariable unset("ZELVAR_STORE", std::nullopt);
    ASSERT_EQ(mkfifo(config.file("store.txt").c_str(), 0600), 0);
    MeasurementDatabase station;
    testing::internal::CaptureStdout();
    EXPECT_EQ(station.createProject("From store.txt"),
              unreadable + "it is not a regular file" + mend);
    std::filesystem::remove(config.file("store.txt"));
    std::ofstream(config.file("store.txt")) << server->uri() << "\r\n";
    EXPECT_EQ(station.createProject("From store.txt"), std::nullopt);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(store.listProjects().names, Texts{"From store.txt"});
}

TEST(StoreSetting, TheVariableWinsOverTheSavedSetting) {
    testsupport::TempFolder config;
    const testsupport::ScopedVariable folder("ZELVAR_CONFIG_DIR", config.path().string());
    const testsupport::ScopedVariable unset("ZELVAR_STORE", std::nullopt);
    EXPECT_EQ(zelvar::chosenStore().text, "");
    EXPECT_EQ(zelvar::saveStoreSetting("postgresql://a:b@h/d"),
              "Error, no password in the connection string: put it in ~/.pgpass or a service "
              "file.");
    EXPECT_EQ(zelvar::chosenStore().text, "");
    ASSERT_EQ(zelvar::saveStoreSetting("postgresql://station@h/d"), std::nullopt);
    EXPECT_EQ(zelvar::chosenStore().text, "postgresql://station@h/d");
    const testsupport::ScopedVariable chosen("ZELVAR_STORE", "service=other");
    EXPECT_EQ(zelvar::chosenStore().text, "service=other");
    EXPECT_EQ(zelvar::chosenStore().fault, std::nullopt);
}

TEST_F(ServerStore, AStoreOfAVersionThisProgramDoesNotKnowIsRefusedAndNotWritten) {
    ASSERT_EQ(store.insertSchema({"a"}, "Kept"), std::nullopt);
    struct Case {
        const char* change;
        const char* versions;
    };
    const Case cases[] = {
        {"INSERT INTO store_version VALUES (2);", "1, 2"},
        {"DELETE FROM store_version; INSERT INTO store_version VALUES (2);", "2"},
        {"DELETE FROM store_version;", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        runSql(masterPath(), c.change);
        MeasurementDatabase station;
        station.useStore(server->uri());
        const std::string refused =
            "Error, the database server holds a store of another version (" +
            std::string(c.versions) + ") than this program's (1).";
        testing::internal::CaptureStdout();
        EXPECT_EQ(station.insertSchema({"b"}, "New"), refused);
        EXPECT_EQ(station.createProject("New"), refused);
        EXPECT_EQ(station.listSchemaNames().fault, refused);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(readRows(masterPath(), "SELECT NAME, FIELD FROM SCHEMAS;"),
                  (Rows{{"Kept", "a"}}));
        EXPECT_EQ(readRows(masterPath(), "SELECT count(*) FROM pg_namespace WHERE nspname LIKE "
                                         "'project:%';"),
                  (Rows{{"0"}}));
        runSql(masterPath(), "DELETE FROM store_version; INSERT INTO store_version VALUES (1);");
    }
}

// The server process of the program's session that waits for a lock, once the server shows one
// (0 when it never does), asked on another station's connection.
pid_t waitingSession(PGconn* other) {
    for (int tries = 0; tries < 100000; ++tries) {
        PGresult* found = PQexec(other, "SELECT pid FROM pg_stat_activity WHERE wait_event_type = "
                                        "'Lock' AND application_name = 'zelvar-reader';");
        const pid_t process = PQntuples(found) == 1 ? std::stoi(PQgetvalue(found, 0, 0)) : 0;
        PQclear(found);
        if (process != 0) {
            return process;
        }
    }
    return 0;
}

// A server of the test's own holding the schema "Kept", and a way to start an action of the
// store's that waits for the store's lock, which another station holds.
class ServerAway : public ::testing::Test {
  protected:
    void SetUp() override {
        store.useStore(own.uri());
        ASSERT_EQ(store.insertSchema({"a"}, "Kept"), std::nullopt);
    }
    void TearDown() override {
        if (action.joinable()) {
            action.join();
        }
        PQfinish(other);
    }

    // Starts saving the schema "Lost" while the other station holds the lock; the server
    // process of the action's session once it waits, 0 when it never does.
    pid_t startWaitingAction() {
        other = PQconnectdb(own.uri().c_str());
        EXPECT_EQ(PQstatus(other), CONNECTION_OK);
        PQclear(PQexec(other, "SELECT pg_advisory_lock(7294061);"));
        action = std::thread([this] { interrupted = store.insertSchema({"b", "c"}, "Lost"); });
        return waitingSession(other);
    }
    void releaseLock() {
        PQfinish(other);
        other = nullptr;
    }

    const testsupport::TempFolder projectsTemp;
    const testsupport::ScopedVariable projects{"ZELVAR_PROJECTS_DIR", projectsTemp.path().string()};
    storetest::OwnServer own;
    MeasurementDatabase store;
    PGconn* other = nullptr;
    std::thread action;
    StoreFault interrupted;
};

TEST_F(ServerAway, EachActionSaysSoInPlainWordsAndTheNextOneWorksWhenItIsBack) {
    // Stopped while an action waits for a lock another station holds.
    ASSERT_GT(startWaitingAction(), 0);
    // The server goes while the other station still holds the lock.
    ASSERT_EQ(own.control("pause"), 0);
    releaseLock();
    action.join();
    EXPECT_EQ(interrupted,
              "Error, the connection to the database server was lost: nothing was saved.");

    // Away: every page action says so and the program goes on.
    testing::internal::CaptureStdout();
    const StoredNames listed = store.listSchemaNames();
    const StoreFault created = store.createProject("New");
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(listed.names.empty());
    ASSERT_TRUE(listed.fault);
    // The reason in plain words, without the client library's socket name.
    EXPECT_EQ(*listed.fault, "Error, the database server cannot be reached: No such file or "
                             "directory.");
    EXPECT_EQ(created, listed.fault);

    // Back: the next action works, and the interrupted one left nothing behind.
    ASSERT_EQ(own.control("resume"), 0);
    EXPECT_EQ(store.createProject("New"), std::nullopt);
    EXPECT_EQ(store.listSchemaNames().names, Texts{"Kept"});
    EXPECT_EQ(store.listProjects().names, Texts{"New"});

    // A login the server refuses.
    store.useStore("postgresql:///postgres?host=" + own.folder() + "&user=nobody");
    const StoreFault refused = store.insertSchema({"a"}, "S");
    ASSERT_TRUE(refused);
    EXPECT_EQ(*refused, "Error, the database server refused the login: role \"nobody\" does not "
                        "exist.");
}

TEST_F(ServerAway, AConnectionLostWhileTheCommitRunsSaysTheServerMayHaveSavedIt) {
    // The commit waits, in a trigger deferred to it, for a lock the other station holds; then
    // the server ends the session, so whether the commit was kept is not known to the program.
    other = PQconnectdb(own.uri().c_str());
    ASSERT_EQ(PQstatus(other), CONNECTION_OK);
    for (const char* statement :
         {"CREATE FUNCTION zelvar.wait_at_commit() RETURNS trigger LANGUAGE plpgsql "
          "SET lock_timeout = 0 AS $$ BEGIN PERFORM pg_advisory_xact_lock(4242); RETURN NULL; "
          "END $$;",
          "CREATE CONSTRAINT TRIGGER wait_at_commit AFTER INSERT ON zelvar.schemas DEFERRABLE "
          "INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION zelvar.wait_at_commit();",
          "SELECT pg_advisory_lock(4242);"}) {
        PGresult* result = PQexec(other, statement);
        EXPECT_NE(PQresultStatus(result), PGRES_FATAL_ERROR) << PQerrorMessage(other);
        PQclear(result);
    }
    action = std::thread([this] { interrupted = store.insertSchema({"b"}, "Maybe"); });
    const pid_t session = waitingSession(other);
    ASSERT_GT(session, 0);
    PQclear(
        PQexec(other, ("SELECT pg_terminate_backend(" + std::to_string(session) + ");").c_str()));
    action.join();
    EXPECT_EQ(interrupted, "Error, the connection to the database server was lost: the server "
                           "may have saved it: look before saving again.");
}

TEST_F(ServerAway, AServerThatStopsAnsweringInTheMiddleOfAnActionIsGivenUpAsLost) {
    // The action's session waits for a lock; then its server process stops, so neither the
    // lock's nor the statement's time limit can end the wait on the server's side.
    const pid_t session = startWaitingAction();
    ASSERT_GT(session, 0);
    {
        storetest::StoppedProcess stopped(session);
        // Without a limit of the program's own the action would wait for ever.
        const testsupport::HangGuard guard(60);
        action.join();
    }
    releaseLock();
    EXPECT_EQ(interrupted,
              "Error, the connection to the database server was lost: nothing was saved.");

    // The next action works, and the one given up left nothing behind.
    EXPECT_EQ(store.createProject("After"), std::nullopt);
    EXPECT_EQ(store.listSchemaNames().names, Texts{"Kept"});
}

} // namespace
