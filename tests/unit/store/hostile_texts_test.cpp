// Texts that would break statements pasted together from pieces go through every writer and
// operation of the store and come back byte for byte, read by the store and by the database's
// own client library directly, and from files also by the sqlite3 command-line shell; no table
// is lost on the way.
#include "data/records/result_fields.h"
#include "data/store/batch_statements.h"
#include "data/store/measurement_formats.h"
#include "data/store/store_folders.h"
#include "tests/unit/store_fixture.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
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

std::string fourKilobytes() {
    std::string text;
    while (text.size() < 4096) {
        text += "'\"); --";
    }
    text.resize(4096);
    return text;
}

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

bool holdsNul(const std::string& text) {
    return text.find('\0') != std::string::npos;
}

class HostileTexts : public storetest::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        store.createMeasurementTables();
        store.insertSchema({"kept"}, "Kept");
        store.createProject("Kept");
    }

    // Every table of the master database is still there, and so is the schema written first.
    void expectEveryTableKept() {
        Texts expected{"PROJECTS", "SCHEMAS", "MEASUREMENTS"};
        for (const AlgorithmFields& algorithm : resultAlgorithms()) {
            std::string table(algorithm.table);
            std::ranges::transform(table, table.begin(), [](char c) {
                return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
            });
            expected.push_back(table);
        }
        Texts names = tableNames(masterPath());
        names.erase(std::remove(names.begin(), names.end(), "RES_INFO"), names.end());
        std::ranges::sort(expected);
        EXPECT_EQ(names, expected);
        EXPECT_EQ(store.schemaFields("Kept").names, Texts{"kept"});
    }

    // The hostile texts this store keeps: the server keeps no NUL in a text, and refuses such a
    // text in words (its own test).
    Texts keptTexts() const {
        Texts kept;
        std::ranges::copy_if(
            hostileTexts(), std::back_inserter(kept),
            [this](const std::string& text) { return !onServer() || !holdsNul(text); });
        return kept;
    }

    // The text as the name of a new project, or a plain name where the store refuses it as
    // one (tested on their own): a name that is no file name, or one longer than the server's
    // names may be ("project:" and the project's name is at most 63 bytes).
    std::string asProjectName(const std::string& text, std::size_t i) const {
        const bool tooLong = onServer() && text.size() > 55;
        return zelvar::projectNameFault(text) || tooLong ? "project " + std::to_string(i) : text;
    }
    // The text as a schema's field, or a plain name where it is longer than the server's 63
    // bytes a column's name may have (tested on its own).
    std::string asField(const std::string& text) const {
        return onServer() && text.size() > 63 ? "field" : text;
    }
};

// Lines of hexadecimal texts joined by blanks, as the shell prints `hex(a) || ' ' || hex(b)`.
std::string hexLine(const Texts& texts) {
    std::string line;
    for (const std::string& text : texts) {
        line += (line.empty() ? "" : " ") + hexOf(text);
    }
    return line;
}

Texts hexLines(const Rows& rows) {
    Texts lines;
    std::ranges::transform(rows, std::back_inserter(lines), hexLine);
    return lines;
}

TEST_P(HostileTexts, SchemasKeepEveryByte) {
    const Texts texts = keptTexts();
    for (const std::string& text : texts) {
        EXPECT_EQ(store.insertSchema({asField(text), "second"}, text), std::nullopt);
        EXPECT_EQ(store.schemaFields(text).names, (Texts{asField(text), "second"}));
    }
    for (const std::string& text : texts) {
        EXPECT_EQ(store.replaceSchema({"after", asField(text)}, text + "~", text), std::nullopt);
    }
    store.deleteSchema(texts[0] + "~");

    Texts expectedNames{"Kept"};
    Rows expectedRows{{"Kept", "kept"}};
    for (std::size_t i = 1; i < texts.size(); ++i) {
        const std::string name = texts[i] + "~";
        EXPECT_TRUE(store.schemaFields(texts[i]).names.empty());
        EXPECT_EQ(store.schemaFields(name).names, (Texts{"after", asField(texts[i])}));
        expectedNames.push_back(name);
        expectedRows.push_back({name, "after"});
        expectedRows.push_back({name, asField(texts[i])});
    }
    EXPECT_TRUE(store.schemaFields(texts[0] + "~").names.empty());
    Texts names = store.listSchemaNames().names;
    std::ranges::sort(names);
    std::ranges::sort(expectedNames);
    EXPECT_EQ(names, expectedNames);
    EXPECT_EQ(readRows(masterPath(), "SELECT NAME, FIELD FROM SCHEMAS ORDER BY ID;"), expectedRows);
    if (!onServer()) {
        EXPECT_EQ(shellLines(masterPath(),
                             "SELECT hex(NAME) || ' ' || hex(FIELD) FROM SCHEMAS ORDER BY ID;"),
                  hexLines(expectedRows));
    }
    expectEveryTableKept();
}

TEST_P(HostileTexts, ProjectsAndTheirMetadataKeepEveryByte) {
    const Texts texts = keptTexts();
    Rows projects;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string& text = texts[i];
        const std::string project = asProjectName(text, i);
        // A column's name holds no NUL.
        const std::string field = holdsNul(text) ? "field" : asField(text);
        EXPECT_EQ(
            store.createProjectWithMetadata(project, text, {field, "plain"}, {text, text + "!"}),
            std::nullopt)
            << i;
        EXPECT_EQ(store.currentProject, project);
        projects.push_back({project, text});

        const std::string path = projectPath(project);
        if (!onServer()) {
            ASSERT_TRUE(std::filesystem::is_regular_file(path)) << i;
        }
        Texts columns;
        for (const storetest::ColumnInfo& column : storetest::columnsOf(path, "METADATA")) {
            columns.push_back(column.name);
        }
        EXPECT_EQ(columns, (Texts{storedName("ID"), storedName("SCHEMA_NAME"), field, "plain"}));
        EXPECT_EQ(readRows(path, "SELECT * FROM METADATA;"), (Rows{{"1", text, text, text + "!"}}));
        if (!onServer()) {
            EXPECT_EQ(shellLines(path, "SELECT hex(name) FROM pragma_table_info('METADATA');"),
                      (Texts{hexOf("ID"), hexOf("SCHEMA_NAME"), hexOf(field), hexOf("plain")}));
            EXPECT_EQ(shellLines(path, "SELECT hex(SCHEMA_NAME) || ' ' || hex(\"plain\") FROM "
                                       "METADATA;"),
                      Texts{hexLine({text, text + "!"})});
        }
    }
    const std::string listed = "SELECT NAME, SCHEMA_NAME FROM PROJECTS ORDER BY ID;";
    EXPECT_EQ(readRows(masterPath(), listed), projects);
    if (!onServer()) {
        EXPECT_EQ(shellLines(masterPath(), "SELECT hex(NAME) || ' ' || hex(SCHEMA_NAME) FROM "
                                           "PROJECTS ORDER BY ID;"),
                  hexLines(projects));
    }
    expectEveryTableKept();
}

TEST_P(HostileTexts, ResultFileTextsAndPathsKeepEveryByte) {
    runSql(masterPath(), storetest::resInfoTable);
    const Texts texts = keptTexts();
    Rows expectedInfo;
    Rows expectedPaths;
    for (const std::string& text : texts) {
        ResInfo info;
        info.surfaceDataType = text;
        info.surfaceName = text + "!";
        store.insertResInfo(info);
        MeasurementResult result{};
        result.algo_type = static_cast<int32_t>(AlgoType::EC_RM_O_ROUGH);
        store.insertMeasurementResult(result, text);
        expectedInfo.push_back({text, text + "!"});
        expectedPaths.push_back({text});
    }
    const std::string info = "SELECT SURFACE_DATA_TYPE, SURFACE_NAME FROM RES_INFO ORDER BY ID;";
    const std::string paths = "SELECT FILEPATH FROM MEASUREMENTS ORDER BY MEAS_ID;";
    EXPECT_EQ(readRows(masterPath(), info), expectedInfo);
    EXPECT_EQ(readRows(masterPath(), paths), expectedPaths);
    if (!onServer()) {
        EXPECT_EQ(shellLines(masterPath(), "SELECT hex(SURFACE_DATA_TYPE) || ' ' || "
                                           "hex(SURFACE_NAME) FROM RES_INFO ORDER BY ID;"),
                  hexLines(expectedInfo));
        EXPECT_EQ(
            shellLines(masterPath(), "SELECT hex(FILEPATH) FROM MEASUREMENTS ORDER BY MEAS_ID;"),
            hexLines(expectedPaths));
    }
    EXPECT_EQ(readRows(masterPath(), "SELECT count(*) FROM EC_RM_O_ROUGH_Results;"),
              Rows{{std::to_string(texts.size())}});
    expectEveryTableKept();
}

TEST_P(HostileTexts, BatchTextsSelectTheirOwnRows) {
    const std::string path = projectPath("Plant");
    runSql(path, projectLayout(storetest::projectTables));
    const Texts texts = keptTexts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Later batches carry earlier dates, so the summary lists them in this order.
        const std::string date = "2024/01/" + std::to_string(50 - i);
        for (const char* count : {"1", "2"}) {
            runBound(path,
                     "INSERT INTO MEASUREMENTS(BATCH, COUNT, DATE, TIME, QC_ALGO_TYPE) VALUES "
                     "(?, ?, ?, '10:00:00', 'EC_RM_O_ROUGH');",
                     {texts[i], count, date});
        }
        runSql(path, "INSERT INTO EC_RM_O_ROUGH_Results(MEAS_ID, B1_Sa) VALUES ((SELECT "
                     "max(MEAS_ID) FROM MEASUREMENTS), " +
                         std::to_string(i + 1) + ");");
    }
    store.currentProject = "Plant";
    store.loadBatchSummary(zelvar::batchSummaryStatement);
    EXPECT_EQ(store.batches, texts);
    ASSERT_EQ(store.batchB1Sa.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Each batch's band statement found its own single row: the mean is half its value.
        EXPECT_EQ(store.batchB1Sa[i], zelvar::sixDecimals(0.5 * static_cast<double>(i + 1)));
        store.loadBatchMeasurements(zelvar::batchMeasurementsStatement, {texts[i]});
        EXPECT_EQ(store.measCounts, Texts{"2"}) << i;
        EXPECT_EQ(store.measB1Sa, Texts{std::to_string(i + 1) + ".0"}) << i;
    }
    expectEveryTableKept();
}

} // namespace

ZELVAR_ON_BOTH_STORES(HostileTexts);
