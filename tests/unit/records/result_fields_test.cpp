/*
 * Checks each measurement algorithm's result-table description against the database's table names
 * and column order, and checks that each described field reads its own slot of a .res payload. The
 * first test looks up every code through algorithmFields, matches it against the entry of
 * resultAlgorithms at index code - 1, and bounds each payload by the results block and by 256 -
 * 0xB4 = 76 bytes. The second test writes one .res file per algorithm with a distinct value in
 * every slot. It reads the file back through resFile::updateFile with standard output silenced,
 * then compares every field's value with the value written for it.
 */
#include "data/records/result_fields.h"

#include "data/records/res_file.h"
#include "tests/support/res_writer.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One expected row: the algorithm's code, its table name, and its column names joined by ", " in
// field order.
struct TableCase {
    int32_t code;
    const char* table;
    const char* columns;
};

// Puts ", " before every column except the first, so Wa_OP8 and Wsa_1_5 give "Wa_OP8, Wsa_1_5",
// and an algorithm with no fields gives "".
std::string joinedColumns(const AlgorithmFields& algorithm) {
    std::string joined;
    for (const ResultField& field : algorithm.fields) {
        joined += (joined.empty() ? "" : ", ") + std::string(field.column);
    }
    return joined;
}

// The store creates and fills its result tables from the description: names and order are the
// database's.
TEST(ResultFields, TablesAndColumnsOfEachAlgorithm) {
    const std::vector<TableCase> cases{
        {1, "CC_KORV_Results",
         "Contrast, Sharpness, Sharpness_Q, Waviness, Dimension, Quality, Harmony"},
        {2, "CC_RENAULT_Results", "COPR"},
        {3, "CC_WS_BANDS_Results", "Sa_A, Sa_B, Sa_C, Sa_D, Sa_E, Sa_LW, Sa_SW"},
        {4, "EC_RM_KORV_Results", "ORa, ORq, Waviness, Quality"},
        {5, "EC_RM_VW_Results", "Wa_OP8, Wsa_1_5"},
        {6, "EC_RM_GM_Results",
         "Sa_App, Rax_App, Ray_App, Rsm_App, Sa_Peel, Rax_Peel, Ray_Peel, Rsm_Peel, Sa_Band_B, "
         "Rax_Band_B, Ray_Band_B, Rsm_Band_B, Sa_Band_C, Rax_Band_C, Ray_Band_C, Rsm_Band_C, "
         "Sa_LW, Rax_LW, Ray_LW, Rsm_LW, Sa_SW, Rax_SW, Ray_SW, Rsm_SW"},
        {7, "EC_RM_O_ROUGH_Results",
         "B1_Filter_Type, B2_Filter_Type, B1_Low_Limit, B1_High_Limit, B2_Low_Limit, "
         "B2_High_Limit, B1_Sa, B1_Rax, B1_Ray, B1_Rsm, B2_Sa, B2_Rax, B2_Ray, B2_Rsm"},
        {8, "EC_RM_WS_BANDS_Results", "Sa_A, Sa_B, Sa_C, Sa_D, Sa_E, Sa_LW, Sa_SW"},
    };
    // Comparing the counts means a described algorithm with no row in the cases fails here, not
    // silently.
    ASSERT_EQ(resultAlgorithms().size(), cases.size());
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.table);
        const AlgorithmFields* algorithm = algorithmFields(c.code);
        ASSERT_NE(algorithm, nullptr);
        // Codes are one-based positions in resultAlgorithms: code 3 must be the very object at
        // index 2, not a copy.
        EXPECT_EQ(algorithm, &resultAlgorithms()[static_cast<std::size_t>(c.code - 1)]);
        EXPECT_EQ(static_cast<int32_t>(algorithm->algorithm), c.code);
        EXPECT_EQ(algorithm->table, c.table);
        EXPECT_EQ(joinedColumns(*algorithm), c.columns);
        // The reader copies the payload from the header into the block.
        MeasurementResult results{};
        // The block returned for a zeroed MeasurementResult must hold the whole payload, and the
        // payload must fit in 256 - 0xB4 = 76 bytes.
        EXPECT_LE(algorithm->payloadSize, algorithm->block(results).size());
        EXPECT_LE(algorithm->payloadSize, 256u - 0xB4u);
    }
    // Zero, negatives and codes past the last row have no description and give nullptr.
    for (const int32_t code : {0, 9, 10, 11, -1}) {
        EXPECT_EQ(algorithmFields(code), nullptr) << code;
    }
    // field searches only that algorithm's columns: B2_Rsm is code 7's last field, while Sa_A, a
    // column of codes 3 and 8, is not found in code 7.
    EXPECT_EQ(algorithmFields(7)->field("B2_Rsm"), &algorithmFields(7)->fields.back());
    EXPECT_EQ(algorithmFields(7)->field("Sa_A"), nullptr);
}

// Reads a payload whose k-th slot holds a value made from k, so every field must read its own
// slot: the column order is the payload's order.
TEST(ResultFields, EachFieldReadsItsOwnPlaceOfThePayload) {
    testsupport::TempFolder folder;
    for (const AlgorithmFields& algorithm : resultAlgorithms()) {
        SCOPED_TRACE(algorithm.table);
        testsupport::ResFileContent content;
        content.algorithm = static_cast<int32_t>(algorithm.algorithm);
        std::vector<double> expected;
        for (std::size_t k = 0; k < algorithm.fields.size(); ++k) {
            const ResultField& field = algorithm.fields[k];
            // Slot k is taken to start at byte 4 * k. A Float field whose slot starts at or past
            // payloadSize is expected to read 0.0. Code and SignedByte fields are expected to read
            // what was written either way.
            const bool inPayload = 4 * k < algorithm.payloadSize;
            switch (field.kind) {
            case FieldKind::Float:
                // 10.25 + k is exact in float, so the exact EXPECT_EQ on doubles holds: k = 2
                // writes 12.25F and expects 12.25.
                testsupport::appendFloat(content.payload, 10.25F + static_cast<float>(k));
                expected.push_back(inPayload ? 10.25 + static_cast<double>(k) : 0.0);
                break;
            case FieldKind::Code:
                // Each code differs by slot: k = 0 writes -3 and k = 1 writes -4.
                testsupport::appendInt32(content.payload, -3 - static_cast<int32_t>(k));
                expected.push_back(-3.0 - static_cast<double>(k));
                break;
            case FieldKind::SignedByte:
                // The byte 0xFE read as a signed byte is -2.
                content.payload.push_back(0xFE);
                expected.push_back(-2.0);
                break;
            }
        }
        // Pads the payload with zeros, or cuts it, to the 76 bytes the file holds, so slots past
        // the written fields read zero.
        content.payload.resize(76, 0);
        const auto path = testsupport::writeResFile(folder.file("a.res"), content);
        resFile record;
        std::ostringstream quiet;
        // Sends what updateFile prints to std::cout into a string, then puts the former buffer
        // back before any expectation runs.
        std::streambuf* previous = std::cout.rdbuf(quiet.rdbuf());
        record.updateFile(path.string());
        std::cout.rdbuf(previous);
        for (std::size_t k = 0; k < algorithm.fields.size(); ++k) {
            EXPECT_EQ(algorithm.fields[k].value(record.results), expected[k])
                << algorithm.fields[k].column;
        }
    }
}

} // namespace
