/*
 * Fills a MeasurementResult from the result area of a `.res` header and logs what it read.
 * readAlgorithmPayload looks up the code's AlgorithmFields and copies raw header bytes into that
 * algorithm's block. It then writes the description's heading and value lines. Codes without a
 * description only log a line. readVersion3Values instead takes floats by slot from the version-3
 * offset into both KORV blocks.
 */
#include "data/records/res_payload.h"

#include "data/records/res_layout.h"
#include "data/records/result_fields.h"
#include "platform/log_line.h"

#include <cstddef>
#include <cstring>

namespace {

void logResultValues(const AlgorithmFields& algorithm, const MeasurementResult& results) {
    for (const std::string_view line : algorithm.logHeading) {
        logLine(line);
    }
    for (const LoggedValue& logged : algorithm.logValues) {
        const ResultField& field = algorithm.fields[logged.field];
        const double value = field.value(results);
        if (field.kind == FieldKind::Float) {
            logLine(logged.text, value);
        } else {
            logLine(logged.text, static_cast<int64_t>(value));
        }
    }
    // The closing empty line follows value lines only, so an algorithm with just a heading gets
    // none.
    if (!algorithm.logValues.empty()) {
        logLine();
    }
}

} // namespace

void readAlgorithmPayload(int32_t algorithm, const uint8_t* header, MeasurementResult& results) {
    // Codes 1 to 8 have a description. The copy writes payloadSize bytes from offset 0xB4 over the
    // start of the block and leaves its later bytes as they were.
    if (const AlgorithmFields* fields = algorithmFields(algorithm)) {
        std::memcpy(fields->block(results).data(), header + resLayout::payload,
                    fields->payloadSize);
        logResultValues(*fields, results);
        return;
    }
    switch (algorithm) {
    case 0:
        break;
    case 9:
        logLine("CASE 9 DETECTED");
        logLine("IN KORV STD DETAILS: ");
        break;
    case 10:
        logLine("CASE 10 DETECTED");
        break;
    default:
        logLine("UNRECOGNISED ALGORITHM TYPE");
        break;
    }
}

void readVersion3Values(const uint8_t* header, MeasurementResult& results) {
    // Slot i is the float at 0xB0 + 4·i, so slot 11 is read at 0xB0 + 44 = 0xDC.
    const auto at = [header](std::size_t index) {
        return resLayout::valueAt<float>(header, resLayout::version3Values + 4 * index);
    };
    auto& cc = results.ccKorvStd;
    auto& ec = results.ecRmKorvStd;
    cc.Contrast = at(0);
    cc.Sharpness = at(1);
    cc.Sharpness_Q = at(2);
    cc.Waviness = ec.Waviness = at(3);
    cc.Dimension = at(4);
    ec.ORa = at(5);
    ec.ORq = at(7);
    cc.Quality = ec.Quality = at(11);
    ec.unread[0] = at(12);
}
