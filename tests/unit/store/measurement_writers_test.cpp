// The writers of configurations, results and result-file header values into the master
// database, and the texts they store.
#include "data/records/result_fields.h"
#include "data/store/measurement_formats.h"
#include "tests/support/calendar_time.h"
#include "tests/unit/store_fixture.h"

#include <charconv>
#include <cstring>
#include <filesystem>
#include <limits>
#include <regex>
#include <string>
#include <vector>

namespace {

using storetest::readRows;
using storetest::Rows;
using storetest::runSql;
using storetest::StoreTest;
// A short name for the helper that builds a std::tm from year, month, day, hour, minute and
// second.
constexpr auto at = &testsupport::calendarTime;

// Reads the leading number of a stored text. If the text does not start with a number, from_chars
// leaves the 0.0 it started with, and it ignores any trailing characters.
double numberOf(const std::string& text) {
    double number = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

// The configuration writer pads nothing but minutes and seconds, and puts the day first. The
// result writer puts the year first, pads the month and the whole time, and leaves the day
// unpadded. So 2024-03-05 09:05:07 gives "5/3/2024" and "9:05:07" against "2024/03/5" and
// "09:05:07".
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
    // Rounding to six places keeps the sign of a value that rounds to zero, as with -1e-7, and
    // rounds 0.0000005001 up to 0.000001. 1e20 is written out in full, with no exponent.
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
    // The rounded value is a double, compared exactly with the literal 0.123457.
    EXPECT_EQ(zelvar::roundedToSixDecimals(0.1234567), 0.123457);

    EXPECT_EQ(zelvar::codeText(SurfaceType::ECOAT), "ECOAT");
    // A code outside its enumeration becomes one character. 65 gives "A", 0x127 gives "'" and 256
    // gives a NUL, so only the code's lowest byte is kept.
    EXPECT_EQ(zelvar::codeText(static_cast<SurfaceType>(7)), "\x07");
    EXPECT_EQ(zelvar::codeText(static_cast<AlgoType>(65)), "A");
    EXPECT_EQ(zelvar::codeText(static_cast<AlgoType>(0x127)), "'");
    EXPECT_EQ(zelvar::codeText(static_cast<BandFilterType>(256)), std::string(1, '\0'));
}

// A result whose every float of the algorithm's block is distinct: 0.25, 0.5, 0.75, ...
MeasurementResult resultOf(const AlgorithmFields& algorithm) {
    // Zero-initialised, so every field the test does not set is 0, including those of the other
    // algorithms' blocks.
    MeasurementResult result{};
    result.algo_type = static_cast<int32_t>(algorithm.algorithm);
    result.batch = 12;
    result.count = 3;
    // The algorithm's own block as writable bytes. Each whole float in it gets 0.25 times its
    // position plus one, so the third float is 0.75. A trailing piece shorter than a float is left
    // as zero.
    const auto bytes = algorithm.block(result);
    for (std::size_t i = 0; i + sizeof(float) <= bytes.size(); i += sizeof(float)) {
        const float value = 0.25F * static_cast<float>(i / sizeof(float) + 1);
        std::memcpy(bytes.data() + i, &value, sizeof value);
    }
    // Set after the loop, so this and the two filter types below overwrite whatever the loop put
    // in those places.
    result.ccRenault.COPR = -1; // the byte 0xFF
    result.ecRmORough.B1_Filter_Type = 1;
    result.ecRmORough.B2_Filter_Type = 2;
    return result;
}

// The writers on either store.
class MeasurementWriters : public StoreTest {
  protected:
    // The type and the value of the column in the measurement's row of the table.
    Rows storedValue(const std::string& table, const std::string& column,
                     const std::string& measurement) {
        // Puts the type and the value side by side, so one row shows both how the value was bound
        // and what it reads as. The SQL is joined from names that the test itself supplies.
        return readRows(masterPath(), "SELECT " + typeOf(column) + ", " + column + " FROM " +
                                          table + " WHERE MEAS_ID = " + measurement + ";");
    }
};

TEST_P(MeasurementWriters, AResultGoesToMeasurementsAndToItsAlgorithmsTable) {
    store.createMeasurementTables();
    // The day may have one or two digits, as resultDate writes it, while the time is always fully
    // padded.
    const std::regex date(R"(\d{4}/\d{2}/\d{1,2})");
    const std::regex time(R"(\d{2}:\d{2}:\d{2})");
    for (const AlgorithmFields& algorithm : resultAlgorithms()) {
        const MeasurementResult result = resultOf(algorithm);
        store.insertMeasurementResult(result, "/m/12/COUNT3/a.res");

        // The newest row is the one just written, because MEAS_ID grows with each insert and the
        // rows are read in descending order.
        const Rows measurement =
            readRows(masterPath(), "SELECT MEAS_ID, DATE, TIME, " + typeOf("BATCH") + ", BATCH, " +
                                       typeOf("COUNT") +
                                       ", COUNT, QC_ALGO_TYPE, FILEPATH FROM MEASUREMENTS ORDER "
                                       "BY MEAS_ID DESC LIMIT 1;");
        ASSERT_EQ(measurement.size(), 1U);
        const auto& row = measurement[0];
        EXPECT_TRUE(std::regex_match(row[1], date)) << row[1];
        EXPECT_TRUE(std::regex_match(row[2], time)) << row[2];
        // Batch and count must be bound as integers, not as texts, and the algorithm is stored as
        // its text name.
        EXPECT_EQ(Rows{std::vector(row.begin() + 3, row.end())},
                  (Rows{{"integer", "12", "integer", "3", std::string(*toText(algorithm.algorithm)),
                         "/m/12/COUNT3/a.res"}}));

        const std::string table(algorithm.table);
        // Exactly one row of the algorithm's own table points back at this measurement.
        EXPECT_EQ(readRows(masterPath(),
                           "SELECT count(*) FROM " + table + " WHERE MEAS_ID = " + row[0] + ";"),
                  Rows{{"1"}})
            << table;
        for (const ResultField& field : algorithm.fields) {
            const std::string column(field.column);
            const Rows stored = storedValue(table, column, row[0]);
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
                EXPECT_EQ(stored[0][0], "real") << table << "." << column;
                // Exact equality holds because every multiple of 0.25 up to the largest block is
                // exact in float and double alike, and six decimals write it in full.
                EXPECT_EQ(numberOf(stored[0][1]), field.value(result)) << table << "." << column;
            }
        }
    }
    // COPR was set to -1, and it reads back as a signed number, not as 255.
    EXPECT_EQ(readRows(masterPath(), "SELECT COPR FROM CC_RENAULT_Results;"), Rows{{"-1.0"}});
}

TEST_P(MeasurementWriters, AResultWithoutResultValuesWritesItsMeasurementRowOnly) {
    store.createMeasurementTables();
    struct Case {
        int32_t code;
        std::string text;
    };
    // None of these codes has a result table. 65 and 256 lie outside the enumeration and are
    // stored as one character each.
    const Case cases[] = {
        {0, "NONE"}, {9, "IN_KORV_STD"}, {10, "IN_VW_STD"}, {65, "A"}, {256, std::string(1, '\0')},
    };
    for (const Case& c : cases) {
        MeasurementResult result{};
        result.algo_type = c.code;
        testing::internal::CaptureStdout();
        store.insertMeasurementResult(result, "p");
        const std::string output = testing::internal::GetCapturedStdout();
        const std::string last = "SELECT QC_ALGO_TYPE FROM MEASUREMENTS ORDER BY MEAS_ID DESC "
                                 "LIMIT 1;";
        // The 256 case comes right after the 65 case on purpose. When the server refuses the NUL
        // row, the newest row is still the "A" written just before it.
        if (onServer() && c.text.find('\0') != std::string::npos) {
            // The server keeps no NUL in a text: the row is refused in words, not cut short.
            EXPECT_NE(output.find("SQL ERROR: Error, the database server cannot keep a text that "
                                  "holds a NUL character: nothing was saved.\n"),
                      std::string::npos)
                << output;
            EXPECT_EQ(readRows(masterPath(), last), Rows{{"A"}});
        } else {
            EXPECT_EQ(readRows(masterPath(), last), Rows{{c.text}});
        }
    }
    // None of the codes may have left a row in any algorithm's table.
    for (const AlgorithmFields& algorithm : resultAlgorithms()) {
        EXPECT_EQ(
            readRows(masterPath(), "SELECT count(*) FROM " + std::string(algorithm.table) + ";"),
            Rows{{"0"}});
    }
}

TEST_P(MeasurementWriters, NoAlgorithmRowIsWrittenWhenItsMeasurementRowFails) {
    store.createMeasurementTables();
    // Renaming makes the measurement's insert fail, while the algorithm's table is still there to
    // be written wrongly.
    runSql(masterPath(), "ALTER TABLE MEASUREMENTS RENAME TO GONE;");
    MeasurementResult result{};
    result.algo_type = static_cast<int32_t>(AlgoType::CC_KORV_STD);
    testing::internal::CaptureStdout();
    store.insertMeasurementResult(result, "p");
    const std::string missing =
        onServer() ? "relation \"measurements\" does not exist" : "no such table: MEASUREMENTS";
    // The exact output shows the operation stops at the first failure: no second statement is run
    // for the algorithm's table.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Database opened successfully\nSQL ERROR: " + missing +
                  "\nDatabase connection closed\n");
    EXPECT_EQ(readRows(masterPath(), "SELECT count(*) FROM CC_KORV_Results;"), Rows{{"0"}});
    EXPECT_EQ(readRows(masterPath(), "SELECT count(*) FROM GONE;"), Rows{{"0"}});
}

// The configuration's columns: on a file without types, so that each value keeps the type it
// was bound with; the server keeps a type per column.
constexpr const char* configFileTable =
    "CREATE TABLE MEASUREMENTS(DATE, TIME, SURFACE_TYPE, QC_ALGO_TYPE, SURFACE_ORIENTATION, "
    "INSTRUMENT_ORIENTATION, FOCUS_GEAR_SYSTEM, MEASUREMENT_OPTION, VOLTAGE, PMD_FREQ_X, "
    "PMD_FREQ_Y, INDEXES, B1_TYPE, B2_TYPE, B1_LOW_LIMIT, B1_HIGH_LIMIT, B2_LOW_LIMIT, "
    "B2_HIGH_LIMIT);";
// The same columns with one type each, for the server, which cannot leave a column untyped.
constexpr const char* configServerTable =
    "CREATE TABLE MEASUREMENTS(DATE TEXT, TIME TEXT, SURFACE_TYPE TEXT, QC_ALGO_TYPE TEXT, "
    "SURFACE_ORIENTATION TEXT, INSTRUMENT_ORIENTATION TEXT, FOCUS_GEAR_SYSTEM TEXT, "
    "MEASUREMENT_OPTION TEXT, VOLTAGE REAL, PMD_FREQ_X REAL, PMD_FREQ_Y REAL, INDEXES INTEGER, "
    "B1_TYPE TEXT, B2_TYPE TEXT, B1_LOW_LIMIT REAL, B1_HIGH_LIMIT REAL, B2_LOW_LIMIT REAL, "
    "B2_HIGH_LIMIT REAL);";

TEST_P(MeasurementWriters, AConfigurationIsWrittenWithItsTextsAndNumbers) {
    // The measurement tables have none of the configuration's columns.
    store.createMeasurementTables();
    // First written into the measurement tables' MEASUREMENTS, which lacks these columns, so
    // nothing may be saved.
    MeasurementConfig config = MeasurementConfig::measurementRequest();
    testing::internal::CaptureStdout();
    store.insertMeasurementConfig(config);
    const std::string noColumn =
        onServer() ? "column \"surface_type\" of relation \"measurements\" does not exist"
                   : "table MEASUREMENTS has no column named SURFACE_TYPE";
    EXPECT_NE(testing::internal::GetCapturedStdout().find("SQL ERROR: " + noColumn + "\n"),
              std::string::npos);
    EXPECT_EQ(readRows(masterPath(), "SELECT count(*) FROM MEASUREMENTS;"), Rows{{"0"}});

    // A table that has them takes the row.
    runSql(masterPath(), "ALTER TABLE MEASUREMENTS RENAME TO RESULT_MEASUREMENTS;");
    // The renamed table keeps the result columns out of the way, and the new MEASUREMENTS takes
    // the configuration's columns.
    runSql(masterPath(), onServer() ? configServerTable : configFileTable);
    config.surface_type = static_cast<SurfaceType>(7);
    config.algo_type = static_cast<AlgoType>(39); // a quote
    config.focus_gear = FocusGear::VARIOPTICS;
    // 1e-7 rounds to 0 at six decimals and reads back as "0.0". 0.1234567 reads back as
    // "0.123457", so numbers are rounded before they are bound.
    config.pmd_freq_x = 1e-7F;
    config.pmd_freq_y = 0.1234567F;
    config.indexes = -4;
    config.b2_filt = BandFilterType::BPF;
    store.insertMeasurementConfig(config);
    const Rows rows = readRows(masterPath(), "SELECT * FROM MEASUREMENTS;");
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_TRUE(std::regex_match(rows[0][0], std::regex(R"(\d{1,2}/\d{1,2}/\d{4})"))) << rows[0][0];
    EXPECT_TRUE(std::regex_match(rows[0][1], std::regex(R"(\d{1,2}:\d{2}:\d{2})"))) << rows[0][1];
    // Codes outside their enumerations come back as single bytes, 7 and a quote, and the quote is
    // kept as data rather than breaking the statement.
    EXPECT_EQ(std::vector(rows[0].begin() + 2, rows[0].end()),
              (std::vector<std::string>{"\x07", "'", "VERTICAL", "VERTICAL", "VARIOPTICS", "NONE",
                                        "24.0", "0.0", "0.123457", "-4", "HPF", "BPF", "5.0", "0.0",
                                        "0.0", "2.0"}));
    // The numbers must be bound as a real and an integer, not as texts.
    EXPECT_EQ(readRows(masterPath(), "SELECT " + typeOf("VOLTAGE") + ", " + typeOf("INDEXES") +
                                         " FROM MEASUREMENTS;"),
              (Rows{{"real", "integer"}}));

    // A code that is a NUL byte: a file keeps it, the server refuses the row in words.
    config.focus_gear = static_cast<FocusGear>(256);
    testing::internal::CaptureStdout();
    store.insertMeasurementConfig(config);
    const std::string output = testing::internal::GetCapturedStdout();
    // Selects only the second row, because the first holds VARIOPTICS.
    const std::string secondRow = "SELECT FOCUS_GEAR_SYSTEM FROM MEASUREMENTS WHERE "
                                  "FOCUS_GEAR_SYSTEM <> 'VARIOPTICS';";
    if (onServer()) {
        EXPECT_NE(output.find("cannot keep a text that holds a NUL character"), std::string::npos)
            << output;
        EXPECT_EQ(readRows(masterPath(), secondRow), Rows{});
    } else {
        // SQLite keeps a text holding a single NUL byte whole.
        EXPECT_EQ(readRows(masterPath(), secondRow), Rows{{std::string(1, '\0')}});
    }
}

TEST_P(MeasurementWriters, ResultFileValuesGoToResInfoWhenItExists) {
    // Twelve values in the order of ResInfo's fields. The 0.1234567 is read back rounded to six
    // decimals.
    ResInfo info{1, 640, 480, 3, 7, 8, -100, 100, 0.1234567, "double", "door", 2};
    testing::internal::CaptureStdout();
    store.insertResInfo(info);
    const std::string missing =
        onServer() ? "relation \"res_info\" does not exist" : "no such table: RES_INFO";
    // Without RES_INFO the insert is refused in words. The table is made only afterwards, so the
    // second insert is the only row.
    EXPECT_NE(testing::internal::GetCapturedStdout().find("SQL ERROR: " + missing + "\n"),
              std::string::npos);

    runSql(masterPath(), storetest::resInfoTable);
    store.insertResInfo(info);
    // The leading "1" is the row's own id, given by the table.
    EXPECT_EQ(readRows(masterPath(), "SELECT * FROM RES_INFO;"),
              (Rows{{"1", "1", "640", "480", "3", "7", "8", "-100", "100", "0.123457", "double",
                     "door", "2"}}));
}

// Results, configurations and header values are each checked with NaN or infinity, because each
// writer binds its numbers in its own way.
TEST_P(MeasurementWriters, NumbersThatAreNotFiniteReadBackAsFromAFile) {
    store.createMeasurementTables();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinity = std::numeric_limits<float>::infinity();
    // A result's floats are written as texts: a file keeps "nan" as that text.
    MeasurementResult result{};
    result.algo_type = static_cast<int32_t>(AlgoType::EC_RM_O_ROUGH);
    result.ecRmORough.B1_Sa = nan;
    store.insertMeasurementResult(result, "p");
    // Only the field set to NaN changes. The untouched B1_Rax still reads "0.0".
    EXPECT_EQ(readRows(masterPath(), "SELECT B1_Sa, B1_Rax FROM EC_RM_O_ROUGH_Results;"),
              (Rows{{"nan", "0.0"}}));

    // The configuration's and the header's numbers are bound as numbers: a file keeps a NaN as
    // NULL, an infinity as a real.
    runSql(masterPath(), "ALTER TABLE MEASUREMENTS RENAME TO RESULT_MEASUREMENTS;");
    runSql(masterPath(), onServer() ? configServerTable : configFileTable);
    MeasurementConfig config = MeasurementConfig::measurementRequest();
    config.voltage = nan;
    config.pmd_freq_x = infinity;
    config.pmd_freq_y = -infinity;
    store.insertMeasurementConfig(config);
    // NaN gives a NULL, read as an empty text, while both infinities stay reals and read as "Inf"
    // and "-Inf".
    EXPECT_EQ(readRows(masterPath(), "SELECT " + typeOf("VOLTAGE") + ", VOLTAGE, " +
                                         typeOf("PMD_FREQ_X") +
                                         ", PMD_FREQ_X, PMD_FREQ_Y FROM MEASUREMENTS;"),
              (Rows{{"null", "", "real", "Inf", "-Inf"}}));

    runSql(masterPath(), storetest::resInfoTable);
    ResInfo info;
    info.conversionFactor = std::numeric_limits<double>::quiet_NaN();
    store.insertResInfo(info);
    // A NaN header value is also stored as NULL. SURFACE_NAME, never set, reads as an empty text.
    EXPECT_EQ(readRows(masterPath(), "SELECT " + typeOf("CONVERSION_FACTOR") +
                                         ", CONVERSION_FACTOR, SURFACE_NAME FROM RES_INFO;"),
              (Rows{{"null", "", ""}}));
}

} // namespace

ZELVAR_ON_BOTH_STORES(MeasurementWriters);
