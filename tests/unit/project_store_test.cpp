// Projects (files of their own with their metadata) and schemas (named field lists in the master
// database).
#include "tests/unit/store_fixture.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using storetest::readRows;
using storetest::Rows;
using storetest::runSql;
using storetest::StoreTest;
using storetest::tableNames;
using Texts = std::vector<std::string>;

// Takes its copy by value and sorts it, so lists whose order is not fixed can be compared.
Texts sorted(Texts texts) {
    std::ranges::sort(texts);
    return texts;
}

TEST_F(StoreTest, RefusedProjectNamesTouchNoFile) {
    store.insertSchema({"Part"}, "S");
    store.createProject("Kept");
    const auto masterBefore = readRows(masterPath(), "SELECT NAME, FIELD FROM SCHEMAS;");
    const auto pathsBefore = everyPath();
    // The refused names are the master name in any case, a parent step, an empty name, either
    // separator, a name with a NUL inside (the length of 10 keeps the NUL) and a 4096-character
    // name.
    const std::string refused[] = {"Master",
                                   "master",
                                   "MASTER",
                                   "../x",
                                   "",
                                   "a/b",
                                   "a\\b",
                                   std::string("nul\0inside", 10),
                                   std::string(4096, 'k')};
    // Every call that takes a project name is tried with each refused name, and each must print
    // the refusal.
    for (const std::string& name : refused) {
        testing::internal::CaptureStdout();
        store.createProject(name);
        store.createProjectWithMetadata(name, "S", {"Part"}, {"A"});
        EXPECT_FALSE(store.deleteProject(name));
        const std::string output = testing::internal::GetCapturedStdout();

        EXPECT_NE(output.find("Refused project name"), std::string::npos) << output;
        // No file appears or vanishes, and the current project stays the one made last.
        EXPECT_EQ(everyPath(), pathsBefore) << name;
        EXPECT_EQ(store.currentProject, "Kept");
    }
    // Refusals leave the master's schema rows as they were; PROJECTS stays empty because
    // createProject adds no row to it.
    EXPECT_EQ(readRows(masterPath(), "SELECT NAME, FIELD FROM SCHEMAS;"), masterBefore);
    EXPECT_TRUE(readRows(masterPath(), "SELECT * FROM PROJECTS;").empty());

    // A current project set directly to a refused name reads nothing and makes no file.
    store.currentProject = "Master";
    // With a refused current project the summary query runs nowhere, so no batch is loaded and no
    // file is made.
    store.loadBatchSummary("Select Batch, count(Count), QC_ALGO_TYPE, max(Date), max(Time), "
                           "Meas_ID from Measurements group by Batch;");
    EXPECT_TRUE(store.batches.empty());
    EXPECT_EQ(everyPath(), pathsBefore);
}

TEST_F(StoreTest, CreatingAProjectMakesItsFileAndTheProjectsTable) {
    testing::internal::CaptureStdout();
    store.createProject("Door");
    // The output shows two connections in a row, one that creates the entry and one that executes
    // the statement.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Database opened successfully\nCreating entry with: Door\n"
              "Database connection closed\nDatabase opened successfully\nExecuted statement\n"
              "Database connection closed\n");
    EXPECT_TRUE(std::filesystem::is_regular_file(projectPath("Door")));
    EXPECT_EQ(store.currentProject, "Door");
    // The master then holds only the PROJECTS table.
    EXPECT_EQ(tableNames(masterPath()), Texts{"PROJECTS"});
    EXPECT_TRUE(readRows(masterPath(), "SELECT * FROM PROJECTS;").empty());

    testing::internal::CaptureStdout();
    store.createProject("Hood");
    // A second project finds PROJECTS already made; that SQL error is printed, yet the new project
    // still becomes current.
    EXPECT_NE(
        testing::internal::GetCapturedStdout().find("SQL ERROR: table PROJECTS already exists\n"),
        std::string::npos);
    EXPECT_EQ(store.currentProject, "Hood");
}

TEST_F(StoreTest, AProjectWithMetadataGetsOneColumnPerFieldAndOneRow) {
    // Field names holding a space or matching an SQL keyword still become their own TEXT columns,
    // after ID and SCHEMA_NAME.
    store.createProjectWithMetadata("Door", "S", {"Part", "Colour", "Part Number", "select"},
                                    {"A", "B", "C", "D"});
    EXPECT_EQ(store.currentProject, "Door");
    EXPECT_EQ(readRows(masterPath(), "SELECT NAME, SCHEMA_NAME FROM PROJECTS;"),
              (Rows{{"Door", "S"}}));
    Texts columns;
    for (const auto& row : readRows(projectPath("Door"), "PRAGMA table_info(METADATA);")) {
        columns.push_back(row[1] + " " + row[2]);
    }
    EXPECT_EQ(columns, (Texts{"ID INTEGER", "SCHEMA_NAME TEXT", "Part TEXT", "Colour TEXT",
                              "Part Number TEXT", "select TEXT"}));
    // The values fill a single row with ID 1, in field order.
    EXPECT_EQ(readRows(projectPath("Door"), "SELECT * FROM METADATA;"),
              (Rows{{"1", "S", "A", "B", "C", "D"}}));
}

TEST_F(StoreTest, MetadataThatCannotBeStoredCreatesNothing) {
    struct Case {
        Texts fields;
        Texts values;
    };
    // The cases are no fields, fewer values than fields, more values than fields, and a field name
    // with a NUL inside.
    const Case cases[] = {
        {{}, {}},
        {{"Part", "Colour"}, {"A"}},
        {{"Part"}, {"A", "B"}},
        {{"Part", std::string("Col\0our", 7)}, {"A", "B"}},
    };
    for (const Case& c : cases) {
        store.createProjectWithMetadata("Door", "S", c.fields, c.values);
        // Not even the master file is made, and no project becomes current.
        EXPECT_EQ(everyPath(), Texts{}) << c.fields.size() << " fields";
        EXPECT_TRUE(store.currentProject.empty());
    }
}

TEST_F(StoreTest, DeletingAProjectRemovesItsFileOnly) {
    store.createProject("Door");
    store.createProject("Hood");
    testing::internal::CaptureStdout();
    // A second delete of the same name fails and prints the file's path.
    EXPECT_TRUE(store.deleteProject("Door"));
    EXPECT_FALSE(store.deleteProject("Door"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Deleted DB\nError deleting file: " + projectPath("Door") + "\n");
    EXPECT_FALSE(std::filesystem::exists(projectPath("Door")));
    EXPECT_TRUE(std::filesystem::exists(projectPath("Hood")));
    EXPECT_TRUE(std::filesystem::exists(masterPath()));
}

TEST_F(StoreTest, SchemasAreSavedListedReplacedAndDeletedByName) {
    testing::internal::CaptureStdout();
    // Listing before any schema is saved yields nothing and reports a failed prepare.
    EXPECT_TRUE(store.listSchemaNames().empty());
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Error preparing statement.\n"),
              std::string::npos);

    store.insertSchema({"C", "A", "B"}, "S1");
    // A schema with no fields leaves nothing for listing, so only S1 and S2 are named below.
    store.insertSchema({}, "Empty");
    store.insertSchema({"x"}, "S2");
    EXPECT_EQ(sorted(store.listSchemaNames()), (Texts{"S1", "S2"}));
    // Fields come back in the order they were saved, not sorted.
    EXPECT_EQ(store.schemaFields("S1"), (Texts{"C", "A", "B"}));
    EXPECT_TRUE(store.schemaFields("Empty").empty());

    store.replaceSchema({"Z"}, "S1", "S1");
    EXPECT_EQ(store.schemaFields("S1"), Texts{"Z"});
    // The arguments are the fields, the new name and the old name, so S2 is gone and S3 holds P
    // and Q.
    store.replaceSchema({"P", "Q"}, "S3", "S2");
    EXPECT_EQ(sorted(store.listSchemaNames()), (Texts{"S1", "S3"}));
    EXPECT_EQ(store.schemaFields("S3"), (Texts{"P", "Q"}));

    store.deleteSchema("S1");
    EXPECT_EQ(store.listSchemaNames(), Texts{"S3"});
    EXPECT_EQ(store.schemaFields("S3"), (Texts{"P", "Q"}));
}

TEST_F(StoreTest, AReplacementThatFailsHalfwayKeepsTheOldSchema) {
    store.insertSchema({"a", "b"}, "S");
    // The trigger aborts any insert of the field "boom".
    storetest::runSql(masterPath(), "CREATE TRIGGER refuse BEFORE INSERT ON SCHEMAS "
                                    "WHEN NEW.FIELD = 'boom' BEGIN SELECT RAISE(ABORT, "
                                    "'refused'); END;");
    testing::internal::CaptureStdout();
    // Both a replacement under the same name and one under a new name fail after "x" or before any
    // row, yet S keeps a and b and no T appears.
    store.replaceSchema({"x", "boom", "y"}, "S", "S");
    store.replaceSchema({"boom"}, "T", "S");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("SQL ERROR: refused\n"),
              std::string::npos);
    EXPECT_EQ(store.listSchemaNames(), Texts{"S"});
    EXPECT_EQ(store.schemaFields("S"), (Texts{"a", "b"}));
}

TEST_F(StoreTest, BatchLayoutsAreWrittenWholeIntoTheirProjectsFileOnly) {
    store.createProject("Door");
    store.insertSchema({"Part"}, "S");
    const auto masterBefore = readRows(masterPath(), "SELECT * FROM SCHEMAS;");
    // The quote and the DROP statement must be stored as literal text, both as a tag and as a
    // layout's name.
    const std::string hostile = "a'b); DROP TABLE BATCH_LAYOUTS;--";
    store.insertBatchLayout("Door", {"c", hostile, "a"}, "Shift 1");
    store.insertBatchLayout("Door", {"x"}, hostile);
    // Rows keep the order of the tags as given, each row carrying its layout's name.
    EXPECT_EQ(readRows(projectPath("Door"), "SELECT NAME, TAG FROM BATCH_LAYOUTS ORDER BY ID;"),
              (Rows{{"Shift 1", "c"}, {"Shift 1", hostile}, {"Shift 1", "a"}, {hostile, "x"}}));
    EXPECT_EQ(sorted(store.batchLayoutNames("Door")), sorted({"Shift 1", hostile}));
    EXPECT_EQ(readRows(masterPath(), "SELECT * FROM SCHEMAS;"), masterBefore);

    // A layout whose rows cannot all be written leaves none of them.
    runSql(projectPath("Door"), "CREATE TRIGGER refuse BEFORE INSERT ON BATCH_LAYOUTS "
                                "WHEN NEW.TAG = 'boom' BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    testing::internal::CaptureStdout();
    // "ok" comes before the refused tag, but the check below finds no "Half" layout, so none of
    // its rows remain.
    store.insertBatchLayout("Door", {"ok", "boom"}, "Half");
    // A refused project name writes nowhere.
    const auto pathsBefore = everyPath();
    // "../Door" is a refused project name, so nothing is written and no layout is listed for it.
    store.insertBatchLayout("../Door", {"t"}, "L");
    EXPECT_TRUE(store.batchLayoutNames("../Door").empty());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(everyPath(), pathsBefore);
    EXPECT_EQ(sorted(store.batchLayoutNames("Door")), sorted({"Shift 1", hostile}));
}

} // namespace

// This test lies outside the anonymous namespace.
TEST_F(StoreTest, AProjectsFolderThatCannotBeMadeFailsEveryOperationCleanly) {
    // A folder below a regular file can be neither made nor opened.
    std::filesystem::create_directories(projects());
    // Running no SQL still leaves the master as a regular file, so nothing can be made below it.
    runSql(masterPath(), "");
    // The projects folder is pointed at a path under that file for the rest of this test only.
    const testsupport::ScopedVariable blocked("ZELVAR_PROJECTS_DIR", masterPath() + "/sub");
    testing::internal::CaptureStdout();
    store.createMeasurementTables();
    store.insertSchema({"Part"}, "S");
    store.replaceSchema({"Part"}, "S", "S");
    store.createProjectWithMetadata("Door", "S", {"Part"}, {"A"});
    EXPECT_TRUE(store.listSchemaNames().empty());
    EXPECT_TRUE(store.schemaFields("S").empty());
    store.insertMeasurementResult(MeasurementResult{}, "p");
    store.loadBatchSummary("Select Batch from Measurements;");
    const std::string output = testing::internal::GetCapturedStdout();

    // The open failure is reported, and no open or statement ever succeeds.
    EXPECT_NE(output.find("DB Open error: 1\n"), std::string::npos);
    EXPECT_EQ(output.find("Database opened successfully"), std::string::npos) << output;
    EXPECT_EQ(output.find("Executed statement"), std::string::npos) << output;
    // Only the projects folder and the master file exist afterwards.
    EXPECT_EQ(everyPath(), (Texts{projects().string(), masterPath()}));
    EXPECT_TRUE(store.batches.empty());
}
