// The writers of a measurement's configuration and of a result file's header values.
#include "data/store/measurement_database.h"

#include "data/store/measurement_formats.h"

#include <string>

using zelvar::codeText;
using zelvar::roundedToSixDecimals;
using zelvar::SqlValue;

void MeasurementDatabase::insertMeasurementConfig(const MeasurementConfig& config) {
    operation([&] {
        openMaster();
        // Date and time both come from this one snapshot, so they describe the same second even
        // when a second boundary passes between the two formatting calls.
        const std::tm now = zelvar::localNow();
        // The texts are bound as they are; bare numbers carry six decimals, as written in text.
        std::vector<SqlValue> values{zelvar::configDate(now),
                                     zelvar::configTime(now),
                                     codeText(config.surface_type),
                                     codeText(config.algo_type),
                                     codeText(config.surface_orientation),
                                     codeText(config.instrument_orientation),
                                     codeText(config.focus_gear),
                                     codeText(config.meas_opt),
                                     roundedToSixDecimals(config.voltage),
                                     roundedToSixDecimals(config.pmd_freq_x),
                                     roundedToSixDecimals(config.pmd_freq_y),
                                     int64_t{config.indexes},
                                     codeText(config.b1_filt),
                                     codeText(config.b2_filt),
                                     roundedToSixDecimals(config.b1_low),
                                     roundedToSixDecimals(config.b1_high),
                                     roundedToSixDecimals(config.b2_low),
                                     roundedToSixDecimals(config.b2_high)};
        insertRow(
            "INSERT INTO MEASUREMENTS(DATE, TIME, SURFACE_TYPE, QC_ALGO_TYPE, "
            "SURFACE_ORIENTATION, INSTRUMENT_ORIENTATION,FOCUS_GEAR_SYSTEM, MEASUREMENT_OPTION, "
            "VOLTAGE, PMD_FREQ_X, PMD_FREQ_Y, INDEXES, B1_TYPE, B2_TYPE, B1_LOW_LIMIT, "
            "B1_HIGH_LIMIT, B2_LOW_LIMIT, B2_HIGH_LIMIT)",
            std::move(values));
        close();
    });
}

void MeasurementDatabase::insertResInfo(const ResInfo& info) {
    operation([&] {
        openMaster();
        // The braces in int64_t{...} refuse a narrowing conversion at compile time.
        // conversionFactor is the only number rounded to six decimals, and the two texts are bound
        // unchanged; the twelve values follow the insert's twelve columns in order.
        std::vector<SqlValue> values{int64_t{info.numericType},
                                     int64_t{info.columns},
                                     int64_t{info.lines},
                                     int64_t{info.headerVersion},
                                     int64_t{info.pixelSizeX},
                                     int64_t{info.pixelSizeY},
                                     int64_t{info.min},
                                     int64_t{info.max},
                                     roundedToSixDecimals(info.conversionFactor),
                                     info.surfaceDataType,
                                     info.surfaceName,
                                     int64_t{info.measurementType}};
        insertRow("INSERT INTO RES_INFO(NUMERIC_TYPE, COLUMNS, LINES, HEADERVERSION, PIXEL_SIZE_X, "
                  "PIXEL_SIZE_Y, MIN, MAX, CONVERSION_FACTOR, SURFACE_DATA_TYPE, SURFACE_NAME, "
                  "MEASUREMENT_TYPE)",
                  std::move(values));
        // The master connection opened at the start of this operation is closed once the single
        // row is in.
        close();
    });
}
