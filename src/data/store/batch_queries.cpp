// The batch summary and a batch's measurements, read from the current project's file into the
// store's text columns for the batch browser.
#include "data/store/measurement_database.h"

#include "data/store/measurement_formats.h"
#include "platform/log_line.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <unordered_map>

using zelvar::SqlValue;
using zelvar::StoreRow;

namespace {

// The band rows of every batch in one pass, each with its batch.
constexpr const char* bandStatement =
    "Select Measurements.Batch, EC_RM_O_ROUGH_Results.B1_Low_Limit, "
    "EC_RM_O_ROUGH_Results.B1_High_Limit, "
    "EC_RM_O_ROUGH_Results.B2_Low_Limit, EC_RM_O_ROUGH_Results.B2_High_Limit, "
    "EC_RM_O_ROUGH_Results.B1_Sa, EC_RM_O_ROUGH_Results.B1_Rax, EC_RM_O_ROUGH_Results.B1_Ray, "
    "EC_RM_O_ROUGH_Results.B1_Rsm, EC_RM_O_ROUGH_Results.B2_Sa, EC_RM_O_ROUGH_Results.B2_Rax, "
    "EC_RM_O_ROUGH_Results.B2_Ray, EC_RM_O_ROUGH_Results.B2_Rsm from Measurements Inner Join "
    "EC_RM_O_ROUGH_Results ON Measurements.Meas_ID = EC_RM_O_ROUGH_Results.Meas_ID;";

constexpr std::size_t bandColumnCount = 12;
constexpr std::size_t measurementColumnCount = 16;

// The console labels of a measurement row, in the order of its columns.
constexpr std::array<const char*, measurementColumnCount> measurementLabels{
    "Count: ",        "Date: ",          "Time: ",         "Algo: ",
    "B1 Low Limit: ", "B1 High Limit: ", "B2 Low Limit: ", "B2 High Limit: ",
    "B1 Sa: ",        "B1 Rax: ",        "B1 Ray: ",       "B1 Rsm: ",
    "B2 Sa: ",        "B2 Rax: ",        "B2 Ray: ",       "B2 Rsm: "};

// The leading decimal number of a text; 0 when it starts with none.
float numberOf(const std::string& text) {
    float number = 0.0F;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

template <std::size_t N>
void appendTo(const std::array<std::vector<std::string>*, N>& columns,
              const std::array<std::string, N>& entries) {
    for (std::size_t i = 0; i < N; ++i) {
        columns[i]->push_back(entries[i]);
    }
}

} // namespace

// The band columns in the order of the band statement's columns.
std::array<std::vector<std::string>*, 12> MeasurementDatabase::bandColumns() {
    return {&batchB1Low, &batchB1High, &batchB2Low, &batchB2High, &batchB1Sa,  &batchB1Rax,
            &batchB1Ray, &batchB1Rsm,  &batchB2Sa,  &batchB2Rax,  &batchB2Ray, &batchB2Rsm};
}

// The measurement columns in the order of the measurement statement's columns.
std::array<std::vector<std::string>*, 16> MeasurementDatabase::measurementColumns() {
    return {&measCounts, &measDates,  &measTimes, &measAlgos, &measB1Low, &measB1High,
            &measB2Low,  &measB2High, &measB1Sa,  &measB1Rax, &measB1Ray, &measB1Rsm,
            &measB2Sa,   &measB2Rax,  &measB2Ray, &measB2Rsm};
}

std::array<std::vector<std::string>*, 17> MeasurementDatabase::batchColumns() {
    const auto band = bandColumns();
    std::array<std::vector<std::string>*, 17> columns{&batches, &batchAlgos, &batchCounts,
                                                      &batchDates, &batchTimes};
    std::copy(band.begin(), band.end(), columns.begin() + 5);
    return columns;
}

StoreFault MeasurementDatabase::loadBatchSummary(std::string_view statement) {
    const auto columns = batchColumns();
    std::array<std::size_t, 17> sizes{};
    std::ranges::transform(columns, sizes.begin(),
                           [](const auto* column) { return column->size(); });
    bool read = false;
    auto failure = operation([&] {
        if (!openProject(currentProject)) {
            return;
        }
        read = forEachRow(statement, {}, [this](const StoreRow& row) {
            batches.push_back(row.text(0));
            batchCounts.push_back(row.text(1));
            batchAlgos.push_back(row.text(2));
            batchDates.push_back(row.text(3));
            batchTimes.push_back(row.text(4));
            logLine("\nBatch: ", batches.back());
            logLine("Algo: ", batchAlgos.back());
            logLine("Count: ", batchCounts.back());
            logLine("Date: ", batchDates.back());
            logLine("Time: ", batchTimes.back());
        });
        if (read) {
            appendBandValues(sizes[0]);
        }
        close();
    });
    // A summary that failed part-way appends nothing: its rows may not be all the batches.
    if (!read || failure) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            columns[i]->resize(sizes[i]);
        }
    }
    return failure;
}

void MeasurementDatabase::appendBandValues(std::size_t from) {
    struct Band {
        // Each value is weighted by the reciprocal of the batch's measurement count.
        float weight = 0.0F;
        bool first = true;
        std::array<float, 4> limits{};
        std::array<float, 8> sums{};
    };
    // The "EC_RM_O_ROUGH" batches of the summary by their text, which the band rows carry too.
    std::unordered_map<std::string, Band> bands;
    for (std::size_t i = from; i < batches.size(); ++i) {
        if (batchAlgos[i] == "EC_RM_O_ROUGH") {
            bands[batches[i]].weight = 1.0F / numberOf(batchCounts[i]);
        }
    }
    const bool read = !bands.empty() && forEachRow(bandStatement, {}, [&](const StoreRow& row) {
        const auto found = bands.find(row.text(0));
        if (found == bands.end()) {
            return;
        }
        Band& band = found->second;
        std::array<float, bandColumnCount> values{};
        for (std::size_t i = 0; i < values.size(); ++i) {
            values[i] = numberOf(row.text(static_cast<int>(i + 1)));
        }
        if (band.first) {
            std::copy_n(values.begin(), band.limits.size(), band.limits.begin());
            band.first = false;
        }
        band.limits[0] = std::min(band.limits[0], values[0]);
        band.limits[1] = std::max(band.limits[1], values[1]);
        band.limits[2] = std::min(band.limits[2], values[2]);
        band.limits[3] = std::max(band.limits[3], values[3]);
        for (std::size_t k = 0; k < band.sums.size(); ++k) {
            band.sums[k] += band.weight * values[band.limits.size() + k];
        }
    });
    for (std::size_t i = from; i < batches.size(); ++i) {
        std::array<std::string, bandColumnCount> texts{};
        const auto found = bands.find(batches[i]);
        // A batch whose band rows cannot be read, or whose count is no positive number, still
        // gets one (empty) entry per column, so the columns stay parallel and no mean is inf or
        // NaN.
        if (read && batchAlgos[i] == "EC_RM_O_ROUGH" && found != bands.end()) {
            const Band& band = found->second;
            for (std::size_t k = 0; k < band.limits.size(); ++k) {
                texts[k] = zelvar::sixDecimals(band.limits[k]);
            }
            if (std::isfinite(band.weight)) {
                for (std::size_t k = 0; k < band.sums.size(); ++k) {
                    texts[band.limits.size() + k] = zelvar::sixDecimals(band.sums[k]);
                }
            }
        }
        appendTo(bandColumns(), texts);
    }
}

StoreFault MeasurementDatabase::loadBatchMeasurements(std::string_view statement,
                                                      std::vector<SqlValue> values) {
    const auto columns = measurementColumns();
    for (std::vector<std::string>* column : columns) {
        column->clear();
    }
    std::vector<std::array<std::string, measurementColumnCount>> rows;
    bool read = false;
    auto failure = operation([&] {
        if (!openProject(currentProject)) {
            return;
        }
        read = forEachRow(statement, std::move(values), [&rows](const StoreRow& row) {
            auto& entries = rows.emplace_back();
            for (std::size_t i = 0; i < entries.size(); ++i) {
                entries[i] = row.text(static_cast<int>(i));
                logLine(measurementLabels[i], entries[i]);
            }
        });
        close();
    });
    // A query that failed part-way fills nothing: its rows may not be all of the batch.
    if (read && !failure) {
        for (const auto& entries : rows) {
            appendTo(columns, entries);
        }
    }
    return failure;
}
