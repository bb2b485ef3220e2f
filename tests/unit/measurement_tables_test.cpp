// The measurement tables in the master database, read back through SQLite's own description.
#include "tests/unit/store_fixture.h"

#include <string>
#include <vector>

namespace {

using storetest::FileStoreTest;
using storetest::readRows;

struct Column {
    std::string name;
    std::string type;
    bool primaryKey = false;
};

struct Table {
    std::string name;
    std::vector<Column> columns;
};

// The head every result table shares: its own id and the link to its measurement.
std::vector<Column> resultColumns(const std::vector<std::string>& realColumns,
                                  const std::vector<Column>& textColumns = {}) {
    // MEAS_ID's declared type is the literal text "INTEGER FOREIGN_KEY", since SQLite reports a
    // declared type as written. Text columns come before the real ones, because columns are
    // compared by position.
    std::vector<Column> columns{{"ID", "INTEGER", true}, {"MEAS_ID", "INTEGER FOREIGN_KEY"}};
    columns.insert(columns.end(), textColumns.begin(), textColumns.end());
    for (const std::string& name : realColumns) {
        columns.push_back({name, "REAL"});
    }
    return columns;
}

// Built once; its order is also the order of the "already exists" messages in the second test.
const std::vector<Table>& expectedTables() {
    static const std::vector<Table> tables{
        {"MEASUREMENTS",
         {{"MEAS_ID", "INTEGER", true},
          {"DATE", "TEXT"},
          {"TIME", "TEXT"},
          {"BATCH", "INTEGER"},
          {"COUNT", "INTEGER"},
          {"QC_ALGO_TYPE", "TEXT"},
          {"FILEPATH", "TEXT"}}},
        {"CC_KORV_Results", resultColumns({"Contrast", "Sharpness", "Sharpness_Q", "Waviness",
                                           "Dimension", "Quality", "Harmony"})},
        {"CC_RENAULT_Results", resultColumns({"COPR"})},
        {"CC_WS_BANDS_Results",
         resultColumns({"Sa_A", "Sa_B", "Sa_C", "Sa_D", "Sa_E", "Sa_LW", "Sa_SW"})},
        {"EC_RM_KORV_Results", resultColumns({"ORa", "ORq", "Waviness", "Quality"})},
        {"EC_RM_VW_Results", resultColumns({"Wa_OP8", "Wsa_1_5"})},
        {"EC_RM_GM_Results",
         resultColumns({"Sa_App",     "Rax_App",    "Ray_App",   "Rsm_App",    "Sa_Peel",
                        "Rax_Peel",   "Ray_Peel",   "Rsm_Peel",  "Sa_Band_B",  "Rax_Band_B",
                        "Ray_Band_B", "Rsm_Band_B", "Sa_Band_C", "Rax_Band_C", "Ray_Band_C",
                        "Rsm_Band_C", "Sa_LW",      "Rax_LW",    "Ray_LW",     "Rsm_LW",
                        "Sa_SW",      "Rax_SW",     "Ray_SW",    "Rsm_SW"})},
        {"EC_RM_O_ROUGH_Results",
         resultColumns({"B1_Low_Limit", "B1_High_Limit", "B2_Low_Limit", "B2_High_Limit", "B1_Sa",
                        "B1_Rax", "B1_Ray", "B1_Rsm", "B2_Sa", "B2_Rax", "B2_Ray", "B2_Rsm"},
                       {{"B1_Filter_Type", "TEXT"}, {"B2_Filter_Type", "TEXT"}})},
        {"EC_RM_WS_BANDS_Results",
         resultColumns({"Sa_A", "Sa_B", "Sa_C", "Sa_D", "Sa_E", "Sa_LW", "Sa_SW"})},
    };
    return tables;
}

TEST_F(FileStoreTest, MeasurementTablesHaveTheirColumnsTypesAndLinks) {
    store.createMeasurementTables();
    for (const Table& table : expectedTables()) {
        // Each row is one column of the table, in declaration order.
        const auto rows = readRows(masterPath(), "PRAGMA table_info(" + table.name + ");");
        ASSERT_EQ(rows.size(), table.columns.size()) << table.name;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // cid, name, type, notnull, dflt_value, pk
            EXPECT_EQ(rows[i][1], table.columns[i].name) << table.name << " column " << i;
            EXPECT_EQ(rows[i][2], table.columns[i].type) << table.name << " column " << i;
            // Only the id column of each table is marked as the primary key.
            EXPECT_EQ(rows[i][5], table.columns[i].primaryKey ? "1" : "0")
                << table.name << " column " << i;
        }
        // Each result table has exactly one foreign key, from its MEAS_ID to MEASUREMENTS.MEAS_ID.
        if (table.name != "MEASUREMENTS") {
            // id, seq, table, from, to, ...
            const auto links =
                readRows(masterPath(), "PRAGMA foreign_key_list(" + table.name + ");");
            ASSERT_EQ(links.size(), 1U) << table.name;
            EXPECT_EQ(links[0][2], "MEASUREMENTS");
            EXPECT_EQ(links[0][3], "MEAS_ID");
            EXPECT_EQ(links[0][4], "MEAS_ID");
        }
    }
}

TEST_F(FileStoreTest, CreatingTheMeasurementTablesAgainReportsEachAndChangesNothing) {
    store.createMeasurementTables();
    const std::string schemaQuery = "SELECT name, sql FROM sqlite_master ORDER BY name;";
    const auto before = readRows(masterPath(), schemaQuery);

    testing::internal::CaptureStdout();
    store.createMeasurementTables();
    const std::string output = testing::internal::GetCapturedStdout();

    // One statement succeeds again; then each table's creation fails with "already exists", in
    // expectedTables order, each with its own connection.
    std::string expected = "Database opened successfully\nExecuted statement\n"
                           "Database connection closed\n";
    for (const Table& table : expectedTables()) {
        expected += "Database opened successfully\nSQL ERROR: table " + table.name +
                    " already exists\nDatabase connection closed\n";
    }
    EXPECT_EQ(output, expected);
    // Names and creating SQL are unchanged, so the second call altered nothing.
    EXPECT_EQ(readRows(masterPath(), schemaQuery), before);
}

} // namespace
