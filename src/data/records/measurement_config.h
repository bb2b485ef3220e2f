// Settings of one measurement as the instrument takes them, and the enumerations whose codes
// appear in it, in result file headers and in evaluation results.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

enum class SurfaceType : int32_t { SURFNONE = 0, CCOAT = 1, ECOAT = 2, RMAT = 3, INTERIOR = 4 };

// Codes 1 to 8 carry a block of result values in MeasurementResult; 0, 9 and 10 carry none.
enum class AlgoType : int32_t {
    NONE = 0,
    CC_KORV_STD = 1,
    CC_RENAULT = 2,
    CC_WS_BANDS = 3,
    EC_RM_KORV_STD = 4,
    EC_RM_VW_STD = 5,
    EC_RM_GM_STD = 6,
    EC_RM_O_ROUGH = 7,
    EC_RM_WS_BANDS = 8,
    IN_KORV_STD = 9,
    IN_VW_STD = 10,
};

enum class Orientation : int32_t { NONE = 0, HORIZONTAL = 1, VERTICAL = 2 };

enum class FocusGear : int32_t { OPTOTUNE = 0, VARIOPTICS = 1 };

enum class MeasOption : int32_t { NONE = 0, CALIBRATION = 1, CHECKTILE = 2, DIAGNOSE = 3 };

// A band's filter; its cut-off lengths (mm) are read by type: a high pass uses the low limit, a
// low pass the high limit, a band pass both.
enum class BandFilterType : int32_t { HPF = 0, LPF = 1, BPF = 2 };

// The text the system writes and compares for a code, or nothing for a code outside the
// enumeration (codes come from files and the wire, so any 32-bit value can turn up).
std::optional<std::string_view> toText(SurfaceType code);
std::optional<std::string_view> toText(AlgoType code);
std::optional<std::string_view> toText(Orientation code);
std::optional<std::string_view> toText(FocusGear code);
std::optional<std::string_view> toText(MeasOption code);
std::optional<std::string_view> toText(BandFilterType code);

// Sixteen 32-bit fields, no gaps; the little-endian byte image is the payload of the
// measurement-configuration message, so order and widths are fixed. A value-initialised record
// is all zero.
struct MeasurementConfig {
    static constexpr std::size_t byteSize = 64;

    SurfaceType surface_type{};
    AlgoType algo_type{};
    Orientation surface_orientation{};
    Orientation instrument_orientation{};
    FocusGear focus_gear{};
    MeasOption meas_opt{};
    float voltage = 0.0F;
    float pmd_freq_x = 0.0F;
    float pmd_freq_y = 0.0F;
    int32_t indexes = 0;
    BandFilterType b1_filt{};
    BandFilterType b2_filt{};
    float b1_low = 0.0F;
    float b1_high = 0.0F;
    float b2_low = 0.0F;
    float b2_high = 0.0F;

    // The record the measurement request sends: an e-coat surface evaluated by EC_RM_O_ROUGH,
    // both orientations vertical, 24 V, band 1 a 5 mm high pass, band 2 a 2 mm low pass.
    static MeasurementConfig measurementRequest();

    // The 64-byte little-endian image of the record.
    std::array<uint8_t, byteSize> toBytes() const;
};

static_assert(sizeof(MeasurementConfig) == MeasurementConfig::byteSize);
static_assert(offsetof(MeasurementConfig, surface_type) == 0);
static_assert(offsetof(MeasurementConfig, algo_type) == 4);
static_assert(offsetof(MeasurementConfig, surface_orientation) == 8);
static_assert(offsetof(MeasurementConfig, instrument_orientation) == 12);
static_assert(offsetof(MeasurementConfig, focus_gear) == 16);
static_assert(offsetof(MeasurementConfig, meas_opt) == 20);
static_assert(offsetof(MeasurementConfig, voltage) == 24);
static_assert(offsetof(MeasurementConfig, pmd_freq_x) == 28);
static_assert(offsetof(MeasurementConfig, pmd_freq_y) == 32);
static_assert(offsetof(MeasurementConfig, indexes) == 36);
static_assert(offsetof(MeasurementConfig, b1_filt) == 40);
static_assert(offsetof(MeasurementConfig, b2_filt) == 44);
static_assert(offsetof(MeasurementConfig, b1_low) == 48);
static_assert(offsetof(MeasurementConfig, b1_high) == 52);
static_assert(offsetof(MeasurementConfig, b2_low) == 56);
static_assert(offsetof(MeasurementConfig, b2_high) == 60);
