/*
 * Builds, at compile time, one table that describes the result values of each of the eight
 * algorithm codes, and answers lookups into it. Each field entry is made from a pointer to a
 * MeasurementResult block and a member of that block. The member's name becomes the column, its
 * type becomes the FieldKind, and a generated function reads it as a double. Each algorithm entry
 * ties its field list to the table name, a byte view of its block, the payload size and the lines
 * the reader logs. algorithmFields finds an entry by its position, so the array order is the code
 * order.
 */
#include "data/records/result_fields.h"

#include <algorithm>
#include <array>
#include <type_traits>
#include <utility>

namespace {

// The type of the record's block that `block` points at.
template <auto block>
using BlockOf = std::remove_reference_t<decltype(std::declval<MeasurementResult&>().*block)>;

// Reads through the block pointer, then the member pointer, as (results.*block).*member, and
// widens the value to double. One instance exists per field, and ResultField::read points to it.
template <auto block, auto member> double readMember(const MeasurementResult& results) {
    return static_cast<double>(results.*block.*member);
}

// Chooses the kind from the member's declared type at compile time, after stripping const and
// reference: float gives Float, int32_t gives Code and int8_t gives SignedByte.
template <auto block, auto member> constexpr FieldKind kindOf() {
    using Value =
        std::remove_cvref_t<decltype(std::declval<const MeasurementResult&>().*block.*member)>;
    if constexpr (std::is_same_v<Value, float>) {
        return FieldKind::Float;
    } else if constexpr (std::is_same_v<Value, int32_t>) {
        return FieldKind::Code;
    } else {
        // Any other member type stops compilation here, so a field of a new type needs a new
        // FieldKind first.
        static_assert(std::is_same_v<Value, int8_t>, "a result value is a float or an integer");
        return FieldKind::SignedByte;
    }
}

// The braces follow ResultField's member order, which leaves stored at its default of true.
template <auto block, auto member>
constexpr ResultField makeField(std::string_view column, std::string_view label,
                                std::string_view unit, int decimals) {
    return {column, kindOf<block, member>(), &readMember<block, member>, label, unit, decimals};
}

// The column is the member's own name, so the two cannot drift apart.
#define RESULT_FIELD(block, member, label, unit, decimals)                                         \
    makeField<block, &BlockOf<block>::member>(#member, label, unit, decimals)

// Clears stored so the measurement writer skips the column, while the panel and the log still use
// the field.
constexpr ResultField withoutStorage(ResultField field) {
    field.stored = false;
    return field;
}

// Views the whole block as raw bytes, sizeof the block long. readAlgorithmPayload copies
// payloadSize bytes into the start of this span, so payloadSize must not exceed the span's size.
template <auto block> std::span<uint8_t> blockBytes(MeasurementResult& results) {
    auto& values = results.*block;
    return {reinterpret_cast<uint8_t*>(&values), sizeof values};
}

// Finds the column's index at compile time and pairs it with the log text. For ecRmKorvFields,
// "Quality" is found at index 3. The first match wins, which is enough because each column is a
// member name of a single block.
template <std::size_t N>
consteval LoggedValue logged(const std::array<ResultField, N>& fields, std::string_view text,
                             std::string_view column) {
    for (std::size_t i = 0; i < N; ++i) {
        if (fields[i].column == column) {
            return {text, i};
        }
    }
    // A throw reached inside a consteval call is not a constant expression, so a misspelt column
    // in a log list fails compilation instead of logging the wrong value.
    throw "a logged value names a column that the algorithm does not have";
}

constexpr std::string_view micrometres = "\xC2\xB5m";        // µm, no blank
constexpr std::string_view spacedMicrometres = " \xC2\xB5m"; // " µm"
constexpr std::string_view millimetres = "mm";
constexpr std::string_view spacedMillimetres = " mm";
constexpr std::string_view percent = " %";

// Each block pointer serves both RESULT_FIELD and blockBytes, so the fields and the byte view
// always name the same record member.
constexpr auto ccKorv = &MeasurementResult::ccKorvStd;
// Harmony has an empty label, so it gets no panel row of its own, yet it stays a stored column.
constexpr std::array ccKorvFields{
    RESULT_FIELD(ccKorv, Contrast, "C:", percent, 1),
    RESULT_FIELD(ccKorv, Sharpness, "S:", percent, 1),
    RESULT_FIELD(ccKorv, Sharpness_Q, "Sq:", percent, 1),
    RESULT_FIELD(ccKorv, Waviness, "W:", "", 1),
    RESULT_FIELD(ccKorv, Dimension, "D:", spacedMillimetres, 1),
    RESULT_FIELD(ccKorv, Quality, "Q:", percent, 1),
    RESULT_FIELD(ccKorv, Harmony, "", "", 1),
};
// Algorithms with only a heading pass an empty value list, so the reader logs this line and
// nothing after it.
constexpr std::array<std::string_view, 1> ccKorvHeading{"(resFile) - CC_KORV_STD"};

constexpr auto ccRenault = &MeasurementResult::ccRenault;
constexpr std::array ccRenaultFields{
    RESULT_FIELD(ccRenault, COPR, "COPR:", "", 0),
};
constexpr std::array<std::string_view, 1> ccRenaultHeading{"(resFile) - CC_RENAULT:"};

// CC_WS_BANDS and EC_RM_WS_BANDS carry the same values in blocks of their own.
template <auto block> constexpr std::array<ResultField, 7> wsBandsFields() {
    // Both WS_BANDS lists come from this one template, which compiles only while both block types
    // have members with these seven names.
    return {
        RESULT_FIELD(block, Sa_A, "Sa_A:", micrometres, 3),
        RESULT_FIELD(block, Sa_B, "Sa_B:", micrometres, 3),
        RESULT_FIELD(block, Sa_C, "Sa_C:", micrometres, 3),
        RESULT_FIELD(block, Sa_D, "Sa_D:", micrometres, 3),
        RESULT_FIELD(block, Sa_E, "Sa_E:", micrometres, 3),
        RESULT_FIELD(block, Sa_LW, "Sa_LW:", micrometres, 3),
        RESULT_FIELD(block, Sa_SW, "Sa_SW:", micrometres, 3),
    };
}

constexpr auto ccWsBands = &MeasurementResult::ccWsBands;
constexpr auto ccWsBandsFields = wsBandsFields<ccWsBands>();
constexpr std::array<std::string_view, 1> ccWsBandsHeading{"(resFile) - CC_WS_BANDS"};

constexpr auto ecRmKorv = &MeasurementResult::ecRmKorvStd;
// The list is in column order, so Quality stays last even though the writer skips it.
constexpr std::array ecRmKorvFields{
    RESULT_FIELD(ecRmKorv, ORa, "ORa:", spacedMicrometres, 1),
    RESULT_FIELD(ecRmKorv, ORq, "ORq:", spacedMicrometres, 1),
    RESULT_FIELD(ecRmKorv, Waviness, "W:", "", 1),
    // The table has a Quality column, but the writer leaves it empty.
    withoutStorage(RESULT_FIELD(ecRmKorv, Quality, "Q:", percent, 1)),
};
constexpr std::array<std::string_view, 2> ecRmKorvHeading{"CASE 4 DETECTED",
                                                          "STANDARD KORV EC/RM DETAILS:"};
// The log order is set here, not by the field order: Waviness comes before Quality in the table
// but is logged after it.
constexpr std::array ecRmKorvLog{
    logged(ecRmKorvFields, ">>ORA: ", "ORa"),
    logged(ecRmKorvFields, ">>ORQ: ", "ORq"),
    logged(ecRmKorvFields, ">>QUALITY: ", "Quality"),
    logged(ecRmKorvFields, ">>WAVINESS: ", "Waviness"),
};

constexpr auto ecRmVw = &MeasurementResult::ecRmVwStd;
constexpr std::array ecRmVwFields{
    RESULT_FIELD(ecRmVw, Wa_OP8, "Wa 0.8:", spacedMicrometres, 1),
    RESULT_FIELD(ecRmVw, Wsa_1_5, "Wsa 1-5:", spacedMicrometres, 1),
};
constexpr std::array<std::string_view, 2> ecRmVwHeading{"CASE 5 DETECTED", "VW EC/RM DETAILS: "};
constexpr std::array ecRmVwLog{
    logged(ecRmVwFields, ">>Wa_0p8: ", "Wa_OP8"),
    logged(ecRmVwFields, ">>wsa1to5: ", "Wsa_1_5"),
};

// The panel shows the App, Peel, Band_B and Band_C groups; LW and SW have no row.
constexpr auto ecRmGm = &MeasurementResult::ecRmGmStd;
// Labels such as "Sa:" repeat from group to group, so a label alone does not identify a field; the
// column does.
constexpr std::array ecRmGmFields{
    RESULT_FIELD(ecRmGm, Sa_App, "Sa:", micrometres, 3),
    RESULT_FIELD(ecRmGm, Rax_App, "Rax:", micrometres, 3),
    RESULT_FIELD(ecRmGm, Ray_App, "Ray:", micrometres, 3),
    RESULT_FIELD(ecRmGm, Rsm_App, "Rsm:", millimetres, 3),
    RESULT_FIELD(ecRmGm, Sa_Peel, "Sa:", micrometres, 3),
    RESULT_FIELD(ecRmGm, Rax_Peel, "Rax:", micrometres, 3),
    RESULT_FIELD(ecRmGm, Ray_Peel, "Ray:", micrometres, 3),
    RESULT_FIELD(ecRmGm, Rsm_Peel, "Rsm:", millimetres, 3),
    RESULT_FIELD(ecRmGm, Sa_Band_B, "Sa:", micrometres, 3),
    RESULT_FIELD(ecRmGm, Rax_Band_B, "Rax:", micrometres, 3),
    RESULT_FIELD(ecRmGm, Ray_Band_B, "Ray:", micrometres, 3),
    RESULT_FIELD(ecRmGm, Rsm_Band_B, "Rsm:", millimetres, 3),
    RESULT_FIELD(ecRmGm, Sa_Band_C, "Sa:", micrometres, 3),
    RESULT_FIELD(ecRmGm, Rax_Band_C, "Rax:", micrometres, 3),
    RESULT_FIELD(ecRmGm, Ray_Band_C, "Ray:", micrometres, 3),
    RESULT_FIELD(ecRmGm, Rsm_Band_C, "Rsm:", millimetres, 3),
    RESULT_FIELD(ecRmGm, Sa_LW, "", micrometres, 3),
    RESULT_FIELD(ecRmGm, Rax_LW, "", micrometres, 3),
    RESULT_FIELD(ecRmGm, Ray_LW, "", micrometres, 3),
    RESULT_FIELD(ecRmGm, Rsm_LW, "", millimetres, 3),
    RESULT_FIELD(ecRmGm, Sa_SW, "", micrometres, 3),
    RESULT_FIELD(ecRmGm, Rax_SW, "", micrometres, 3),
    RESULT_FIELD(ecRmGm, Ray_SW, "", micrometres, 3),
    RESULT_FIELD(ecRmGm, Rsm_SW, "", millimetres, 3),
};
// A GM payload fills the four shown groups only; LW and SW keep their values.
constexpr std::size_t gmPayloadSize = offsetof(EcRmGmStdResult, Sa_LW);
// The sixteen values ahead of Sa_LW take 64 bytes. The assertion fails if that prefix changes
// size, which would change how much of the header a GM payload copies.
static_assert(gmPayloadSize == 64);
constexpr std::array<std::string_view, 2> ecRmGmHeading{"CASE 6 DETECTED", "GM EC/RM DETAILS: "};
// Ordered by log text rather than by field order, with no lines for the LW and SW values.
constexpr std::array ecRmGmLog{
    logged(ecRmGmFields, ">>RaX_APP: ", "Rax_App"),
    logged(ecRmGmFields, ">>RaX_Band_B: ", "Rax_Band_B"),
    logged(ecRmGmFields, ">>RaX_Band_C: ", "Rax_Band_C"),
    logged(ecRmGmFields, ">>RaX_Peel: ", "Rax_Peel"),
    logged(ecRmGmFields, ">>RaY_APP: ", "Ray_App"),
    logged(ecRmGmFields, ">>RaY_Band_B: ", "Ray_Band_B"),
    logged(ecRmGmFields, ">>RaY_Band_C: ", "Ray_Band_C"),
    logged(ecRmGmFields, ">>RaY_Peel: ", "Ray_Peel"),
    logged(ecRmGmFields, ">>RsM_APP: ", "Rsm_App"),
    logged(ecRmGmFields, ">>RsM_Band_B: ", "Rsm_Band_B"),
    logged(ecRmGmFields, ">>RsM_Band_C: ", "Rsm_Band_C"),
    logged(ecRmGmFields, ">>RsM_Peel: ", "Rsm_Peel"),
    logged(ecRmGmFields, ">>Sa_APP: ", "Sa_App"),
    logged(ecRmGmFields, ">>Sa_Band_B: ", "Sa_Band_B"),
    logged(ecRmGmFields, ">>Sa_Band_C: ", "Sa_Band_C"),
    logged(ecRmGmFields, ">>Sa_Peel: ", "Sa_Peel"),
};

// The limits have no row label of their own: the band's filter row shows them, labelled and
// chosen by the band's filter type.
constexpr auto ecRmORough = &MeasurementResult::ecRmORough;
// The order is the table's column order: first both filter types, then the four limits, then each
// band's four values.
constexpr std::array ecRmORoughFields{
    RESULT_FIELD(ecRmORough, B1_Filter_Type, "Type:", "", 0),
    RESULT_FIELD(ecRmORough, B2_Filter_Type, "Type:", "", 0),
    RESULT_FIELD(ecRmORough, B1_Low_Limit, "", millimetres, 2),
    RESULT_FIELD(ecRmORough, B1_High_Limit, "", millimetres, 2),
    RESULT_FIELD(ecRmORough, B2_Low_Limit, "", millimetres, 2),
    RESULT_FIELD(ecRmORough, B2_High_Limit, "", millimetres, 2),
    RESULT_FIELD(ecRmORough, B1_Sa, "Sa:", micrometres, 3),
    RESULT_FIELD(ecRmORough, B1_Rax, "Rax:", micrometres, 3),
    RESULT_FIELD(ecRmORough, B1_Ray, "Ray:", micrometres, 3),
    RESULT_FIELD(ecRmORough, B1_Rsm, "Rsm:", millimetres, 3),
    RESULT_FIELD(ecRmORough, B2_Sa, "Sa:", micrometres, 3),
    RESULT_FIELD(ecRmORough, B2_Rax, "Rax:", micrometres, 3),
    RESULT_FIELD(ecRmORough, B2_Ray, "Ray:", micrometres, 3),
    RESULT_FIELD(ecRmORough, B2_Rsm, "Rsm:", millimetres, 3),
};
constexpr std::array<std::string_view, 2> ecRmORoughHeading{"CASE 7 DETECTED",
                                                            "EC RM OR DETAILS: "};
// The log has no line for B2_Rsm.
constexpr std::array ecRmORoughLog{
    logged(ecRmORoughFields, ">>B1 Filter Type: ", "B1_Filter_Type"),
    logged(ecRmORoughFields, ">>B1 High Lim: ", "B1_High_Limit"),
    logged(ecRmORoughFields, ">>B1 Low Lim:", "B1_Low_Limit"),
    logged(ecRmORoughFields, ">>B1 RaX: ", "B1_Rax"),
    logged(ecRmORoughFields, ">>B1 RaY: ", "B1_Ray"),
    logged(ecRmORoughFields, ">>B1 RsM: ", "B1_Rsm"),
    logged(ecRmORoughFields, ">>B1 Sa: ", "B1_Sa"),
    logged(ecRmORoughFields, ">>B2 Filter Type: ", "B2_Filter_Type"),
    logged(ecRmORoughFields, ">>B2 High Lim: ", "B2_High_Limit"),
    logged(ecRmORoughFields, ">>B2 Low Lim: ", "B2_Low_Limit"),
    logged(ecRmORoughFields, ">>B2 RaX: ", "B2_Rax"),
    logged(ecRmORoughFields, ">>B2 RaY: ", "B2_Ray"),
    logged(ecRmORoughFields, ">>B2 Sa: ", "B2_Sa"),
};

constexpr auto ecRmWsBands = &MeasurementResult::ecRmWsBands;
constexpr auto ecRmWsBandsFields = wsBandsFields<ecRmWsBands>();
constexpr std::array<std::string_view, 2> ecRmWsBandsHeading{"CASE 8 DETECTED",
                                                             "EC WS BANDS DETAILS: "};
// One line per field, in field order.
constexpr std::array ecRmWsBandsLog{
    logged(ecRmWsBandsFields, ">>Sa_A: ", "Sa_A"), logged(ecRmWsBandsFields, ">>Sa_B: ", "Sa_B"),
    logged(ecRmWsBandsFields, ">>Sa_C: ", "Sa_C"), logged(ecRmWsBandsFields, ">>Sa_D: ", "Sa_D"),
    logged(ecRmWsBandsFields, "Sa_E: ", "Sa_E"),   logged(ecRmWsBandsFields, "Sa_LW: ", "Sa_LW"),
    logged(ecRmWsBandsFields, "Sa_SW: ", "Sa_SW"),
};

// Entry i describes algorithm code i + 1, because algorithmFields indexes by code − 1. Moving an
// entry would send a code's payload into another block. Only the GM entry gives a payload size
// below its block's size.
constexpr std::array<AlgorithmFields, 8> algorithms{{
    {AlgoType::CC_KORV_STD,
     "CC_KORV_Results",
     ccKorvFields,
     &blockBytes<ccKorv>,
     sizeof(CcKorvStdResult),
     ccKorvHeading,
     {}},
    {AlgoType::CC_RENAULT,
     "CC_RENAULT_Results",
     ccRenaultFields,
     &blockBytes<ccRenault>,
     sizeof(CcRenaultResult),
     ccRenaultHeading,
     {}},
    {AlgoType::CC_WS_BANDS,
     "CC_WS_BANDS_Results",
     ccWsBandsFields,
     &blockBytes<ccWsBands>,
     sizeof(CcWsBandsResult),
     ccWsBandsHeading,
     {}},
    {AlgoType::EC_RM_KORV_STD, "EC_RM_KORV_Results", ecRmKorvFields, &blockBytes<ecRmKorv>,
     sizeof(EcRmKorvStdResult), ecRmKorvHeading, ecRmKorvLog},
    {AlgoType::EC_RM_VW_STD, "EC_RM_VW_Results", ecRmVwFields, &blockBytes<ecRmVw>,
     sizeof(EcRmVwStdResult), ecRmVwHeading, ecRmVwLog},
    {AlgoType::EC_RM_GM_STD, "EC_RM_GM_Results", ecRmGmFields, &blockBytes<ecRmGm>, gmPayloadSize,
     ecRmGmHeading, ecRmGmLog},
    {AlgoType::EC_RM_O_ROUGH, "EC_RM_O_ROUGH_Results", ecRmORoughFields, &blockBytes<ecRmORough>,
     sizeof(EcRmORoughResult), ecRmORoughHeading, ecRmORoughLog},
    {AlgoType::EC_RM_WS_BANDS, "EC_RM_WS_BANDS_Results", ecRmWsBandsFields,
     &blockBytes<ecRmWsBands>, sizeof(WsBandsResult), ecRmWsBandsHeading, ecRmWsBandsLog},
}};

} // namespace

// A linear search by column name. The result points into a namespace-scope array, so it stays
// valid for the whole run.
const ResultField* AlgorithmFields::field(std::string_view column) const {
    const auto found = std::find_if(fields.begin(), fields.end(),
                                    [column](const ResultField& f) { return f.column == column; });
    return found == fields.end() ? nullptr : &*found;
}

// The span covers the whole static array, in code order.
std::span<const AlgorithmFields> resultAlgorithms() {
    return algorithms;
}

const AlgorithmFields* algorithmFields(int32_t code) {
    // Code 0, negative codes and codes above 8 give null. Code 9 fails the upper bound, while code
    // 6 maps to algorithms[5], the GM entry.
    if (code < 1 || code > static_cast<int32_t>(algorithms.size())) {
        return nullptr;
    }
    return &algorithms[static_cast<std::size_t>(code - 1)];
}
