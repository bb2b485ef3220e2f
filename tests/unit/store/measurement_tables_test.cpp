// The measurement tables in the master database, read back through the database's own
// description of them.
#include "tests/unit/store_fixture.h"

#include <string>
#include <vector>

namespace {

using storetest::ColumnInfo;
using storetest::columnsOf;
using storetest::foreignKeysOf;
using storetest::layoutOf;
using storetest::Rows;
using storetest::StoreTest;

// One expected column: its name as written in the creating statement, its declared type in
// SQLite's form, and whether it is the primary key. A type may hold more than one word, as
// "INTEGER FOREIGN_KEY" does.
struct Column {
    std::string name;
    std::string type;
    bool primaryKey = false;
};

// A table's name and its columns in declared order; columnsOf must match them position by
// position.
struct Table {
    std::string name;
    std::vector<Column> columns;
};

// The head every result table shares: its own id and the link to its measurement.
std::vector<Column> resultColumns(const std::vector<std::string>& realColumns,
                                  const std::vector<Column>& textColumns = {}) {
    // Every result table starts with ID as primary key and MEAS_ID, then the given text columns,
    // then one REAL column per name. EC_RM_O_ROUGH's call yields ID, MEAS_ID, B1_Filter_Type,
    // B2_Filter_Type, B1_Low_Limit, and so on.
    std::vector<Column> columns{{"ID", "INTEGER", true}, {"MEAS_ID", "INTEGER FOREIGN_KEY"}};
    columns.insert(columns.end(), textColumns.begin(), textColumns.end());
    for (const std::string& name : realColumns) {
        columns.push_back({name, "REAL"});
    }
    return columns;
}

// Built on the first call and kept for the run. Its order is also the order in which the second
// test expects the store's refusals to be printed, one per table.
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

// The measurement tables on either store.
class MeasurementTables : public StoreTest {};

// Each table's columns are compared as one whole list, so a missing, extra or reordered column
// fails too. MEASUREMENTS must have no link, and every result table exactly one, from its MEAS_ID
// to MEASUREMENTS' MEAS_ID.
TEST_P(MeasurementTables, HaveTheirColumnsTypesAndLinks) {
    store.createMeasurementTables();
    for (const Table& table : expectedTables()) {
        std::vector<ColumnInfo> expected;
        for (const Column& column : table.columns) {
            // A column's declared type is SQLite's own text; the server keeps the type alone.
            const std::string type =
                onServer() ? column.type.substr(0, column.type.find(' ')) : column.type;
            expected.push_back({storedName(column.name), type, column.primaryKey});
        }
        EXPECT_EQ(columnsOf(masterPath(), table.name), expected) << table.name;
        const Rows links = foreignKeysOf(masterPath(), table.name);
        if (table.name == "MEASUREMENTS") {
            EXPECT_TRUE(links.empty());
        } else {
            EXPECT_EQ(links, (Rows{{storedName("MEASUREMENTS"), storedName("MEAS_ID"),
                                    storedName("MEAS_ID")}}))
                << table.name;
        }
    }
}

// The first block is one statement that runs without error. After it, each table of expectedTables
// gets its own connection and its own refusal, in that order, worded by SQLite or by the server.
TEST_P(MeasurementTables, CreatingThemAgainReportsEachAndChangesNothing) {
    store.createMeasurementTables();
    const Rows before = layoutOf(masterPath());
    ASSERT_FALSE(before.empty());

    testing::internal::CaptureStdout();
    store.createMeasurementTables();
    const std::string output = testing::internal::GetCapturedStdout();

    std::string expected = "Database opened successfully\nExecuted statement\n"
                           "Database connection closed\n";
    for (const Table& table : expectedTables()) {
        const std::string exists =
            onServer() ? "relation \"" + storedName(table.name) + "\" already exists"
                       : "table " + table.name + " already exists";
        expected +=
            "Database opened successfully\nSQL ERROR: " + exists + "\nDatabase connection closed\n";
    }
    EXPECT_EQ(output, expected);
    // The refusals must leave the layout exactly as the first creation made it.
    EXPECT_EQ(layoutOf(masterPath()), before);
}

} // namespace

ZELVAR_ON_BOTH_STORES(MeasurementTables);
