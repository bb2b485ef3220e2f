// Texts that would break statements pasted together from pieces go through every writer and
// operation of the store and come back byte for byte, read by the store, by SQLite directly and
// by the sqlite3 command-line shell; no table is lost on the way.
#include "data/records/result_fields.h"
#include "database/store/batch_statements.h"
#include "database/store/measurement_formats.h"
#include "database/store/store_folders.h"
#include "tests/unit/store_fixture.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using storetest::hexOf;
using storetest::readRows;
using storetest::Rows;
using storetest::runBound;
using storetest::runSql;
using storetest::shellLines;
using storetest::tableNames;
using Texts = std::vector<std::string>;

// Repeats a fragment of quotes, a parenthesis, a semicolon and a comment marker, cut to exactly
// 4096 bytes.
std::string fourKilobytes() {
    std::string text;
    while (text.size() < 4096) {
        text += "'\"); --";
    }
    text.resize(4096);
    return text;
}

// Built once and shared by every test. The NUL text is built with an explicit length so the NUL
// stays inside it. The last text is split into two literals so its hex escape ends before the "e",
// which would otherwise be read as one more hex digit.
const Texts& hostileTexts() {
    static const Texts texts{
        "a'b",
        "x'); DROP TABLE SCHEMAS;--",
        "\"quoted\"",
        std::string("nul\0inside", 10),
        fourKilobytes(),
        "Gr\xC3\xBC\xC3\x9F"
        "e, \xE6\xB8\xAC\xE5\xAE\x9A \xE2\x9C\x93",
    };
    return texts;
}

// A text holding a NUL cannot name a column here, so the tests give such texts another column
// name.
bool holdsNul(const std::string& text) {
    return text.find('\0') != std::string::npos;
}

// Each test starts from the master database's measurement tables plus one known schema and one
// known project.
class HostileTexts : public storetest::FileStoreTest {
  protected:
    // The schema "Kept" and project "Kept" are written before any test text, so
    // expectEveryTableKept can check that the earlier rows survived.
    void SetUp() override {
        store.createMeasurementTables();
        store.insertSchema({"kept"}, "Kept");
        store.createProject("Kept");
    }

    // Every table of the master database is still there, and so is the schema written first.
    void expectEveryTableKept() {
        // The three base tables plus one table for each result algorithm.
        Texts expected{"PROJECTS", "SCHEMAS", "MEASUREMENTS"};
        for (const AlgorithmFields& algorithm : resultAlgorithms()) {
            std::string table(algorithm.table);
            // Upper-cases ASCII letters only and leaves every other byte as it is.
            std::ranges::transform(table, table.begin(), [](char c) {
                return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
            });
            expected.push_back(table);
        }
        Texts names = tableNames(masterPath());
        // RES_INFO is removed because one test creates it by hand, and the expected list does not
        // include it.
        names.erase(std::remove(names.begin(), names.end(), "RES_INFO"), names.end());
        std::ranges::sort(expected);
        EXPECT_EQ(names, expected);
        // The first schema still has exactly its one field.
        EXPECT_EQ(store.schemaFields("Kept").names, Texts{"kept"});
    }
};

// Lines of hexadecimal texts joined by blanks, as the shell prints `hex(a) || ' ' || hex(b)`.
std::string hexLine(const Texts& texts) {
    // Blanks go only between texts, never before the first one.
    std::string line;
    for (const std::string& text : texts) {
        line += (line.empty() ? "" : " ") + hexOf(text);
    }
    return line;
}

// Each text names a schema whose first field is the same text; each schema is then replaced under
// the name text + "~" with the fields "after" and the text.
TEST_F(HostileTexts, SchemasKeepEveryByte) {
    const Texts& texts = hostileTexts();
    for (const std::string& text : texts) {
        store.insertSchema({text, "second"}, text);
        EXPECT_EQ(store.schemaFields(text).names, (Texts{text, "second"}));
    }
    for (const std::string& text : texts) {
        store.replaceSchema({"after", text}, text + "~", text);
    }
    // Deleting by the first replaced name must remove that schema and nothing else.
    store.deleteSchema(texts[0] + "~");

    Texts expectedNames{"Kept"};
    Texts shellExpected{hexLine({"Kept", "kept"})};
    // From the second text on, the old names have no fields and the new names hold the
    // replacement's two fields.
    for (std::size_t i = 1; i < texts.size(); ++i) {
        const std::string name = texts[i] + "~";
        EXPECT_TRUE(store.schemaFields(texts[i]).names.empty());
        EXPECT_EQ(store.schemaFields(name).names, (Texts{"after", texts[i]}));
        expectedNames.push_back(name);
        shellExpected.push_back(hexLine({name, "after"}));
        shellExpected.push_back(hexLine({name, texts[i]}));
    }
    EXPECT_TRUE(store.schemaFields(texts[0] + "~").names.empty());
    Texts names = store.listSchemaNames().names;
    std::ranges::sort(names);
    std::ranges::sort(expectedNames);
    EXPECT_EQ(names, expectedNames);
    // The shell lists rows by ID, so the expected lines follow insertion order: Kept first, then
    // each replacement's two fields in turn. The hex view compares NUL and multi-byte characters
    // exactly.
    EXPECT_EQ(
        shellLines(masterPath(), "SELECT hex(NAME) || ' ' || hex(FIELD) FROM SCHEMAS ORDER BY ID;"),
        shellExpected);
    expectEveryTableKept();
}

TEST_F(HostileTexts, ProjectsAndTheirMetadataKeepEveryByte) {
    const Texts& texts = hostileTexts();
    Texts shellProjects;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string& text = texts[i];
        // Texts that cannot name a file or a column are refused (tested on their own); the
        // others are the project's name and the field's name too.
        const std::string project =
            zelvar::projectNameFault(text) ? "project " + std::to_string(i) : text;
        // Texts holding a NUL get the column name "field".
        const std::string field = holdsNul(text) ? "field" : text;
        // The text is also the schema name, and the metadata values are the text and the text with
        // "!" added.
        store.createProjectWithMetadata(project, text, {field, "plain"}, {text, text + "!"});
        EXPECT_EQ(store.currentProject, project);
        shellProjects.push_back(hexLine({project, text}));

        const std::string path = projectPath(project);
        // Each project gets its own database file.
        ASSERT_TRUE(std::filesystem::is_regular_file(path)) << i;
        const std::string columnsQuery = "SELECT name FROM pragma_table_info('METADATA');";
        // METADATA has ID and SCHEMA_NAME first, then the given fields in their order.
        EXPECT_EQ(readRows(path, columnsQuery),
                  (Rows{{"ID"}, {"SCHEMA_NAME"}, {field}, {"plain"}}));
        // The single row has ID 1, the schema name, then the two values.
        EXPECT_EQ(readRows(path, "SELECT * FROM METADATA;"), (Rows{{"1", text, text, text + "!"}}));
        EXPECT_EQ(shellLines(path, "SELECT hex(name) FROM pragma_table_info('METADATA');"),
                  (Texts{hexOf("ID"), hexOf("SCHEMA_NAME"), hexOf(field), hexOf("plain")}));
        EXPECT_EQ(shellLines(path, "SELECT hex(SCHEMA_NAME) || ' ' || hex(\"plain\") FROM "
                                   "METADATA;"),
                  Texts{hexLine({text, text + "!"})});
    }
    // The master database has one PROJECTS row per project, in creation order.
    EXPECT_EQ(shellLines(masterPath(),
                         "SELECT hex(NAME) || ' ' || hex(SCHEMA_NAME) FROM PROJECTS ORDER BY ID;"),
              shellProjects);
    expectEveryTableKept();
}

TEST_F(HostileTexts, ResultFileTextsAndPathsKeepEveryByte) {
    // RES_INFO is created by hand because insertResInfo writes only to an existing table.
    runSql(masterPath(), "CREATE TABLE RES_INFO(NUMERIC_TYPE INTEGER, COLUMNS INTEGER, LINES "
                         "INTEGER, HEADERVERSION INTEGER, PIXEL_SIZE_X INTEGER, PIXEL_SIZE_Y "
                         "INTEGER, MIN INTEGER, MAX INTEGER, CONVERSION_FACTOR REAL, "
                         "SURFACE_DATA_TYPE TEXT, SURFACE_NAME TEXT, MEASUREMENT_TYPE INTEGER);");
    Texts shellInfo;
    Texts shellPaths;
    // Each text goes in as both surface texts of a result file and as the path of a measurement.
    for (const std::string& text : hostileTexts()) {
        ResInfo info;
        info.surfaceDataType = text;
        info.surfaceName = text + "!";
        store.insertResInfo(info);
        MeasurementResult result{};
        // This algorithm makes each result also add a row to EC_RM_O_ROUGH_Results, which is
        // counted below.
        result.algo_type = static_cast<int32_t>(AlgoType::EC_RM_O_ROUGH);
        store.insertMeasurementResult(result, text);
        shellInfo.push_back(hexLine({text, text + "!"}));
        shellPaths.push_back(hexOf(text));
    }
    const Rows info = readRows(masterPath(), "SELECT SURFACE_DATA_TYPE, SURFACE_NAME FROM "
                                             "RES_INFO ORDER BY rowid;");
    const Rows paths =
        readRows(masterPath(), "SELECT FILEPATH FROM MEASUREMENTS ORDER BY MEAS_ID;");
    // Sizes are asserted first so the loop below can index both lists.
    ASSERT_EQ(info.size(), hostileTexts().size());
    ASSERT_EQ(paths.size(), hostileTexts().size());
    for (std::size_t i = 0; i < hostileTexts().size(); ++i) {
        EXPECT_EQ(info[i], (Texts{hostileTexts()[i], hostileTexts()[i] + "!"}));
        EXPECT_EQ(paths[i], Texts{hostileTexts()[i]});
    }
    EXPECT_EQ(shellLines(masterPath(), "SELECT hex(SURFACE_DATA_TYPE) || ' ' || hex(SURFACE_NAME) "
                                       "FROM RES_INFO ORDER BY rowid;"),
              shellInfo);
    EXPECT_EQ(shellLines(masterPath(), "SELECT hex(FILEPATH) FROM MEASUREMENTS ORDER BY MEAS_ID;"),
              shellPaths);
    // One algorithm row per text shows that no insert was lost.
    EXPECT_EQ(readRows(masterPath(), "SELECT count(*) FROM EC_RM_O_ROUGH_Results;"),
              Rows{{std::to_string(hostileTexts().size())}});
    expectEveryTableKept();
}

TEST_F(HostileTexts, BatchTextsSelectTheirOwnRows) {
    // The project's tables are created by hand; the texts then go in only through bound
    // parameters, so they are stored unchanged.
    const std::string path = projectPath("Plant");
    runSql(path, "CREATE TABLE MEASUREMENTS(MEAS_ID INTEGER PRIMARY KEY, DATE TEXT, TIME TEXT, "
                 "BATCH INTEGER, COUNT INTEGER, QC_ALGO_TYPE TEXT, FILEPATH TEXT);"
                 "CREATE TABLE EC_RM_O_ROUGH_Results(ID INTEGER PRIMARY KEY, MEAS_ID INTEGER, "
                 "B1_Filter_Type TEXT, B2_Filter_Type TEXT, B1_Low_Limit REAL, B1_High_Limit "
                 "REAL, B2_Low_Limit REAL, B2_High_Limit REAL, B1_Sa REAL, B1_Rax REAL, B1_Ray "
                 "REAL, B1_Rsm REAL, B2_Sa REAL, B2_Rax REAL, B2_Ray REAL, B2_Rsm REAL);");
    const Texts& texts = hostileTexts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Later batches carry earlier dates, so the summary lists them in this order.
        const std::string date = "2024/01/" + std::to_string(50 - i);
        for (const char* count : {"1", "2"}) {
            runBound(path,
                     "INSERT INTO MEASUREMENTS(BATCH, COUNT, DATE, TIME, QC_ALGO_TYPE) VALUES "
                     "(?, ?, ?, '10:00:00', 'EC_RM_O_ROUGH');",
                     {texts[i], count, date});
        }
        // The result row attaches to the newest measurement, the one with count 2, and its B1_Sa
        // is i + 1.
        runSql(path, "INSERT INTO EC_RM_O_ROUGH_Results(MEAS_ID, B1_Sa) VALUES ((SELECT "
                     "max(MEAS_ID) FROM MEASUREMENTS), " +
                         std::to_string(i + 1) + ");");
    }
    store.currentProject = "Plant";
    store.loadBatchSummary(zelvar::batchSummaryStatement);
    // Each batch text comes back whole, in the order the dates give.
    EXPECT_EQ(store.batches, texts);
    ASSERT_EQ(store.batchB1Sa.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Each batch's band statement found its own single row: the mean is half its value.
        EXPECT_EQ(store.batchB1Sa[i], zelvar::sixDecimals(0.5 * static_cast<double>(i + 1)));
        store.loadBatchMeasurements(zelvar::batchMeasurementsStatement, {texts[i]});
        // Only the measurement that has a result row is listed.
        EXPECT_EQ(store.measCounts, Texts{"2"}) << i;
        // A REAL comes back from SQLite with ".0", so 1 reads as "1.0".
        EXPECT_EQ(store.measB1Sa, Texts{std::to_string(i + 1) + ".0"}) << i;
    }
    expectEveryTableKept();
}

} // namespace
