// What only a store on a server meets: several stations writing at once, a server that goes
// away in the middle of an action and comes back, and names and values that would break
// statements pasted together, on the server's side of the quoting.
#include "database/store/store_choice.h"
#include "database/store/store_folders.h"
#include "tests/support/hang_guard.h"
#include "tests/support/temp_folder.h"
#include "tests/unit/store_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <libpq-fe.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using storetest::readRows;
using storetest::Rows;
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

TEST(StoreSetting, TheVariableWinsOverTheSavedSetting) {
    testsupport::TempFolder config;
    const testsupport::ScopedVariable folder("ZELVAR_CONFIG_DIR", config.path().string());
    const testsupport::ScopedVariable unset("ZELVAR_STORE", std::nullopt);
    EXPECT_EQ(zelvar::chosenStore(), "");
    EXPECT_EQ(zelvar::saveStoreSetting("postgresql://a:b@h/d"),
              "Error, no password in the connection string: put it in ~/.pgpass or a service "
              "file.");
    EXPECT_EQ(zelvar::chosenStore(), "");
    ASSERT_EQ(zelvar::saveStoreSetting("postgresql://station@h/d"), std::nullopt);
    EXPECT_EQ(zelvar::chosenStore(), "postgresql://station@h/d");
    const testsupport::ScopedVariable chosen("ZELVAR_STORE", "service=other");
    EXPECT_EQ(zelvar::chosenStore(), "service=other");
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
