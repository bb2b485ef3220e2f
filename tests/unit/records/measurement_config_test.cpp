/*
 * Checks the measurement configuration record from three sides: the text each enumeration code
 * maps to, what a value-initialised record reads as, and the 64-byte image toBytes produces. The
 * code-to-text table is probed one past each last code, and for some types at negative codes,
 * where no text must come back. The byte-image tests compare against a fixed image for the
 * measurement request preset and against a raw memory copy of a record filled with arbitrary
 * values. This ties toBytes to the record's in-memory field layout.
 */
#include "data/records/measurement_config.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// One row of the table: a label for failure messages, the text toText gave, and the text expected,
// where no value means the code has no name.
struct TextCase {
    const char* what;
    std::optional<std::string_view> text;
    std::optional<std::string_view> expected;
};

// Each enumeration is checked at every named code and just past its last code; SurfaceType,
// AlgoType and BandFilterType are also checked below zero, with INT32_MIN as the most negative
// int32_t value.
TEST(MeasurementConfig, EnumerationTextsFollowTheirCodes) {
    const std::vector<TextCase> cases{
        {"SurfaceType 0", toText(SurfaceType{0}), "SURFNONE"},
        {"SurfaceType 1", toText(SurfaceType{1}), "CCOAT"},
        {"SurfaceType 2", toText(SurfaceType{2}), "ECOAT"},
        {"SurfaceType 3", toText(SurfaceType{3}), "RMAT"},
        {"SurfaceType 4", toText(SurfaceType{4}), "INTERIOR"},
        {"SurfaceType 5", toText(SurfaceType{5}), std::nullopt},
        {"SurfaceType -1", toText(SurfaceType{-1}), std::nullopt},
        {"AlgoType 0", toText(AlgoType{0}), "NONE"},
        {"AlgoType 1", toText(AlgoType{1}), "CC_KORV_STD"},
        {"AlgoType 2", toText(AlgoType{2}), "CC_RENAULT"},
        {"AlgoType 3", toText(AlgoType{3}), "CC_WS_BANDS"},
        {"AlgoType 4", toText(AlgoType{4}), "EC_RM_KORV_STD"},
        {"AlgoType 5", toText(AlgoType{5}), "EC_RM_VW_STD"},
        {"AlgoType 6", toText(AlgoType{6}), "EC_RM_GM_STD"},
        {"AlgoType 7", toText(AlgoType{7}), "EC_RM_O_ROUGH"},
        {"AlgoType 8", toText(AlgoType{8}), "EC_RM_WS_BANDS"},
        {"AlgoType 9", toText(AlgoType{9}), "IN_KORV_STD"},
        {"AlgoType 10", toText(AlgoType{10}), "IN_VW_STD"},
        {"AlgoType 11", toText(AlgoType{11}), std::nullopt},
        {"AlgoType min", toText(AlgoType{INT32_MIN}), std::nullopt},
        {"Orientation 0", toText(Orientation{0}), "NONE"},
        {"Orientation 1", toText(Orientation{1}), "HORIZONTAL"},
        {"Orientation 2", toText(Orientation{2}), "VERTICAL"},
        {"Orientation 3", toText(Orientation{3}), std::nullopt},
        {"FocusGear 0", toText(FocusGear{0}), "OPTOTUNE"},
        {"FocusGear 1", toText(FocusGear{1}), "VARIOPTICS"},
        {"FocusGear 2", toText(FocusGear{2}), std::nullopt},
        {"MeasOption 0", toText(MeasOption{0}), "NONE"},
        {"MeasOption 1", toText(MeasOption{1}), "CALIBRATION"},
        {"MeasOption 2", toText(MeasOption{2}), "CHECKTILE"},
        {"MeasOption 3", toText(MeasOption{3}), "DIAGNOSE"},
        {"MeasOption 4", toText(MeasOption{4}), std::nullopt},
        {"BandFilterType 0", toText(BandFilterType{0}), "HPF"},
        {"BandFilterType 1", toText(BandFilterType{1}), "LPF"},
        {"BandFilterType 2", toText(BandFilterType{2}), "BPF"},
        {"BandFilterType 3", toText(BandFilterType{3}), std::nullopt},
        {"BandFilterType -1", toText(BandFilterType{-1}), std::nullopt},
    };
    // Optionals compare equal when both are empty or both hold equal text, so one loop covers
    // named and unnamed codes; the label is streamed into each failure.
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, c.expected) << c.what;
    }
}

TEST(MeasurementConfig, AllZeroRecordReadsAsTheFirstCodes) {
    // Value-initialisation sets every field to zero, so each enumeration holds code 0 and each
    // number holds 0.
    const MeasurementConfig config{};
    EXPECT_EQ(toText(config.surface_type), "SURFNONE");
    EXPECT_EQ(toText(config.algo_type), "NONE");
    EXPECT_EQ(toText(config.surface_orientation), "NONE");
    EXPECT_EQ(toText(config.instrument_orientation), "NONE");
    EXPECT_EQ(toText(config.focus_gear), "OPTOTUNE");
    EXPECT_EQ(toText(config.meas_opt), "NONE");
    EXPECT_EQ(toText(config.b1_filt), "HPF");
    EXPECT_EQ(toText(config.b2_filt), "HPF");
    // With every field zero, every byte of the image must be zero as well.
    const auto bytes = config.toBytes();
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; }));
}

// measurementRequest() is a preset record; the expected image lists its sixteen fields in field
// order, four bytes each, as the trailing comments name them.
TEST(MeasurementConfig, MeasurementRequestByteImage) {
    // clang-format off
    const std::array<uint8_t, 64> expected{
        0x02, 0, 0, 0,  0x07, 0, 0, 0,  0x02, 0, 0, 0,     0x02, 0, 0, 0,    // ECOAT, O_ROUGH, V, V
        0, 0, 0, 0,     0, 0, 0, 0,     0, 0, 0xC0, 0x41,  0, 0, 0, 0,       // OPTOTUNE, NONE, 24 V
        0, 0, 0, 0,     0, 0, 0, 0,     0, 0, 0, 0,        0x01, 0, 0, 0,    // 0, 0, HPF, LPF
        0, 0, 0xA0, 0x40, 0, 0, 0, 0,   0, 0, 0, 0,        0, 0, 0, 0x40,    // 5, 0, 0, 2 mm
    };
    // clang-format on
    EXPECT_EQ(MeasurementConfig::measurementRequest().toBytes(), expected);
}

// The byte image must follow the field layout, field for field, whatever values they hold.
TEST(MeasurementConfig, ByteImageMatchesTheFieldLayout) {
    // Codes outside each enumeration's range, a negative code, a code with four distinct bytes,
    // INT32_MAX and varied floats show that toBytes copies each field's raw bits instead of
    // checking or converting them.
    const MeasurementConfig config{SurfaceType{1},
                                   AlgoType{-2},
                                   Orientation{3},
                                   Orientation{0x01020304},
                                   FocusGear{5},
                                   MeasOption{6},
                                   7.5F,
                                   -8.25F,
                                   1e-30F,
                                   0x7FFFFFFF,
                                   BandFilterType{11},
                                   BandFilterType{12},
                                   13.0F,
                                   -14.0F,
                                   15.5F,
                                   16.0F};
    // Zero-initialised, so any bytes past the record would be expected as zeros; memcpy takes the
    // record exactly as it lies in memory, padding included.
    std::array<uint8_t, 64> memoryImage{};
    std::memcpy(memoryImage.data(), &config, sizeof config);
    EXPECT_EQ(config.toBytes(), memoryImage);
}

} // namespace
