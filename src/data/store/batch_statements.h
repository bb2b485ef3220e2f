// The batch browser's two queries. The batch of the measurement query is its one parameter:
// pass its text as the bound value of loadBatchMeasurements, never inside the statement.
#pragma once

namespace zelvar {

inline constexpr const char* batchSummaryStatement =
    "Select Batch, count(Count), QC_ALGO_TYPE, max(Date), max(Time), Meas_ID from Measurements "
    "group by Batch order by Date Desc, Time Desc;";

inline constexpr const char* batchMeasurementsStatement =
    "select Measurements.Count, Measurements.Date, Measurements.Time, Measurements.QC_ALGO_TYPE, "
    "EC_RM_O_ROUGH_RESULTS.B1_Low_Limit, EC_RM_O_ROUGH_RESULTS.B1_High_Limit, "
    "EC_RM_O_ROUGH_RESULTS.B2_Low_Limit, EC_RM_O_ROUGH_RESULTS.B2_High_Limit, "
    "EC_RM_O_ROUGH_RESULTS.B1_Sa, EC_RM_O_ROUGH_RESULTS.B1_Rax, EC_RM_O_ROUGH_RESULTS.B1_Ray, "
    "EC_RM_O_ROUGH_RESULTS.B1_Rsm, EC_RM_O_ROUGH_RESULTS.B2_Sa, EC_RM_O_ROUGH_RESULTS.B2_Rax, "
    "EC_RM_O_ROUGH_RESULTS.B2_Ray, EC_RM_O_ROUGH_RESULTS.B2_Rsm  from Measurements, "
    "EC_RM_O_ROUGH_RESULTS where Batch = ? and Measurements.meas_id = "
    "EC_RM_O_ROUGH_Results.meas_id order by date desc, time desc;";

} // namespace zelvar
