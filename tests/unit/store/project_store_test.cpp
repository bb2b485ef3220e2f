// Projects (files of their own with their metadata) and schemas (named field lists in the master
// database).
#include "tests/unit/store_fixture.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using storetest::ColumnInfo;
using storetest::columnsOf;
using storetest::FileStoreTest;
using storetest::HeldLock;
using storetest::readRows;
using storetest::Rows;
using storetest::runBound;
using storetest::runSql;
using storetest::StoreTest;
using storetest::tableNames;
using Texts = std::vector<std::string>;

// Takes the list by value and returns it sorted, so the caller's list is left as it was.
Texts sorted(Texts texts) {
    std::ranges::sort(texts);
    return texts;
}

// A trigger that refuses, with "refused", any row of the table whose column is "boom".
void refuseBoom(const std::string& place, const std::string& table, const std::string& column) {
    // A place holding a tab gets the server's form, a PL/pgSQL function plus a row trigger; any
    // other place gets a SQLite trigger. Either way the failing insert is reported with the
    // message "refused".
    if (place.find('\t') == std::string::npos) {
        runSql(place, "CREATE TRIGGER refuse BEFORE INSERT ON " + table + " WHEN NEW." + column +
                          " = 'boom' BEGIN SELECT RAISE(ABORT, 'refused'); END;");
        return;
    }
    runSql(place, "CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF NEW." +
                      column +
                      " = 'boom' THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$;"
                      "CREATE TRIGGER refuse BEFORE INSERT ON " +
                      table + " FOR EACH ROW EXECUTE FUNCTION refuse();");
}

// A trigger that refuses, with "refused", the deletion of any row of the table.
void refuseDeletes(const std::string& place, const std::string& table) {
    // Same split as refuseBoom: any row deletion on the table is aborted with "refused".
    if (place.find('\t') == std::string::npos) {
        runSql(place, "CREATE TRIGGER keep BEFORE DELETE ON " + table +
                          " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
        return;
    }
    runSql(place, "CREATE FUNCTION keep() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE "
                  "EXCEPTION 'refused'; END $$; CREATE TRIGGER keep BEFORE DELETE ON " +
                      table + " FOR EACH ROW EXECUTE FUNCTION keep();");
}

TEST_P(StoreTest, RefusedProjectNamesTouchNoFile) {
    store.insertSchema({"Part"}, "S");
    store.createProject("Kept");
    const auto masterBefore = readRows(masterPath(), "SELECT NAME, FIELD FROM SCHEMAS;");
    const auto pathsBefore = everyPath();
    // The master file's own name in any case, path steps, an empty name, both separators, an
    // embedded NUL and a 4096-byte name.
    const std::string refused[] = {"Master",
                                   "master",
                                   "MASTER",
                                   "../x",
                                   "",
                                   "a/b",
                                   "a\\b",
                                   std::string("nul\0inside", 10),
                                   std::string(4096, 'k')};
    // Each name goes through creating, creating with metadata and deleting, so all three must
    // check the name before they touch any file.
    for (const std::string& name : refused) {
        testing::internal::CaptureStdout();
        store.createProject(name);
        store.createProjectWithMetadata(name, "S", {"Part"}, {"A"});
        EXPECT_NE(store.deleteProject(name), std::nullopt);
        const std::string output = testing::internal::GetCapturedStdout();

        EXPECT_NE(output.find("Refused project name"), std::string::npos) << output;
        EXPECT_EQ(everyPath(), pathsBefore) << name;
        EXPECT_EQ(store.currentProject, "Kept");
    }
    // PROJECTS stays empty because "Kept" was made without a schema, so no row was due for it.
    EXPECT_EQ(readRows(masterPath(), "SELECT NAME, FIELD FROM SCHEMAS;"), masterBefore);
    EXPECT_TRUE(readRows(masterPath(), "SELECT * FROM PROJECTS;").empty());

    // A current project set directly to a refused name reads nothing and makes no file.
    store.currentProject = "Master";
    // A name set directly, bypassing createProject, must still be checked when a project file is
    // opened for reading.
    store.loadBatchSummary("Select Batch, count(Count), QC_ALGO_TYPE, max(Date), max(Time), "
                           "Meas_ID from Measurements group by Batch;");
    EXPECT_TRUE(store.batches.empty());
    EXPECT_EQ(everyPath(), pathsBefore);
}

TEST_P(StoreTest, CreatingAProjectMakesItsFileAndTheProjectsTable) {
    testing::internal::CaptureStdout();
    store.createProject("Door");
    // The project's entry is made first. The second connection then creates the PROJECTS table,
    // which gets no row because the project has no schema.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Database opened successfully\nCreating entry with: Door\n"
              "Database connection closed\nDatabase opened successfully\nExecuted statement\n"
              "Database connection closed\n");
    if (!onServer()) {
        EXPECT_TRUE(std::filesystem::is_regular_file(projectPath("Door")));
    }
    EXPECT_EQ(store.listProjects().names, Texts{"Door"});
    EXPECT_EQ(store.currentProject, "Door");
    EXPECT_EQ(tableNames(masterPath()), Texts{"PROJECTS"});
    EXPECT_TRUE(readRows(masterPath(), "SELECT * FROM PROJECTS;").empty());
}

// Each operation runs the CREATE TABLE of the table it needs every time. SQLite refuses it for a
// table that is there, the refusal is written and the operation goes on; the server creates the
// table only when it is missing, so that no refusal spoils the operation's transaction, and
// writes nothing about it.
TEST_P(StoreTest, ATableThatIsThereIsReportedAndTheOperationGoesOn) {
    const std::string opened = "Database opened successfully\n";
    const std::string ran = "Executed statement\n";
    const std::string closed = "Database connection closed\n";
    // Builds SQLite's refusal text for a table that already exists. These refusals appear only on
    // files; the server writes nothing about them.
    const auto refused = [](const char* table) {
        return "SQL ERROR: table " + std::string(table) + " already exists\n";
    };
    // One operation: a label for the trace, the call, its whole expected output on files, and a
    // check of what it left behind.
    struct Case {
        const char* name;
        std::function<StoreFault()> operation;
        // The whole output on SQLite files.
        std::string lines;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"a project", [&] { return store.createProject("Hood"); },
         opened + "Creating entry with: Hood\n" + closed + opened + refused("PROJECTS") + closed,
         [&] { EXPECT_EQ(store.currentProject, "Hood"); }},
        {"a project with metadata",
         [&] { return store.createProjectWithMetadata("Wing", "S", {"Part"}, {"A"}); },
         opened + "Creating entry with: Wing\n" + ran + ran + closed + opened +
             refused("PROJECTS") + ran + closed,
         [&] {
             EXPECT_EQ(readRows(masterPath(), "SELECT NAME, SCHEMA_NAME FROM PROJECTS;"),
                       (Rows{{"Wing", "S"}}));
         }},
        {"a schema",
         [&] {
             return store.insertSchema({"b", "c"}, "T");
         },
         opened + refused("SCHEMAS") + ran + ran + closed,
         [&] {
             EXPECT_EQ(store.schemaFields("T").names, (Texts{"b", "c"}));
         }},
        {"a replaced schema", [&] { return store.replaceSchema({"d"}, "U", "T"); },
         opened + refused("SCHEMAS") + ran + ran + closed,
         [&] {
             EXPECT_EQ(store.schemaFields("U").names, Texts{"d"});
             EXPECT_TRUE(store.schemaFields("T").names.empty());
         }},
    };
    // Made before the cases, so PROJECTS and SCHEMAS already exist when each case's creation
    // statement runs.
    store.createProject("Door");
    store.insertSchema({"a"}, "S");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStdout();
        // Every case must succeed despite the refusal printed before it.
        EXPECT_EQ(c.operation(), std::nullopt);
        const std::string output = testing::internal::GetCapturedStdout();
        if (onServer()) {
            EXPECT_EQ(output.find("SQL ERROR"), std::string::npos) << output;
        } else {
            EXPECT_EQ(output, c.lines);
        }
        c.check();
    }
}

TEST_P(StoreTest, AProjectWithMetadataGetsOneColumnPerFieldAndOneRow) {
    // A field with a blank and a field named like an SQL keyword test that the columns are quoted.
    store.createProjectWithMetadata("Door", "S", {"Part", "Colour", "Part Number", "select"},
                                    {"A", "B", "C", "D"});
    EXPECT_EQ(store.currentProject, "Door");
    EXPECT_EQ(readRows(masterPath(), "SELECT NAME, SCHEMA_NAME FROM PROJECTS;"),
              (Rows{{"Door", "S"}}));
    std::vector<ColumnInfo> expected{{storedName("ID"), "INTEGER", true},
                                     {storedName("SCHEMA_NAME"), "TEXT"}};
    // The fields are quoted names: they keep their letters on either store.
    for (const char* field : {"Part", "Colour", "Part Number", "select"}) {
        expected.push_back({field, "TEXT"});
    }
    // ID and SCHEMA_NAME come first, then one TEXT column per field in the order given.
    EXPECT_EQ(columnsOf(projectPath("Door"), "METADATA"), expected);
    // The single row has ID 1, then the schema's name, then the values in field order.
    EXPECT_EQ(readRows(projectPath("Door"), "SELECT * FROM METADATA;"),
              (Rows{{"1", "S", "A", "B", "C", "D"}}));
}

TEST_P(StoreTest, MetadataThatCannotBeStoredCreatesNothing) {
    struct Case {
        Texts fields;
        Texts values;
    };
    // No fields, fewer values than fields, more values than fields, and a field holding a NUL.
    const Case cases[] = {
        {{}, {}},
        {{"Part", "Colour"}, {"A"}},
        {{"Part"}, {"A", "B"}},
        {{"Part", std::string("Col\0our", 7)}, {"A", "B"}},
    };
    for (const Case& c : cases) {
        // No project was made before, so a refused case must leave no file and no current project.
        store.createProjectWithMetadata("Door", "S", c.fields, c.values);
        EXPECT_EQ(everyPath(), Texts{}) << c.fields.size() << " fields";
        EXPECT_TRUE(store.currentProject.empty());
    }
    EXPECT_TRUE(store.listProjects().names.empty());
}

TEST_P(StoreTest, FieldsThatNameTheSameColumnAreRefusedBeforeAnythingIsWritten) {
    store.createProject("Kept");
    struct Case {
        Texts fields;
        std::string fault;
    };
    // Names are compared without regard to ASCII case, both with each other and with the ID and
    // SCHEMA_NAME columns of the metadata.
    const Case cases[] = {
        {{"Part", "part"}, "Error, fields \"Part\" and \"part\" name the same column."},
        {{"Colour", "Part", "COLOUR"},
         "Error, fields \"Colour\" and \"COLOUR\" name the same column."},
        {{"id"}, "Error, field \"id\" is a name the project's metadata uses itself."},
        {{"Part", "Schema_Name"},
         "Error, field \"Schema_Name\" is a name the project's metadata uses itself."},
    };
    const auto pathsBefore = everyPath();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // All three operations give the same fault text for the same fields, before anything is
        // written.
        EXPECT_EQ(store.insertSchema(c.fields, "S"), c.fault);
        EXPECT_EQ(store.replaceSchema(c.fields, "S", "S"), c.fault);
        const Texts values(c.fields.size(), "v");
        EXPECT_EQ(store.createProjectWithMetadata("Door", "S", c.fields, values), c.fault);
        EXPECT_EQ(everyPath(), pathsBefore);
        EXPECT_EQ(store.currentProject, "Kept");
    }
    // Even SCHEMAS was never created, so the refusal comes before the first statement.
    EXPECT_EQ(tableNames(masterPath()), Texts{"PROJECTS"});
    // Letters beyond ASCII are different names to SQLite, and so to the store.
    EXPECT_EQ(store.createProjectWithMetadata("Door", "S", {"\xC3\xA9", "\xC3\x89"}, {"a", "b"}),
              std::nullopt);
}

TEST_P(StoreTest, AProjectOfAnExistingNameIsRefusedAndKeepsWhatItHolds) {
    // Door is made with value A. Hood is made last, so it is the current project.
    ASSERT_EQ(store.createProjectWithMetadata("Door", "S", {"Part"}, {"A"}), std::nullopt);
    ASSERT_EQ(store.createProject("Hood"), std::nullopt);
    const auto masterBefore = readRows(masterPath(), "SELECT * FROM PROJECTS;");
    for (const auto& create : std::vector<std::function<StoreFault()>>{
             [&] { return store.createProjectWithMetadata("Door", "S", {"Part"}, {"B"}); },
             [&] { return store.createProject("Door"); }}) {
        // Both ways of creating must refuse the taken name without changing the current project,
        // the old file's row or the PROJECTS rows.
        EXPECT_EQ(create(), "A project of that name exists");
        EXPECT_EQ(store.currentProject, "Hood");
        EXPECT_EQ(readRows(projectPath("Door"), "SELECT * FROM METADATA;"),
                  (Rows{{"1", "S", "A"}}));
        EXPECT_EQ(readRows(masterPath(), "SELECT * FROM PROJECTS;"), masterBefore);
    }
}

TEST_P(StoreTest, BlankProjectNamesAndEmptyFieldNamesAreRefusedWithThePagesWords) {
    ASSERT_EQ(store.insertSchema({"Part"}, "S"), std::nullopt);
    const auto pathsBefore = everyPath();
    const std::string blank = "Error, project name refused: the name is blank.";
    const std::string noField = "Error: no value entered for field name.";
    testing::internal::CaptureStdout();
    // Names of blanks only are refused, while the empty name is covered by the refused-names test.
    for (const char* name : {" ", "   "}) {
        EXPECT_EQ(store.createProject(name), blank);
        EXPECT_EQ(store.createProjectWithMetadata(name, "S", {"Part"}, {"v"}), blank);
    }
    EXPECT_EQ(store.insertSchema({"Part", ""}, "T"), noField);
    EXPECT_EQ(store.replaceSchema({""}, "S", "S"), noField);
    EXPECT_EQ(store.createProjectWithMetadata("P", "S", {""}, {"v"}), noField);
    // The output is collected only to keep it off the console; the returned faults are what is
    // checked.
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(store.listProjects().names.empty());
    EXPECT_EQ(store.listSchemaNames().names, Texts{"S"});
    EXPECT_EQ(store.schemaFields("S").names, Texts{"Part"});
    EXPECT_EQ(everyPath(), pathsBefore);
}

// The ways the master database can be broken, each with the words the operations report.
struct BrokenMaster {
    // A label for the trace.
    const char* what;
    // Damages the file at the given path after the store has made it.
    std::function<void(const std::string& path)> breakIt;
    // The fault every operation must return for this damage.
    const char* fault;
};

std::vector<BrokenMaster> brokenMasters() {
    return {
        {"random bytes",
         [](const std::string& path) {
             std::ofstream file(path, std::ios::binary);
             // A fixed pattern, so each run damages the file the same way.
             for (int i = 0; i < 8192; ++i) {
                 file.put(static_cast<char>((i * 7919 + 13) % 251));
             }
         },
         "Error, the master database is damaged: it is not a readable database."},
        {"truncated",
         [](const std::string& path) {
             // Half the file is cut off, so it no longer holds the pages it names.
             std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
         },
         "Error, the master database is damaged: it is not a readable database."},
        {"a folder in its place",
         [](const std::string& path) {
             std::filesystem::remove(path);
             // The path now names a folder, so the database can be neither opened nor created as a
             // file.
             std::filesystem::create_directory(path);
         },
         "Error, the master database cannot be opened or created."},
    };
}

TEST_F(FileStoreTest, ABrokenMasterDatabaseFailsEveryOperationInPlainWordsAndLosesNothing) {
    for (const BrokenMaster& broken : brokenMasters()) {
        SCOPED_TRACE(broken.what);
        // Each case starts from an empty projects folder, so the damage of one case does not carry
        // into the next.
        std::filesystem::remove_all(projects());
        ASSERT_EQ(store.createProject("Kept"), std::nullopt);
        ASSERT_EQ(store.insertSchema({"a", "b", "c"}, "S"), std::nullopt);
        broken.breakIt(masterPath());
        const auto pathsBefore = everyPath();

        testing::internal::CaptureStdout();
        // Every writing and reading operation is tried. Each must return the damage's own words,
        // and none may create or remove a path.
        EXPECT_EQ(store.insertSchema({"Part"}, "T"), broken.fault);
        EXPECT_EQ(store.replaceSchema({"Part"}, "S", "S"), broken.fault);
        EXPECT_EQ(store.deleteSchema("S"), broken.fault);
        const StoredNames names = store.listSchemaNames();
        const StoredNames fields = store.schemaFields("S");
        EXPECT_EQ(store.createProject("New"), broken.fault);
        EXPECT_EQ(store.createProjectWithMetadata("Newer", "S", {"Part"}, {"A"}), broken.fault);
        testing::internal::GetCapturedStdout();

        // Readers report the fault in their result rather than as a return value, and return no
        // names.
        EXPECT_EQ(names.fault, broken.fault);
        EXPECT_TRUE(names.names.empty());
        EXPECT_EQ(fields.fault, broken.fault);
        // A project that could not be made whole leaves no file behind.
        EXPECT_EQ(everyPath(), pathsBefore);
        EXPECT_EQ(store.currentProject, "Kept");
    }
}

// HeldLock keeps a lock on a database from another connection while it is in scope.
TEST_F(FileStoreTest, ALockHeldByAnotherConnectionIsReportedAfterTheBusyTimeout) {
    ASSERT_EQ(store.insertSchema({"a"}, "S"), std::nullopt);
    ASSERT_EQ(store.createProject("Kept"), std::nullopt);
    const std::string busy = "Error, the master database is busy: another program is using it.";
    {
        const HeldLock held(masterPath());
        testing::internal::CaptureStdout();
        // Each call gives up after the store's busy timeout and returns the same busy text.
        EXPECT_EQ(store.insertSchema({"b"}, "T"), busy);
        EXPECT_EQ(store.listSchemaNames().fault, busy);
        EXPECT_EQ(store.createProject("New"), busy);
        testing::internal::GetCapturedStdout();
        // A project whose entry cannot be written must leave no file either.
        EXPECT_FALSE(std::filesystem::exists(projectPath("New")));
    }
    {
        const HeldLock held(projectPath("Kept"));
        testing::internal::CaptureStdout();
        // Set directly so the read opens the locked file.
        store.currentProject = "Kept";
        EXPECT_EQ(store.loadBatchSummary("Select Batch, count(Count), QC_ALGO_TYPE, max(Date), "
                                         "max(Time), Meas_ID from Measurements group by Batch;"),
                  "Error, the project's database is busy: another program is using it.");
        EXPECT_EQ(store.insertBatchLayout("Kept", {"t"}, "L"),
                  "Error, the project's database is busy: another program is using it.");
        testing::internal::GetCapturedStdout();
    }
    // Once both locks are gone, the schema written before them reads back as it was.
    EXPECT_EQ(store.listSchemaNames().names, Texts{"S"});
}

TEST_F(FileStoreTest, ALockReleasedWhileTheStoreWaitsIsWaitedFor) {
    ASSERT_EQ(store.insertSchema({"a"}, "S"), std::nullopt);
    // Starts as a fault, so the check below fails if the call never ran.
    StoreFault fault = "not run";
    storetest::releasedWhileWaiting(masterPath(), [&] {
        // The lock is released while this insert is waiting. The insert must then succeed, not
        // report the database busy.
        fault = store.insertSchema({"b", "c"}, "T");
    });
    EXPECT_EQ(fault, std::nullopt);
    EXPECT_EQ(store.schemaFields("T").names, (Texts{"b", "c"}));
}

TEST_F(FileStoreTest, AReadOnlyProjectsFolderIsReportedAndNothingIsLost) {
    ASSERT_EQ(store.createProjectWithMetadata("Kept", "S", {"Part"}, {"A"}), std::nullopt);
    ASSERT_EQ(store.insertSchema({"a"}, "S"), std::nullopt);
    const auto pathsBefore = everyPath();
    const storetest::ReadOnlyFolder readOnly(projects());
    // A non-empty refusal means the folder could not be made read-only here, so the test skips
    // rather than testing nothing.
    if (!readOnly.refusal.empty()) {
        GTEST_SKIP() << "cannot mount the projects folder read-only here (" << readOnly.refusal
                     << "); the write failures are covered by the locked and broken stores";
    }
    testing::internal::CaptureStdout();
    // The master database lives in the projects folder, so it is read-only too. Each writer
    // reports in its own words what could not be saved or deleted.
    EXPECT_EQ(store.insertSchema({"b"}, "T"),
              "Error, the master database is read-only: nothing was saved.");
    EXPECT_EQ(store.createProject("New"),
              "Error, the projects folder is read-only: nothing was saved.");
    EXPECT_EQ(store.insertBatchLayout("Kept", {"t"}, "L"),
              "Error, the project's database is read-only: nothing was saved.");
    EXPECT_EQ(store.deleteProject("Kept"),
              "Error, the projects folder is read-only: nothing was deleted.");
    // Reading still works.
    EXPECT_EQ(store.listSchemaNames().names, Texts{"S"});
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(everyPath(), pathsBefore);
}

TEST_P(StoreTest, DeletingAProjectRemovesItsFileAndItsRowsOnly) {
    store.createProjectWithMetadata("Door", "S", {"Part"}, {"A"});
    store.createProjectWithMetadata("Hood", "S", {"Part"}, {"B"});
    store.createProject("Bare");
    testing::internal::CaptureStdout();
    // Bare has no PROJECTS row, yet deleting it succeeds. A second deletion of Door fails because
    // its file is gone.
    EXPECT_EQ(store.deleteProject("Door"), std::nullopt);
    EXPECT_EQ(store.deleteProject("Bare"), std::nullopt);
    EXPECT_NE(store.deleteProject("Door"), std::nullopt);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(store.listProjects().names, Texts{"Hood"});
    EXPECT_EQ(tableNames(masterPath()), Texts{"PROJECTS"});
    EXPECT_EQ(readRows(masterPath(), "SELECT NAME, SCHEMA_NAME FROM PROJECTS;"),
              (Rows{{"Hood", "S"}}));
    if (!onServer()) {
        const std::string deleted = "Database opened successfully\nSQL ERROR: table PROJECTS "
                                    "already exists\nExecuted statement\nDatabase connection "
                                    "closed\nDeleted DB\n";
        // Each successful deletion runs its own statement and then removes the file. The failing
        // one reports the path it could not delete.
        EXPECT_EQ(output, deleted + deleted + "Error deleting file: " + projectPath("Door") + "\n");
        // Nothing is left under a hidden name.
        EXPECT_EQ(everyPath(), (Texts{projects().string(), projectPath("Hood"), masterPath()}));
    }

    // Made again, the project is listed with its own schema only.
    ASSERT_EQ(store.createProjectWithMetadata("Door", "T", {"Part"}, {"C"}), std::nullopt);
    // The recreated Door carries only schema T, so no row of the deleted Door remains.
    EXPECT_EQ(readRows(masterPath(), "SELECT NAME, SCHEMA_NAME FROM PROJECTS ORDER BY NAME;"),
              (Rows{{"Door", "T"}, {"Hood", "S"}}));
}

TEST_P(StoreTest, ADeletionWhoseRowCannotBeRemovedKeepsTheProject) {
    ASSERT_EQ(store.createProjectWithMetadata("Door", "S", {"Part"}, {"A"}), std::nullopt);
    ASSERT_EQ(store.createProjectWithMetadata("Hood", "S", {"Part"}, {"B"}), std::nullopt);
    // Every deletion of a PROJECTS row is now aborted, so a deletion can get no further than its
    // row.
    refuseDeletes(masterPath(), "PROJECTS");
    const auto pathsBefore = everyPath();
    const Rows rowsBefore = readRows(masterPath(), "SELECT NAME, SCHEMA_NAME FROM PROJECTS;");
    testing::internal::CaptureStdout();
    EXPECT_NE(store.deleteProject("Door"), std::nullopt);
    testing::internal::GetCapturedStdout();
    // The project is still listed, its file and metadata are untouched, and no path has been added
    // or removed.
    EXPECT_EQ(store.listProjects().names, (Texts{"Door", "Hood"}));
    EXPECT_EQ(readRows(masterPath(), "SELECT NAME, SCHEMA_NAME FROM PROJECTS;"), rowsBefore);
    EXPECT_EQ(readRows(projectPath("Door"), "SELECT * FROM METADATA;"), (Rows{{"1", "S", "A"}}));
    EXPECT_EQ(everyPath(), pathsBefore);
}

TEST_P(StoreTest, SchemasAreSavedListedReplacedAndDeletedByName) {
    testing::internal::CaptureStdout();
    // SCHEMAS does not exist yet, so preparing the listing fails and the list is empty.
    EXPECT_TRUE(store.listSchemaNames().names.empty());
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Error preparing statement.\n"),
              std::string::npos);

    store.insertSchema({"C", "A", "B"}, "S1");
    // A schema with no fields leaves no row, so it is neither listed nor has any fields.
    store.insertSchema({}, "Empty");
    store.insertSchema({"x"}, "S2");
    EXPECT_EQ(sorted(store.listSchemaNames().names), (Texts{"S1", "S2"}));
    EXPECT_EQ(store.schemaFields("S1").names, (Texts{"C", "A", "B"}));
    EXPECT_TRUE(store.schemaFields("Empty").names.empty());

    store.replaceSchema({"Z"}, "S1", "S1");
    EXPECT_EQ(store.schemaFields("S1").names, Texts{"Z"});
    // Listed in the order they were saved: the replaced one is the newest.
    EXPECT_EQ(store.listSchemaNames().names, (Texts{"S2", "S1"}));
    // Replacing S2 by S3 removes S2's name and fields and adds S3 with its own.
    store.replaceSchema({"P", "Q"}, "S3", "S2");
    EXPECT_EQ(sorted(store.listSchemaNames().names), (Texts{"S1", "S3"}));
    EXPECT_EQ(store.schemaFields("S3").names, (Texts{"P", "Q"}));

    store.deleteSchema("S1");
    EXPECT_EQ(store.listSchemaNames().names, Texts{"S3"});
    EXPECT_EQ(store.schemaFields("S3").names, (Texts{"P", "Q"}));
}

// The trigger refuses the second field of the first replacement, and the only field of the second.
TEST_P(StoreTest, AReplacementThatFailsHalfwayKeepsTheOldSchema) {
    store.insertSchema({"a", "b"}, "S");
    refuseBoom(masterPath(), "SCHEMAS", "FIELD");
    testing::internal::CaptureStdout();
    // Each replacement is all or nothing: the old fields stay, and T, whose only field was
    // refused, is not listed.
    store.replaceSchema({"x", "boom", "y"}, "S", "S");
    store.replaceSchema({"boom"}, "T", "S");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("SQL ERROR: refused\n"),
              std::string::npos);
    EXPECT_EQ(store.listSchemaNames().names, Texts{"S"});
    EXPECT_EQ(store.schemaFields("S").names, (Texts{"a", "b"}));
}

TEST_P(StoreTest, BatchLayoutsAreWrittenWholeIntoTheirProjectsFileOnly) {
    store.createProject("Door");
    store.insertSchema({"Part"}, "S");
    const auto masterBefore = readRows(masterPath(), "SELECT * FROM SCHEMAS;");
    // A text that would end the statement and drop the table if it were pasted into SQL. It is
    // used as both a tag and a layout name.
    const std::string hostile = "a'b); DROP TABLE BATCH_LAYOUTS;--";
    store.insertBatchLayout("Door", {"c", hostile, "a"}, "Shift 1");
    store.insertBatchLayout("Door", {"x"}, hostile);
    // One row per tag, in the order given, each with its layout's name.
    EXPECT_EQ(readRows(projectPath("Door"), "SELECT NAME, TAG FROM BATCH_LAYOUTS ORDER BY ID;"),
              (Rows{{"Shift 1", "c"}, {"Shift 1", hostile}, {"Shift 1", "a"}, {hostile, "x"}}));
    EXPECT_EQ(sorted(store.batchLayoutNames("Door").names), sorted({"Shift 1", hostile}));
    EXPECT_EQ(readRows(masterPath(), "SELECT * FROM SCHEMAS;"), masterBefore);

    // A layout whose rows cannot all be written leaves none of them.
    refuseBoom(projectPath("Door"), "BATCH_LAYOUTS", "TAG");
    testing::internal::CaptureStdout();
    // The refused second tag must also take back the first, so "Half" is not listed below.
    store.insertBatchLayout("Door", {"ok", "boom"}, "Half");
    // A refused project name writes nowhere.
    const auto pathsBefore = everyPath();
    // The name is refused before any file is opened, so it is neither written nor read.
    store.insertBatchLayout("../Door", {"t"}, "L");
    EXPECT_TRUE(store.batchLayoutNames("../Door").names.empty());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(everyPath(), pathsBefore);
    EXPECT_EQ(sorted(store.batchLayoutNames("Door").names), sorted({"Shift 1", hostile}));
}

} // namespace

TEST_F(FileStoreTest, AProjectsFolderThatCannotBeMadeFailsEveryOperationCleanly) {
    // A folder below a regular file can be neither made nor opened.
    std::filesystem::create_directories(projects());
    // Running no statement leaves the master path as a regular file, so a folder below it cannot
    // exist.
    runSql(masterPath(), "");
    // The variable points the projects folder below that file for the rest of the test.
    const testsupport::ScopedVariable blocked("ZELVAR_PROJECTS_DIR", masterPath() + "/sub");
    testing::internal::CaptureStdout();
    store.createMeasurementTables();
    store.insertSchema({"Part"}, "S");
    store.replaceSchema({"Part"}, "S", "S");
    store.createProjectWithMetadata("Door", "S", {"Part"}, {"A"});
    EXPECT_TRUE(store.listSchemaNames().names.empty());
    EXPECT_TRUE(store.schemaFields("S").names.empty());
    store.insertMeasurementResult(MeasurementResult{}, "p");
    store.loadBatchSummary("Select Batch from Measurements;");
    const std::string output = testing::internal::GetCapturedStdout();

    // Every operation fails at opening, so nothing is ever reported as opened or executed, and no
    // path beyond the two made above appears.
    EXPECT_NE(output.find("DB Open error: 1\n"), std::string::npos);
    EXPECT_EQ(output.find("Database opened successfully"), std::string::npos) << output;
    EXPECT_EQ(output.find("Executed statement"), std::string::npos) << output;
    EXPECT_EQ(everyPath(), (Texts{projects().string(), masterPath()}));
    EXPECT_TRUE(store.batches.empty());
}

namespace {

// The project files and the PROJECTS rows agree, and every project listed is whole: its file
// holds its one metadata row.
void expectWholeProjects(const std::string& projects, const Texts& listed) {
    // The names in the PROJECTS table of the folder's master.db, sorted so that order does not
    // matter.
    const Texts rows = [&] {
        Texts names;
        for (const auto& row : readRows(projects + "master.db", "SELECT NAME FROM PROJECTS;")) {
            names.push_back(row[0]);
        }
        return sorted(names);
    }();
    EXPECT_EQ(rows, sorted(listed));
    for (const std::string& name : listed) {
        // Each listed project's file must hold exactly one row, with schema S and its own name as
        // Part.
        EXPECT_EQ(readRows(projects + name + ".db", "SELECT SCHEMA_NAME, Part FROM METADATA;"),
                  (Rows{{"S", name}}))
            << name;
    }
}

} // namespace

TEST_F(FileStoreTest, ProjectsKilledAtAnyMomentOfTheirMakingAreWholeOrAbsent) {
    const std::string folder = projects().string() + "/";
    // How long making one project takes here, to spread the kills over all of its steps.
    const auto start = std::chrono::steady_clock::now();
    // Made once to time it. This also makes "timed" the one project sure to be whole.
    ASSERT_EQ(store.createProjectWithMetadata("timed", "S", {"Part"}, {"timed"}), std::nullopt);
    const auto making = std::chrono::steady_clock::now() - start;
    std::mt19937 random(std::random_device{}());
    // Kill moments run from zero to half again the measured time, so some kills land after the
    // making has finished.
    std::uniform_int_distribution<long> moment(
        0, std::chrono::duration_cast<std::chrono::microseconds>(making * 3 / 2).count());
    Texts tried{"timed"};
    for (int round = 0; round < 40; ++round) {
        const std::string name = "killed " + std::to_string(round);
        tried.push_back(name);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        // A separate process, so it can be killed outright at any step of its writing.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            MeasurementDatabase station;
            // The start-up check first, so that the kill falls in the making.
            station.listProjects();
            // The parent starts its random wait only once this byte arrives, so startup is not
            // counted in the wait.
            [[maybe_unused]] const ssize_t told = write(ready[1], "r", 1);
            station.createProjectWithMetadata(name, "S", {"Part"}, {name});
            // _exit skips the exit handlers and the buffered output the child has copied from the
            // test process.
            _exit(0);
        }
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        // Not a wait for anything: the random moment of the kill.
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        kill(child, SIGKILL);
        int status = 0;
        // Reaped before the next round, so no two children write at once.
        ASSERT_EQ(waitpid(child, &status, 0), child);
    }

    // What the kills left, as the next start finds it.
    MeasurementDatabase next;
    testing::internal::CaptureStdout();
    // A new store, as the next start would make. Listing lets it repair what the kills left.
    const Texts listed = next.listProjects().names;
    testing::internal::GetCapturedStdout();
    // At least "timed" survives.
    EXPECT_GE(listed.size(), 1U);
    expectWholeProjects(folder, listed);
    // A name is taken only by a whole project; every other one can be made now.
    for (const std::string& name : tried) {
        testing::internal::CaptureStdout();
        const StoreFault made = next.createProjectWithMetadata(name, "S", {"Part"}, {name});
        testing::internal::GetCapturedStdout();
        const bool taken = std::ranges::find(listed, name) != listed.end();
        // A killed project either counts as made and is refused, or has left nothing and can be
        // made now; a half-made one would fail both ways.
        EXPECT_EQ(made, taken ? StoreFault("A project of that name exists") : std::nullopt) << name;
    }
    expectWholeProjects(folder, tried);
}

TEST_F(FileStoreTest, AProjectInPlaceWithoutItsRowGetsItAtTheNextStart) {
    // As a process leaves it that dies between putting the project in place and its row.
    ASSERT_EQ(store.createProjectWithMetadata("Door", "S", {"Part"}, {"Door"}), std::nullopt);
    // Written directly, the file is complete but has no PROJECTS row.
    runSql(projectPath("Hood"), "CREATE TABLE METADATA(ID INTEGER PRIMARY KEY, SCHEMA_NAME TEXT, "
                                "\"Part\" TEXT); INSERT INTO METADATA VALUES (1, 'S', 'Hood');");
    // Made without a schema: no row is due.
    ASSERT_EQ(store.createProject("Bare"), std::nullopt);
    MeasurementDatabase next;
    testing::internal::CaptureStdout();
    // Listing at start adds the missing row and reports doing so. Bare has no metadata, so only
    // Door and Hood are checked as whole.
    EXPECT_EQ(next.listProjects().names, (Texts{"Bare", "Door", "Hood"}));
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("Finished the project Hood: its row was missing\n"), std::string::npos)
        << output;
    expectWholeProjects(projects().string() + "/", {"Door", "Hood"});
}

TEST_F(FileStoreTest, ARowWhoseProjectIsGoneIsRemovedAtTheNextStart) {
    ASSERT_EQ(store.createProjectWithMetadata("Door", "S", {"Part"}, {"Door"}), std::nullopt);
    ASSERT_EQ(store.createProjectWithMetadata("Hood", "S", {"Part"}, {"Hood"}), std::nullopt);
    // As a deletion leaves it that dies between taking the project away and removing its row,
    // and as deletions of earlier versions left their rows.
    std::filesystem::rename(projectPath("Hood"), projects() / ".zelvar-new-7");
    runBound(masterPath(), "INSERT INTO PROJECTS(NAME, SCHEMA_NAME) VALUES (?, ?);",
             {"Gone", "Old"});
    MeasurementDatabase next;
    testing::internal::CaptureStdout();
    // Both rows without files are removed at start and reported. The file left under the hidden
    // name is not listed.
    EXPECT_EQ(next.listProjects().names, Texts{"Door"});
    const std::string output = testing::internal::GetCapturedStdout();
    for (const char* gone : {"Gone", "Hood"}) {
        EXPECT_NE(
            output.find("Removed the row of project " + std::string(gone) + ": its file is gone\n"),
            std::string::npos)
            << output;
    }
    expectWholeProjects(projects().string() + "/", {"Door"});
}

ZELVAR_ON_BOTH_STORES(StoreTest);
