// The result values of each evaluation algorithm, described once: where a value lies in a
// MeasurementResult, the database column that stores it, how the details panel shows it and
// which lines the reader logs for it. The reader, the panel's views and the measurement store
// all work from this description, so a field is named, read and labelled in one place.
#pragma once

#include "data/records/measurement_config.h"
#include "data/records/measurement_result.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

enum class FieldKind {
    Float,      // 32-bit float
    Code,       // 32-bit integer code (a BandFilterType)
    SignedByte, // a single byte, taken as a signed 8-bit integer
};

struct ResultField {
    std::string_view column; // database column; also the member's name in the record
    FieldKind kind;
    // The value as the record holds it; a double holds every value of the three kinds exactly.
    double (*read)(const MeasurementResult&);
    // Details panel: the row label (empty when the field has no row of its own), the unit text
    // appended to the value (UTF-8) and the number of decimals of a float.
    std::string_view label;
    std::string_view unit;
    int decimals;
    // The measurement writer stores it in its column (the table may have a column it leaves
    // empty).
    bool stored = true;

    double value(const MeasurementResult& results) const { return read(results); }
};

// A log line of the reader: the text, then the value of fields[field].
struct LoggedValue {
    std::string_view text;
    std::size_t field;
};

struct AlgorithmFields {
    AlgoType algorithm;
    std::string_view table;              // the algorithm's result table
    std::span<const ResultField> fields; // in the table's column order
    // The algorithm's block of the record as bytes, and how many of them its `.res` payload
    // fills from the start of the block.
    std::span<uint8_t> (*block)(MeasurementResult&);
    std::size_t payloadSize;
    // The reader's log: the heading lines, then one line per logged value and, when values
    // were logged, an empty line.
    std::span<const std::string_view> logHeading;
    std::span<const LoggedValue> logValues;

    // The field stored in that column, or null.
    const ResultField* field(std::string_view column) const;
};

// The eight algorithms that carry result values (codes 1 to 8), in code order.
std::span<const AlgorithmFields> resultAlgorithms();

// The description of an algorithm code, or null for a code without result values (0, 9, 10 and
// codes outside the enumeration).
const AlgorithmFields* algorithmFields(int32_t code);
