// The batch summary and a batch's measurements, read from a project file written here.
#include "data/store/batch_statements.h"
#include "tests/unit/store_fixture.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using storetest::Measurement;
using storetest::projectTables;
using storetest::runSql;
using storetest::StoreTest;
using storetest::writeMeasurements;
using Texts = std::vector<std::string>;

// Each test writes its own project file into projects() and points store.currentProject at it,
// then calls a load and checks the store's text columns.
class BatchQueries : public StoreTest {
  protected:
    // The table layout defaults to projectTables; a test passes an edited layout to make a
    // statement fail to prepare.
    void writeProject(const std::string& name, const std::vector<Measurement>& measurements,
                      const char* tables = projectTables) {
        std::filesystem::create_directories(projects());
        writeMeasurements(projectPath(name), measurements, projectLayout(tables).c_str());
        store.currentProject = name;
    }

    // The seventeen summary columns in the statement's order: batch, count, algorithm, date, time,
    // the four band limits, then Sa, Rax, Ray and Rsm for band 1 and for band 2. They are pointers
    // so a test can both preset and read them.
    std::array<Texts*, 17> batchColumns() {
        return {&store.batches,     &store.batchCounts, &store.batchAlgos,  &store.batchDates,
                &store.batchTimes,  &store.batchB1Low,  &store.batchB1High, &store.batchB2Low,
                &store.batchB2High, &store.batchB1Sa,   &store.batchB1Rax,  &store.batchB1Ray,
                &store.batchB1Rsm,  &store.batchB2Sa,   &store.batchB2Rax,  &store.batchB2Ray,
                &store.batchB2Rsm};
    }

    // Row i of the batch columns, in the order of batchColumns().
    Texts batchRow(std::size_t i) {
        Texts row;
        for (const Texts* column : batchColumns()) {
            // at() throws on a column shorter than i, so a column out of step fails the test
            // instead of reading past its end.
            row.push_back(column->at(i));
        }
        return row;
    }

    void expectParallelBatchColumns(std::size_t size) {
        for (const Texts* column : batchColumns()) {
            EXPECT_EQ(column->size(), size);
        }
    }
};

// The twelve band values in batchColumns() order from B1 low onwards; every roughness value but
// the two Sa is "0". An empty {} instead writes no band row for that measurement.
Texts band(const std::string& low1, const std::string& high1, const std::string& low2,
           const std::string& high2, const std::string& b1Sa, const std::string& b2Sa) {
    return {low1, high1, low2, high2, b1Sa, "0", "0", "0", b2Sa, "0", "0", "0"};
}

TEST_P(BatchQueries, SummaryGivesEachBatchItsCountsDatesLimitsAndMeans) {
    // Batch 7 has its times out of order; "B'1" has a quote and two measurements without band
    // rows; 12 has a lower-case algorithm; 30 has an empty count; 40 has no date and another
    // algorithm.
    writeProject("Plant", {
                              {"7", "1", "2024/03/09", "10:00:01", "EC_RM_O_ROUGH",
                               band("2", "5", "0.5", "8", "3", "1")},
                              {"7", "2", "2024/03/09", "10:00:03", "EC_RM_O_ROUGH",
                               band("1", "7", "0.25", "9", "6", "2")},
                              {"7", "3", "2024/03/09", "10:00:02", "EC_RM_O_ROUGH",
                               band("3", "6", "0.75", "7", "9", "3")},
                              {"B'1", "1", "2024/03/08", "09:00:00", "EC_RM_O_ROUGH",
                               band("1", "2", "3", "4", "1", "1")},
                              {"B'1", "2", "2024/03/08", "09:00:01", "EC_RM_O_ROUGH",
                               band("1", "2", "3", "4", "1", "1")},
                              {"B'1", "3", "2024/03/08", "09:00:02", "EC_RM_O_ROUGH", {}},
                              {"B'1", "4", "2024/03/08", "09:00:03", "EC_RM_O_ROUGH", {}},
                              {"12", "1", "2024/03/07", "08:00:00", "ec_rm_o_rough",
                               band("1", "2", "3", "4", "5", "6")},
                              {"20", "1", "2024/03/06", "07:00:00", "EC_RM_O_ROUGH", {}},
                              {"20", "2", "2024/03/06", "07:00:01", "EC_RM_O_ROUGH", {}},
                              {"30", "", "2024/03/05", "06:00:00", "EC_RM_O_ROUGH",
                               band("1", "2", "3", "4", "5", "6")},
                              {"40", "1", "", "05:00:00", "CC_KORV_STD", {}},
                          });
    store.loadBatchSummary(zelvar::batchSummaryStatement);

    const std::string zero = "0.000000";
    // Rows run from the newest date to the oldest, with the undated batch last. For batch 7 the
    // band 1 low is the smallest low (1), the high the largest (7), and the Sa mean is (3 + 6 + 9)
    // / 3 = 6. Batch 20 has no band rows yet shows zeros, unlike batch 12, whose algorithm text
    // differs.
    const Texts expected[] = {
        {"7", "3", "EC_RM_O_ROUGH", "2024/03/09", "10:00:03", "1.000000", "7.000000", "0.250000",
         "9.000000", "6.000000", zero, zero, zero, "2.000000", zero, zero, zero},
        // Means divide by the batch's four measurements, not by its two band rows.
        {"B'1", "4", "EC_RM_O_ROUGH", "2024/03/08", "09:00:03", "1.000000", "2.000000", "3.000000",
         "4.000000", "0.500000", zero, zero, zero, "0.500000", zero, zero, zero},
        // Only the exact algorithm text has band values.
        {"12", "1", "ec_rm_o_rough", "2024/03/07", "08:00:00", "", "", "", "", "", "", "", "", "",
         "", "", ""},
        {"20", "2", "EC_RM_O_ROUGH", "2024/03/06", "07:00:01", zero, zero, zero, zero, zero, zero,
         zero, zero, zero, zero, zero, zero},
        // No counted measurement: limits, but no mean to divide.
        {"30", "0", "EC_RM_O_ROUGH", "2024/03/05", "06:00:00", "1.000000", "2.000000", "3.000000",
         "4.000000", "", "", "", "", "", "", "", ""},
        // A NULL date reads as an empty text.
        {"40", "1", "CC_KORV_STD", "", "05:00:00", "", "", "", "", "", "", "", "", "", "", "", ""},
    };
    expectParallelBatchColumns(std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(batchRow(i), expected[i]) << "batch row " << i;
    }
}

TEST_P(BatchQueries, ColumnsStayParallelWhenTheBandStatementFails) {
    // The band table lacks B2_Rsm, so the band statement of each "EC_RM_O_ROUGH" batch fails.
    std::string tables = projectTables;
    // Removing the B2_Rsm column from the band table's layout makes each per-batch band statement
    // fail to prepare.
    tables.replace(tables.find(", B2_Rsm REAL"), std::string(", B2_Rsm REAL").size(), "");
    writeProject("Broken",
                 {
                     {"1", "1", "2024/01/03", "01:00:00", "EC_RM_O_ROUGH", {}},
                     {"2", "1", "2024/01/02", "01:00:00", "CC_KORV_STD", {}},
                     {"3", "1", "2024/01/01", "01:00:00", "EC_RM_O_ROUGH", {}},
                 },
                 tables.c_str());
    // A preset row shows that the summary appends after what the columns already hold instead of
    // clearing them.
    for (Texts* column : batchColumns()) {
        column->assign(1, "kept");
    }
    // The failure is reported only on standard output, so the test captures it to check it.
    testing::internal::CaptureStdout();
    store.loadBatchSummary(zelvar::batchSummaryStatement);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Error preparing statement.\n"),
              std::string::npos);

    expectParallelBatchColumns(4);
    EXPECT_EQ(store.batches, (Texts{"kept", "1", "2", "3"}));
    for (std::size_t i = 1; i < 4; ++i) {
        const Texts row = batchRow(i);
        // Every new row still gets twelve band texts, empty here, so the columns keep one entry
        // per batch even when the band statement fails.
        EXPECT_EQ(Texts(row.begin() + 5, row.end()), Texts(12, "")) << "batch row " << i;
    }
}

TEST_P(BatchQueries, ASummaryWithoutRowsLeavesTheColumnsAsTheyWere) {
    writeProject("Empty", {});
    for (Texts* column : batchColumns()) {
        column->assign(1, "kept");
    }
    // A summary with no rows adds nothing, so each column keeps its single preset entry.
    store.loadBatchSummary(zelvar::batchSummaryStatement);
    expectParallelBatchColumns(1);

    // A project file without MEASUREMENTS: the statement does not compile.
    store.currentProject = "Bare";
    testing::internal::CaptureStdout();
    store.loadBatchSummary(zelvar::batchSummaryStatement);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Error preparing statement.\n"),
              std::string::npos);
    expectParallelBatchColumns(1);
    EXPECT_EQ(batchRow(0), Texts(17, "kept"));
}

TEST_P(BatchQueries, MeasurementsOfABatchReplaceTheMeasurementColumns) {
    const std::string rough = "EC_RM_O_ROUGH";
    writeProject(
        "Plant",
        {
            {"B'1", "1", "2024/03/08", "09:00:00", rough, band("1", "2", "3", "4", "5.5", "12")},
            {"B'1", "2", "2024/03/08", "09:00:01", rough, band("1", "2", "3", "4", "0.25", "13")},
            {"B'1", "3", "2024/03/08", "09:00:02", rough, {}},
            // A measurement without a date comes after the dated ones.
            {"B'1", "4", "", "09:00:05", rough, band("1", "2", "3", "4", "7", "14")},
            {"B'1 or 1=1", "1", "2024/03/09", "09:00:00", rough,
             band("1", "2", "3", "4", "5", "6")},
            {"20", "1", "2024/03/06", "07:00:00", rough, {}},
        });
    // The batch name is passed as a separate value, so "B'1 or 1=1" is a different batch and none
    // of its rows are read. Measurement 3 has no band row and is left out, giving three rows.
    store.loadBatchMeasurements(zelvar::batchMeasurementsStatement, {std::string("B'1")});
    // Rows are ordered 2, 1, 4: the dated ones by latest time first, then the undated one.
    EXPECT_EQ(store.measCounts, (Texts{"2", "1", "4"}));
    EXPECT_EQ(store.measDates, (Texts{"2024/03/08", "2024/03/08", ""}));
    EXPECT_EQ(store.measTimes, (Texts{"09:00:01", "09:00:00", "09:00:05"}));
    EXPECT_EQ(store.measAlgos, Texts(3, "EC_RM_O_ROUGH"));
    EXPECT_EQ(store.measB1Low, Texts(3, "1.0"));
    // Band values read back as decimal text with at least one decimal, such as "7.0" for the 7
    // written and "0.25" kept as written.
    EXPECT_EQ(store.measB1Sa, (Texts{"0.25", "5.5", "7.0"}));
    EXPECT_EQ(store.measB2Sa, (Texts{"13.0", "12.0", "14.0"}));
    EXPECT_EQ(store.measB2Rsm, Texts(3, "0.0"));

    // A statement that does not compile empties the columns: they never show the last batch's
    // measurements as this one's.
    store.loadBatchMeasurements("select nothing from nowhere;");
    EXPECT_TRUE(store.measCounts.empty());
    EXPECT_TRUE(store.measB2Rsm.empty());

    // A batch without band rows empties all sixteen.
    store.loadBatchMeasurements(zelvar::batchMeasurementsStatement, {std::string("20")});
    EXPECT_TRUE(store.measCounts.empty());
    EXPECT_TRUE(store.measB1Low.empty());
    EXPECT_TRUE(store.measB2Rsm.empty());
}

} // namespace

// Instantiates the TEST_P cases of BatchQueries, so every test above runs once for each parameter
// it supplies.
ZELVAR_ON_BOTH_STORES(BatchQueries);
