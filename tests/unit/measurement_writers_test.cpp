// The writers of configurations, results and result-file header values into the master
// database, and the texts they store.
#include "data/records/result_fields.h"
#include "database/store/measurement_formats.h"
#include "tests/support/calendar_time.h"
#include "tests/unit/store_fixture.h"

#include <charconv>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

using storetest::FileStoreTest;
using storetest::readRows;
using storetest::Rows;
using storetest::runSql;
// A short name for calendarTime, used in the cases below.
constexpr auto at = &testsupport::calendarTime;

// Parses the number at the start of a text and leaves 0.0 if there is none.
double numberOf(const std::string& text) {
    double number = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

// Traced on 2024-03-05 09:05:07: the configuration writes day/month/year with no padding,
// "5/3/2024", and an unpadded hour. Results write the year, a two-digit month and an unpadded day,
// "2024/03/5", with a fully padded time.
TEST(MeasurementFormats, DatesAndTimesOfTheTwoWriters) {
    struct Case {
        std::tm when;
        const char* configDate;
        const char* configTime;
        const char* resultDate;
        const char* resultTime;
    };
    const Case cases[] = {
        {at(2024, 3, 5, 9, 5, 7), "5/3/2024", "9:05:07", "2024/03/5", "09:05:07"},
        {at(2025, 12, 31, 23, 59, 59), "31/12/2025", "23:59:59", "2025/12/31", "23:59:59"},
        {at(2026, 1, 1, 0, 0, 0), "1/1/2026", "0:00:00", "2026/01/1", "00:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zelvar::configDate(c.when), c.configDate);
        EXPECT_EQ(zelvar::configTime(c.when), c.configTime);
        EXPECT_EQ(zelvar::resultDate(c.when), c.resultDate);
        EXPECT_EQ(zelvar::resultTime(c.when), c.resultTime);
    }
}

TEST(MeasurementFormats, NumbersHaveSixDecimalsAndCodesOutsideTheirEnumerationOneByte) {
    struct NumberCase {
        double value;
        const char* text;
    };
    // -1e-7 keeps its sign as "-0.000000"; 0.0000005001 lies just above half a unit of the sixth
    // decimal and rounds up; 1e20 is written out in full with no exponent.
    const NumberCase numbers[] = {
        {1.5, "1.500000"},
        {1e-7, "0.000000"},
        {-1e-7, "-0.000000"},
        {0.0000005001, "0.000001"},
        {1234567.25, "1234567.250000"},
        {1e20, "100000000000000000000.000000"},
        {-2.0, "-2.000000"},
    };
    for (const NumberCase& c : numbers) {
        EXPECT_EQ(zelvar::sixDecimals(c.value), c.text);
    }
    // The rounded number comes back as a double equal to 0.123457.
    EXPECT_EQ(zelvar::roundedToSixDecimals(0.1234567), 0.123457);

    EXPECT_EQ(zelvar::codeText(SurfaceType::ECOAT), "ECOAT");
    // Outside the enumeration the text is one character of the code's low byte: 7 gives 0x07, 65
    // gives "A", 0x127 gives 0x27, a quote, and 256 gives NUL.
    EXPECT_EQ(zelvar::codeText(static_cast<SurfaceType>(7)), "\x07");
    EXPECT_EQ(zelvar::codeText(static_cast<AlgoType>(65)), "A");
    EXPECT_EQ(zelvar::codeText(static_cast<AlgoType>(0x127)), "'");
    EXPECT_EQ(zelvar::codeText(static_cast<BandFilterType>(256)), std::string(1, '\0'));
}

// A result whose every float of the algorithm's block is distinct: 0.25, 0.5, 0.75, ...
MeasurementResult resultOf(const AlgorithmFields& algorithm) {
    // Zero-initialized, so everything outside the filled block starts at 0.
    MeasurementResult result{};
    result.algo_type = static_cast<int32_t>(algorithm.algorithm);
    result.batch = 12;
    result.count = 3;
    const auto bytes = algorithm.block(result);
    // The loop stops before any trailing piece shorter than a float.
    for (std::size_t i = 0; i + sizeof(float) <= bytes.size(); i += sizeof(float)) {
        // The nth float gets 0.25 × n, so the first is 0.25 and the second 0.5.
        const float value = 0.25F * static_cast<float>(i / sizeof(float) + 1);
        std::memcpy(bytes.data() + i, &value, sizeof value);
    }
    // Set after the fill, so it replaces whatever value the fill gave COPR.
    result.ccRenault.COPR = -1; // the byte 0xFF
    // The filter type codes 1 and 2 also override the fill.
    result.ecRmORough.B1_Filter_Type = 1;
    result.ecRmORough.B2_Filter_Type = 2;
    return result;
}

TEST_F(FileStoreTest, AResultGoesToMeasurementsAndToItsAlgorithmsTable) {
    store.createMeasurementTables();
    // resultDate writes the day with one or two digits.
    const std::regex date(R"(\d{4}/\d{2}/\d{1,2})");
    const std::regex time(R"(\d{2}:\d{2}:\d{2})");
    for (const AlgorithmFields& algorithm : resultAlgorithms()) {
        const MeasurementResult result = resultOf(algorithm);
        store.insertMeasurementResult(result, "/m/12/COUNT3/a.res");

        // The newest row is the one this iteration wrote.
        const Rows measurement = readRows(
            masterPath(), "SELECT MEAS_ID, DATE, TIME, typeof(BATCH), BATCH, typeof(COUNT), "
                          "COUNT, QC_ALGO_TYPE, FILEPATH FROM MEASUREMENTS ORDER BY MEAS_ID "
                          "DESC LIMIT 1;");
        ASSERT_EQ(measurement.size(), 1U);
        const auto& row = measurement[0];
        EXPECT_TRUE(std::regex_match(row[1], date)) << row[1];
        EXPECT_TRUE(std::regex_match(row[2], time)) << row[2];
        // BATCH and COUNT are stored as integers, QC_ALGO_TYPE as the algorithm's text, and the
        // path unchanged.
        EXPECT_EQ(Rows{std::vector(row.begin() + 3, row.end())},
                  (Rows{{"integer", "12", "integer", "3", std::string(*toText(algorithm.algorithm)),
                         "/m/12/COUNT3/a.res"}}));

        const std::string table(algorithm.table);
        // Exactly one row of the algorithm's table links to this measurement.
        EXPECT_EQ(readRows(masterPath(),
                           "SELECT count(*) FROM " + table + " WHERE MEAS_ID = " + row[0] + ";"),
                  Rows{{"1"}})
            << table;
        for (const ResultField& field : algorithm.fields) {
            const std::string column(field.column);
            const Rows stored =
                readRows(masterPath(), "SELECT typeof(" + column + "), " + column + " FROM " +
                                           table + " WHERE MEAS_ID = " + row[0] + ";");
            ASSERT_EQ(stored.size(), 1U) << table << "." << column;
            if (!field.stored) {
                // EC_RM_KORV's Quality column stays empty.
                EXPECT_EQ(stored[0], (std::vector<std::string>{"null", ""})) << column;
            } else if (field.kind == FieldKind::Code) {
                // Filter types are stored as their codes' texts, not as "HPF", "LPF", "BPF".
                EXPECT_EQ(stored[0],
                          (std::vector<std::string>{
                              "text", std::to_string(static_cast<int>(field.value(result)))}))
                    << column;
            } else {
                // Multiples of 0.25 are exact in both float and double, so the stored text parses
                // back to an equal value.
                EXPECT_EQ(stored[0][0], "real") << table << "." << column;
                EXPECT_EQ(numberOf(stored[0][1]), field.value(result)) << table << "." << column;
            }
        }
    }
    // The -1 stored as a real reads back as "-1.0".
    EXPECT_EQ(readRows(masterPath(), "SELECT COPR FROM CC_RENAULT_Results;"), Rows{{"-1.0"}});
}

TEST_F(FileStoreTest, AResultWithoutResultValuesWritesItsMeasurementRowOnly) {
    store.createMeasurementTables();
    struct Case {
        int32_t code;
        std::string text;
    };
    // Codes 0, 9 and 10 have no result table among the algorithms; 65 and 256 fall outside the
    // enumeration and follow codeText's one-byte rule.
    const Case cases[] = {
        {0, "NONE"}, {9, "IN_KORV_STD"}, {10, "IN_VW_STD"}, {65, "A"}, {256, std::string(1, '\0')},
    };
    for (const Case& c : cases) {
        MeasurementResult result{};
        result.algo_type = c.code;
        store.insertMeasurementResult(result, "p");
        EXPECT_EQ(readRows(masterPath(), "SELECT QC_ALGO_TYPE FROM MEASUREMENTS ORDER BY MEAS_ID "
                                         "DESC LIMIT 1;"),
                  Rows{{c.text}});
    }
    // None of these results added a row to any algorithm table.
    for (const AlgorithmFields& algorithm : resultAlgorithms()) {
        EXPECT_EQ(
            readRows(masterPath(), "SELECT count(*) FROM " + std::string(algorithm.table) + ";"),
            Rows{{"0"}});
    }
}

TEST_F(FileStoreTest, NoAlgorithmRowIsWrittenWhenItsMeasurementRowFails) {
    store.createMeasurementTables();
    // Dropping MEASUREMENTS makes the measurement insert fail.
    runSql(masterPath(), "DROP TABLE MEASUREMENTS;");
    MeasurementResult result{};
    result.algo_type = static_cast<int32_t>(AlgoType::CC_KORV_STD);
    testing::internal::CaptureStdout();
    store.insertMeasurementResult(result, "p");
    // A single connection is opened and closed, so after the failed measurement insert no
    // algorithm insert is tried.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Database opened successfully\nSQL ERROR: no such table: MEASUREMENTS\n"
              "Database connection closed\n");
    EXPECT_EQ(readRows(masterPath(), "SELECT count(*) FROM CC_KORV_Results;"), Rows{{"0"}});
}

TEST_F(FileStoreTest, AConfigurationIsWrittenWithItsTextsAndNumbers) {
    // The measurement tables have none of the configuration's columns.
    store.createMeasurementTables();
    MeasurementConfig config = MeasurementConfig::measurementRequest();
    testing::internal::CaptureStdout();
    store.insertMeasurementConfig(config);
    // Without the configuration's columns the insert fails with an error naming the first missing
    // column.
    EXPECT_NE(testing::internal::GetCapturedStdout().find(
                  "SQL ERROR: table MEASUREMENTS has no column named SURFACE_TYPE\n"),
              std::string::npos);
    EXPECT_EQ(readRows(masterPath(), "SELECT count(*) FROM MEASUREMENTS;"), Rows{{"0"}});

    // A table that has them takes the row.
    runSql(masterPath(), "DROP TABLE MEASUREMENTS; CREATE TABLE MEASUREMENTS(DATE, TIME, "
                         "SURFACE_TYPE, QC_ALGO_TYPE, SURFACE_ORIENTATION, "
                         "INSTRUMENT_ORIENTATION, FOCUS_GEAR_SYSTEM, MEASUREMENT_OPTION, VOLTAGE, "
                         "PMD_FREQ_X, PMD_FREQ_Y, INDEXES, B1_TYPE, B2_TYPE, B1_LOW_LIMIT, "
                         "B1_HIGH_LIMIT, B2_LOW_LIMIT, B2_HIGH_LIMIT);");
    // Code 7 is outside the enumeration and is stored as that control character.
    config.surface_type = static_cast<SurfaceType>(7);
    config.algo_type = static_cast<AlgoType>(39);    // a quote
    config.focus_gear = static_cast<FocusGear>(256); // a NUL
    // Six-decimal rounding turns 1e-7 into 0 and 0.1234567 into 0.123457.
    config.pmd_freq_x = 1e-7F;
    config.pmd_freq_y = 0.1234567F;
    config.indexes = -4;
    config.b2_filt = BandFilterType::BPF;
    store.insertMeasurementConfig(config);
    const Rows rows = readRows(masterPath(), "SELECT * FROM MEASUREMENTS;");
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_TRUE(std::regex_match(rows[0][0], std::regex(R"(\d{1,2}/\d{1,2}/\d{4})"))) << rows[0][0];
    EXPECT_TRUE(std::regex_match(rows[0][1], std::regex(R"(\d{1,2}:\d{2}:\d{2})"))) << rows[0][1];
    // The values follow the columns after DATE and TIME.
    EXPECT_EQ(std::vector(rows[0].begin() + 2, rows[0].end()),
              (std::vector<std::string>{"\x07", "'", "VERTICAL", "VERTICAL", std::string(1, '\0'),
                                        "NONE", "24.0", "0.0", "0.123457", "-4", "HPF", "BPF",
                                        "5.0", "0.0", "0.0", "2.0"}));
    // The columns have no declared types, yet VOLTAGE is real and INDEXES integer, so these values
    // reach SQLite as numbers rather than texts.
    EXPECT_EQ(readRows(masterPath(), "SELECT typeof(VOLTAGE), typeof(INDEXES) FROM MEASUREMENTS;"),
              (Rows{{"real", "integer"}}));
}

TEST_F(FileStoreTest, ResultFileValuesGoToResInfoWhenItExists) {
    // The fields are given in order, and the conversion factor has seven decimals.
    ResInfo info{1, 640, 480, 3, 7, 8, -100, 100, 0.1234567, "double", "door", 2};
    testing::internal::CaptureStdout();
    // With no RES_INFO table the insert reports the error and writes nothing.
    store.insertResInfo(info);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("SQL ERROR: no such table: RES_INFO\n"),
              std::string::npos);

    runSql(masterPath(), "CREATE TABLE RES_INFO(NUMERIC_TYPE INTEGER, COLUMNS INTEGER, LINES "
                         "INTEGER, HEADERVERSION INTEGER, PIXEL_SIZE_X INTEGER, PIXEL_SIZE_Y "
                         "INTEGER, MIN INTEGER, MAX INTEGER, CONVERSION_FACTOR REAL, "
                         "SURFACE_DATA_TYPE TEXT, SURFACE_NAME TEXT, MEASUREMENT_TYPE INTEGER);");
    store.insertResInfo(info);
    // The conversion factor is stored rounded to six decimals.
    EXPECT_EQ(readRows(masterPath(), "SELECT * FROM RES_INFO;"),
              (Rows{{"1", "640", "480", "3", "7", "8", "-100", "100", "0.123457", "double", "door",
                     "2"}}));
}

} // namespace
