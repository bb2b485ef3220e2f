#include "database/measurement_database.h"

#include <array>

namespace {

// MEAS_ID's declared type is "INTEGER FOREIGN_KEY" (integer affinity); the REFERENCES clause
// is its foreign key.
constexpr std::array<const char*, 10> measurementSchema{
    "PRAGMA foreign_keys = on;",
    "CREATE TABLE MEASUREMENTS(MEAS_ID INTEGER PRIMARY KEY, DATE TEXT, TIME TEXT, BATCH INTEGER, "
    "COUNT INTEGER, QC_ALGO_TYPE TEXT, FILEPATH TEXT);",
    "CREATE TABLE CC_KORV_Results(ID INTEGER PRIMARY KEY, MEAS_ID INTEGER FOREIGN_KEY REFERENCES "
    "MEASUREMENTS(MEAS_ID), Contrast REAL, Sharpness REAL, Sharpness_Q REAL, Waviness REAL, "
    "Dimension REAL, Quality REAL, Harmony REAL);",
    "CREATE TABLE CC_RENAULT_Results(ID INTEGER PRIMARY KEY, MEAS_ID INTEGER FOREIGN_KEY "
    "REFERENCES MEASUREMENTS(MEAS_ID), COPR REAL);",
    "CREATE TABLE CC_WS_BANDS_Results(ID INTEGER PRIMARY KEY, MEAS_ID INTEGER FOREIGN_KEY "
    "REFERENCES MEASUREMENTS(MEAS_ID), Sa_A REAL, Sa_B REAL, Sa_C REAL, Sa_D REAL, Sa_E REAL, "
    "Sa_LW REAL, Sa_SW REAL);",
    "CREATE TABLE EC_RM_KORV_Results(ID INTEGER PRIMARY KEY, MEAS_ID INTEGER FOREIGN_KEY "
    "REFERENCES MEASUREMENTS(MEAS_ID), ORa REAL, ORq REAL, Waviness REAL, Quality REAL);",
    "CREATE TABLE EC_RM_VW_Results(ID INTEGER PRIMARY KEY, MEAS_ID INTEGER FOREIGN_KEY "
    "REFERENCES MEASUREMENTS(MEAS_ID), Wa_OP8 REAL, Wsa_1_5 REAL);",
    "CREATE TABLE EC_RM_GM_Results(ID INTEGER PRIMARY KEY, MEAS_ID INTEGER FOREIGN_KEY "
    "REFERENCES MEASUREMENTS(MEAS_ID), Sa_App REAL, Rax_App REAL, Ray_App REAL, Rsm_App REAL, "
    "Sa_Peel REAL, Rax_Peel REAL, Ray_Peel REAL, Rsm_Peel REAL, Sa_Band_B REAL, Rax_Band_B REAL, "
    "Ray_Band_B REAL, Rsm_Band_B REAL, Sa_Band_C REAL, Rax_Band_C REAL, Ray_Band_C REAL, "
    "Rsm_Band_C REAL, Sa_LW REAL, Rax_LW REAL, Ray_LW REAL, Rsm_LW REAL, Sa_SW REAL, Rax_SW REAL, "
    "Ray_SW REAL, Rsm_SW REAL);",
    "CREATE TABLE EC_RM_O_ROUGH_Results(ID INTEGER PRIMARY KEY, MEAS_ID INTEGER FOREIGN_KEY "
    "REFERENCES MEASUREMENTS (MEAS_ID), B1_Filter_Type TEXT, B2_Filter_Type TEXT, B1_Low_Limit "
    "REAL, B1_High_Limit REAL, B2_Low_Limit REAL, B2_High_Limit REAL, B1_Sa REAL, B1_Rax REAL, "
    "B1_Ray REAL, B1_Rsm REAL, B2_Sa REAL, B2_Rax REAL, B2_Ray REAL, B2_Rsm REAL);",
    "CREATE TABLE EC_RM_WS_BANDS_Results(ID INTEGER PRIMARY KEY, MEAS_ID INTEGER FOREIGN_KEY "
    "REFERENCES MEASUREMENTS(MEAS_ID), Sa_A REAL, Sa_B REAL, Sa_C REAL, Sa_D REAL, Sa_E REAL, "
    "Sa_LW REAL, Sa_SW REAL);",
};

} // namespace

void MeasurementDatabase::createMeasurementTables() {
    // A failing statement (a table that exists already) does not stop the ones after it.
    for (const char* statement : measurementSchema) {
        // The result is not checked, so this method reports no failure to its caller.
        executeOnMaster(statement);
    }
}
