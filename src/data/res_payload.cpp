/*
 * Fills a MeasurementResult from the result area of a `.res` header, with one switch case per
 * algorithm code. Codes 1 to 8 copy raw header bytes from the payload offset into their own block.
 * Codes 4 to 8 then log their values through a function of their own, while codes 1 to 3 log only
 * a heading. Codes 0, 9, 10 and any other code copy nothing. readVersion3Values reads fixed float
 * slots instead.
 */
#include "data/res_payload.h"

#include "data/log_line.h"
#include "data/res_layout.h"

#include <cstddef>
#include <cstring>

namespace {

// The GM payload fills the App, Peel, Band_B and Band_C values; LW and SW are not in it.
constexpr std::size_t gmPayloadSize = offsetof(EcRmGmStdResult, Sa_LW);
// The assertion fails if the block's layout before Sa_LW changes size, which would change how many
// header bytes case 6 copies.
static_assert(gmPayloadSize == 64);

// Copies header bytes from offset 0xB4 over the start of the block without conversion. With the
// default size the whole block is overwritten, so a 20-byte block takes header bytes 0xB4 to 0xC7.
template <typename Block>
void copyPayload(const uint8_t* header, Block& block, std::size_t size = sizeof(Block)) {
    std::memcpy(&block, header + resLayout::payload, size);
}

void logEcRmKorvStd(const EcRmKorvStdResult& r) {
    logLine("CASE 4 DETECTED");
    logLine("STANDARD KORV EC/RM DETAILS:");
    logLine(">>ORA: ", r.ORa);
    logLine(">>ORQ: ", r.ORq);
    logLine(">>QUALITY: ", r.Quality);
    logLine(">>WAVINESS: ", r.Waviness);
    logLine();
}

void logEcRmVwStd(const EcRmVwStdResult& r) {
    logLine("CASE 5 DETECTED");
    logLine("VW EC/RM DETAILS: ");
    logLine(">>Wa_0p8: ", r.Wa_OP8);
    logLine(">>wsa1to5: ", r.Wsa_1_5);
    logLine();
}

void logEcRmGmStd(const EcRmGmStdResult& r) {
    logLine("CASE 6 DETECTED");
    logLine("GM EC/RM DETAILS: ");
    logLine(">>RaX_APP: ", r.Rax_App);
    logLine(">>RaX_Band_B: ", r.Rax_Band_B);
    logLine(">>RaX_Band_C: ", r.Rax_Band_C);
    logLine(">>RaX_Peel: ", r.Rax_Peel);
    logLine(">>RaY_APP: ", r.Ray_App);
    logLine(">>RaY_Band_B: ", r.Ray_Band_B);
    logLine(">>RaY_Band_C: ", r.Ray_Band_C);
    logLine(">>RaY_Peel: ", r.Ray_Peel);
    logLine(">>RsM_APP: ", r.Rsm_App);
    logLine(">>RsM_Band_B: ", r.Rsm_Band_B);
    logLine(">>RsM_Band_C: ", r.Rsm_Band_C);
    logLine(">>RsM_Peel: ", r.Rsm_Peel);
    logLine(">>Sa_APP: ", r.Sa_App);
    logLine(">>Sa_Band_B: ", r.Sa_Band_B);
    logLine(">>Sa_Band_C: ", r.Sa_Band_C);
    logLine(">>Sa_Peel: ", r.Sa_Peel);
    logLine();
}

void logEcRmORough(const EcRmORoughResult& r) {
    logLine("CASE 7 DETECTED");
    logLine("EC RM OR DETAILS: ");
    logLine(">>B1 Filter Type: ", r.B1_Filter_Type);
    logLine(">>B1 High Lim: ", r.B1_High_Limit);
    logLine(">>B1 Low Lim:", r.B1_Low_Limit);
    logLine(">>B1 RaX: ", r.B1_Rax);
    logLine(">>B1 RaY: ", r.B1_Ray);
    logLine(">>B1 RsM: ", r.B1_Rsm);
    logLine(">>B1 Sa: ", r.B1_Sa);
    logLine(">>B2 Filter Type: ", r.B2_Filter_Type);
    logLine(">>B2 High Lim: ", r.B2_High_Limit);
    logLine(">>B2 Low Lim: ", r.B2_Low_Limit);
    logLine(">>B2 RaX: ", r.B2_Rax);
    logLine(">>B2 RaY: ", r.B2_Ray);
    logLine(">>B2 Sa: ", r.B2_Sa);
    logLine();
}

void logEcRmWsBands(const WsBandsResult& r) {
    logLine("CASE 8 DETECTED");
    logLine("EC WS BANDS DETAILS: ");
    logLine(">>Sa_A: ", r.Sa_A);
    logLine(">>Sa_B: ", r.Sa_B);
    logLine(">>Sa_C: ", r.Sa_C);
    logLine(">>Sa_D: ", r.Sa_D);
    logLine("Sa_E: ", r.Sa_E);
    logLine("Sa_LW: ", r.Sa_LW);
    logLine("Sa_SW: ", r.Sa_SW);
    logLine();
}

} // namespace

// Each case names its target block directly, so the mapping from code to block lives only in this
// switch.
void readAlgorithmPayload(int32_t algorithm, const uint8_t* header, MeasurementResult& results) {
    switch (algorithm) {
    // Code 0 copies and logs nothing.
    case 0:
        break;
    // Codes 1 to 3 log a heading line only, with no values and no closing blank line.
    case 1:
        copyPayload(header, results.ccKorvStd);
        logLine("(resFile) - CC_KORV_STD");
        break;
    case 2:
        copyPayload(header, results.ccRenault);
        logLine("(resFile) - CC_RENAULT:");
        break;
    case 3:
        copyPayload(header, results.ccWsBands);
        logLine("(resFile) - CC_WS_BANDS");
        break;
    case 4:
        copyPayload(header, results.ecRmKorvStd);
        logEcRmKorvStd(results.ecRmKorvStd);
        break;
    case 5:
        copyPayload(header, results.ecRmVwStd);
        logEcRmVwStd(results.ecRmVwStd);
        break;
    case 6:
        // Only the first 64 bytes are copied, so the LW and SW values keep what they held before.
        copyPayload(header, results.ecRmGmStd, gmPayloadSize);
        logEcRmGmStd(results.ecRmGmStd);
        break;
    case 7:
        copyPayload(header, results.ecRmORough);
        logEcRmORough(results.ecRmORough);
        break;
    case 8:
        copyPayload(header, results.ecRmWsBands);
        logEcRmWsBands(results.ecRmWsBands);
        break;
    // Codes 9 and 10 are known but have no values to copy.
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
    // Slot i is the float at 0xB0 + 4·i, so slot 12 lies at 0xB0 + 48 = 0xE0. Slots 6, 8, 9 and 10
    // are never read.
    const auto at = [header](std::size_t index) {
        return resLayout::valueAt<float>(header, resLayout::version3Values + 4 * index);
    };
    auto& cc = results.ccKorvStd;
    auto& ec = results.ecRmKorvStd;
    cc.Contrast = at(0);
    cc.Sharpness = at(1);
    cc.Sharpness_Q = at(2);
    // The chained assignment writes the slot-3 value into both blocks.
    cc.Waviness = ec.Waviness = at(3);
    cc.Dimension = at(4);
    ec.ORa = at(5);
    ec.ORq = at(7);
    cc.Quality = ec.Quality = at(11);
    ec.unread[0] = at(12);
}
