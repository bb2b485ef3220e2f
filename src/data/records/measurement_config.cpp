/*
 * Maps the wire codes of the measurement enumerations to their texts and packs a MeasurementConfig
 * into its fixed 64-byte message image. Each toText overload indexes one table with the enum's
 * numeric code, so a table's order is its enumeration's code order. toBytes turns every field into
 * one 32-bit word in member order, then writes each word lowest byte first.
 */
#include "data/records/measurement_config.h"

#include <bit>

namespace {

// The code is cast to its 32-bit value and used as the table index. A negative value or one at or
// past the table's size yields nothing. Example: an AlgoType code of 11 against the 11-entry table
// gives nullopt, and code 7 gives "EC_RM_O_ROUGH".
template <typename Enum, std::size_t N>
std::optional<std::string_view> lookUp(const std::array<std::string_view, N>& texts, Enum code) {
    const auto index = static_cast<int32_t>(code);
    if (index < 0 || static_cast<std::size_t>(index) >= N) {
        return std::nullopt;
    }
    return texts[static_cast<std::size_t>(index)];
}

// Entry i must be the text of code i; inserting or reordering entries would silently rename codes.
constexpr std::array<std::string_view, 5> surfaceTypeTexts{"SURFNONE", "CCOAT", "ECOAT", "RMAT",
                                                           "INTERIOR"};
constexpr std::array<std::string_view, 11> algoTypeTexts{
    "NONE",           "CC_KORV_STD",  "CC_RENAULT",   "CC_WS_BANDS",
    "EC_RM_KORV_STD", "EC_RM_VW_STD", "EC_RM_GM_STD", "EC_RM_O_ROUGH",
    "EC_RM_WS_BANDS", "IN_KORV_STD",  "IN_VW_STD"};
constexpr std::array<std::string_view, 3> orientationTexts{"NONE", "HORIZONTAL", "VERTICAL"};
constexpr std::array<std::string_view, 2> focusGearTexts{"OPTOTUNE", "VARIOPTICS"};
constexpr std::array<std::string_view, 4> measOptionTexts{"NONE", "CALIBRATION", "CHECKTILE",
                                                          "DIAGNOSE"};
constexpr std::array<std::string_view, 3> bandFilterTexts{"HPF", "LPF", "BPF"};

// Enumerations contribute their numeric code. Floats and the int32 field contribute their
// unchanged bit pattern, so a float reaches the wire as its IEEE bits, not as a rounded integer.
template <typename Field> uint32_t wordOf(Field value) {
    if constexpr (std::is_enum_v<Field>) {
        return static_cast<uint32_t>(value);
    } else {
        return std::bit_cast<uint32_t>(value);
    }
}

} // namespace

std::optional<std::string_view> toText(SurfaceType code) {
    return lookUp(surfaceTypeTexts, code);
}
std::optional<std::string_view> toText(AlgoType code) {
    return lookUp(algoTypeTexts, code);
}
std::optional<std::string_view> toText(Orientation code) {
    return lookUp(orientationTexts, code);
}
std::optional<std::string_view> toText(FocusGear code) {
    return lookUp(focusGearTexts, code);
}
std::optional<std::string_view> toText(MeasOption code) {
    return lookUp(measOptionTexts, code);
}
std::optional<std::string_view> toText(BandFilterType code) {
    return lookUp(bandFilterTexts, code);
}

// Fields not assigned here keep their zero defaults: both PMD frequencies, indexes, the band 1
// high limit and the band 2 low limit.
MeasurementConfig MeasurementConfig::measurementRequest() {
    MeasurementConfig config;
    config.surface_type = SurfaceType::ECOAT;
    config.algo_type = AlgoType::EC_RM_O_ROUGH;
    config.surface_orientation = Orientation::VERTICAL;
    config.instrument_orientation = Orientation::VERTICAL;
    config.focus_gear = FocusGear::OPTOTUNE;
    config.meas_opt = MeasOption::NONE;
    config.voltage = 24.0F;
    config.b1_filt = BandFilterType::HPF;
    config.b2_filt = BandFilterType::LPF;
    config.b1_low = 5.0F;
    config.b2_high = 2.0F;
    return config;
}

std::array<uint8_t, MeasurementConfig::byteSize> MeasurementConfig::toBytes() const {
    // The word order must follow the member offsets asserted in the header, because the receiver
    // reads the payload by position.
    const std::array<uint32_t, 16> words{wordOf(surface_type),
                                         wordOf(algo_type),
                                         wordOf(surface_orientation),
                                         wordOf(instrument_orientation),
                                         wordOf(focus_gear),
                                         wordOf(meas_opt),
                                         wordOf(voltage),
                                         wordOf(pmd_freq_x),
                                         wordOf(pmd_freq_y),
                                         wordOf(indexes),
                                         wordOf(b1_filt),
                                         wordOf(b2_filt),
                                         wordOf(b1_low),
                                         wordOf(b1_high),
                                         wordOf(b2_low),
                                         wordOf(b2_high)};
    std::array<uint8_t, byteSize> bytes{};
    // Byte i is byte i % 4 of word i / 4, lowest first, so the image is little-endian whatever the
    // host's byte order. Example: i = 25 is the second-lowest byte of word 6, the voltage.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(words[i / 4] >> (8 * (i % 4)));
    }
    return bytes;
}
