#include "app/details_rows/details_rows.h"

#include "data/records/res_file.h"
#include "data/records/result_fields.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace zelvar {

namespace {

constexpr int labelX = 5;
constexpr int valueX = labelX + standardLabelWidth;
constexpr int wideValueWidth = 180;
constexpr int smallTextSize = 14;

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD"; // U+FFFD

// Bytes of the well-formed UTF-8 sequence that starts at `at`, or 0 when none does.
std::size_t sequenceLength(std::string_view bytes, std::size_t at) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[at + k]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : low;   // no overlong forms
        high = lead == 0xED ? 0x9F : high; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high; // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (at + length > bytes.size() || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(k) < 0x80 || byte(k) > 0xBF) {
            return 0;
        }
    }
    return length;
}

// Texts from a result file are the instrument's bytes. Valid UTF-8 is kept as it is; a byte that
// starts no well-formed sequence is shown as the replacement character, so the toolkit never
// gets a broken sequence.
std::string utf8Text(std::string_view bytes) {
    std::string text;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = sequenceLength(bytes, at);
        if (length == 0) {
            text += replacementCharacter;
            ++at;
        } else {
            text += bytes.substr(at, length);
            at += length;
        }
    }
    return text;
}

template <std::size_t N> std::string_view fieldText(const char (&field)[N]) {
    return {field, strnlen(field, N)};
}

// Fixed-point text with the given decimals, whatever the process locale; values that are not
// finite numbers read "NaN", "inf" or "-inf".
std::string numberText(double value, int decimals) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    // Room for the largest float, 39 digits, with its sign, point and decimals.
    std::array<char, 64> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value,
                                       std::chars_format::fixed, decimals);
    return {text.data(), written.ptr};
}

std::string valueText(const ResultField& field, const MeasurementResult& results) {
    return numberText(field.value(results), field.decimals) + std::string(field.unit);
}

// The single character whose code the byte holds; a zero byte gives an empty text.
std::string characterText(double code) {
    const auto byte = static_cast<char>(static_cast<int8_t>(code));
    return byte == 0 ? "" : utf8Text(std::string_view(&byte, 1));
}

int standardRowY(int row) {
    return row == 1 ? 200 : 240 + rowHeight * (row - 2);
}

DetailsRow standardRow(int row, std::string_view label, std::string value) {
    return {row,
            {std::string(label), standardLabelBox(row)},
            DetailsCell{std::move(value), standardValueBox(row)}};
}

// Row 1 names the algorithm, a fixed text rather than a value of the record.
DetailsRow algorithmRow(AlgoType algorithm, int width) {
    DetailsRow row = standardRow(1, "Algo:", std::string(toText(algorithm).value_or("")));
    row.value->box.w = width;
    return row;
}

// A label and its value in cells of their own.
DetailsRow cellRow(int row, DetailsCell label, DetailsCell value) {
    DetailsRow made{row, std::move(label), std::move(value)};
    return made;
}

DetailsRow headingRow(int row, std::string text, CellBox box) {
    return {row, {std::move(text), box}, std::nullopt};
}

// A label and its value, written smaller, at places of their own.
DetailsRow placedRow(int row, const ResultField& field, const MeasurementResult& results,
                     CellBox labelBox, CellBox valueBox) {
    return {row,
            {std::string(field.label), labelBox},
            DetailsCell{valueText(field, results), valueBox, smallTextSize}};
}

// The algorithm row, then one row in the standard layout per field with a label.
ResultView listView(const AlgorithmFields& fields, const MeasurementResult& results,
                    int algorithmValueWidth) {
    ResultView view;
    view.rows.push_back(algorithmRow(fields.algorithm, algorithmValueWidth));
    int row = 2;
    for (const ResultField& field : fields.fields) {
        if (!field.label.empty()) {
            view.rows.push_back(standardRow(row++, field.label, valueText(field, results)));
        }
    }
    return view;
}

// One row, without an algorithm row.
ResultView renaultView(const AlgorithmFields& fields, const MeasurementResult& results) {
    const ResultField& copr = fields.fields.front();
    return {{standardRow(1, copr.label, characterText(copr.value(results)))}, {}};
}

// Each value stands right after its label; the two longer labels get wider cells.
ResultView wsBandsView(const AlgorithmFields& fields, const MeasurementResult& results) {
    constexpr std::array<int, 7> labelWidths{60, 60, 60, 60, 60, 70, 70};
    ResultView view = listView(fields, results, wideValueWidth);
    for (std::size_t k = 0; k < labelWidths.size(); ++k) {
        DetailsRow& row = view.rows[k + 1];
        row.label.box.w = labelWidths[k];
        row.value->box.x = labelWidths[k] + 5;
    }
    return view;
}

ResultView vwView(const AlgorithmFields& fields, const MeasurementResult& results) {
    constexpr std::array<int, 2> labelHeights{30, 50};
    ResultView view = listView(fields, results, wideValueWidth);
    for (std::size_t k = 0; k < labelHeights.size(); ++k) {
        DetailsRow& row = view.rows[k + 1];
        row.label.box.w = 80;
        row.label.box.h = labelHeights[k];
        row.value->box.x = 85;
    }
    return view;
}

struct GmGroup {
    std::string_view heading;
    std::string_view suffix; // of the group's column names
};

constexpr std::array<GmGroup, 4> gmGroups{{
    {"Appearance (0.15 - 2mm)", "_App"},
    {"Peel  (0.15 - 15mm)", "_Peel"},
    {"Band B  (0.3 - 1mm)", "_Band_B"},
    {"Band C  (1 - 3mm)", "_Band_C"},
}};

// Four groups of a heading and two columns, Sa and Rax on the left, Rsm and Ray on the right,
// parted by the separators C, D and E.
ResultView gmView(const AlgorithmFields& fields, const MeasurementResult& results) {
    ResultView view;
    view.rows.push_back(algorithmRow(fields.algorithm, wideValueWidth));
    for (int g = 0; g < static_cast<int>(gmGroups.size()); ++g) {
        const GmGroup& group = gmGroups[static_cast<std::size_t>(g)];
        const int first = 2 + 5 * g;
        const int y = 240 + 100 * g;
        const auto field = [&](std::string_view name) -> const ResultField& {
            return *fields.field(std::string(name) + std::string(group.suffix));
        };
        view.rows.push_back(headingRow(first, std::string(group.heading), {5, y, 200, 30}));
        view.rows.push_back(
            placedRow(first + 1, field("Sa"), results, {5, y + 30, 42, 30}, {42, y + 30, 65, 30}));
        view.rows.push_back(
            placedRow(first + 2, field("Rax"), results, {5, y + 60, 42, 30}, {42, y + 60, 65, 30}));
        view.rows.push_back(placedRow(first + 3, field("Rsm"), results, {107, y + 30, 42, 30},
                                      {150, y + 30, standardValueWidth, 30}));
        view.rows.push_back(placedRow(first + 4, field("Ray"), results, {107, y + 60, 42, 30},
                                      {150, y + 60, standardValueWidth, 30}));
    }
    for (int index = 2; index <= 4; ++index) {
        view.separators.push_back({index, {5, 320 + 100 * (index - 2), 220, 20}});
    }
    return view;
}

// What a band's type and filter rows say, by its filter type.
struct BandFilter {
    std::string type;
    std::string label;
    int labelWidth;
    std::string value;
};

// A code outside the filter types reads "?" in the type and filter cells rather than leaving
// an earlier view's texts there.
BandFilter bandFilter(const ResultField& type, const ResultField& low, const ResultField& high,
                      const MeasurementResult& results) {
    const auto code = static_cast<BandFilterType>(static_cast<int32_t>(type.value(results)));
    const std::string typeText(toText(code).value_or("?"));
    switch (code) {
    case BandFilterType::HPF:
        return {typeText, "Cut-Off:", 70, valueText(low, results)};
    case BandFilterType::LPF:
        return {typeText, "Cut-Off:", 70, valueText(high, results)};
    case BandFilterType::BPF:
        return {typeText, "Bandwidth:", 90,
                numberText(low.value(results), low.decimals) + " - " + valueText(high, results)};
    }
    return {typeText, "?", 70, "?"};
}

// The text followed by the number. Appended rather than joined with '+': g++ 12 warns falsely
// about overlapping copies in a literal joined with a temporary string.
std::string joined(std::string_view text, int number) {
    std::string result(text);
    result += std::to_string(number);
    return result;
}

// Two bands parted by separator C, each a heading, its filter type, its filter and four
// roughness values.
ResultView oRoughView(const AlgorithmFields& fields, const MeasurementResult& results) {
    ResultView view;
    view.rows.push_back(algorithmRow(fields.algorithm, wideValueWidth));
    for (int band = 1; band <= 2; ++band) {
        const int first = 2 + 7 * (band - 1);
        const int y = 240 + 160 * (band - 1);
        const std::string prefix = joined("B", band) + "_";
        const auto field = [&](std::string_view name) -> const ResultField& {
            return *fields.field(prefix + std::string(name));
        };
        const ResultField& type = field("Filter_Type");
        const BandFilter filter =
            bandFilter(type, field("Low_Limit"), field("High_Limit"), results);

        view.rows.push_back(headingRow(first, joined("Band ", band), {5, y, 65, rowHeight}));
        view.rows.push_back(cellRow(
            first + 1,
            DetailsCell{std::string(type.label), {5, y + 30, standardLabelWidth, rowHeight}},
            DetailsCell{filter.type, {valueX, y + 30, standardValueWidth, rowHeight}}));
        view.rows.push_back(
            placedRow(first + 2, field("Sa"), results, {5, y + 90, 40, 30}, {45, y + 90, 70, 30}));
        view.rows.push_back(placedRow(first + 3, field("Rax"), results,
                                      {5, y + 120, band == 1 ? 37 : 40, 30},
                                      {45, y + 120, 70, 30}));
        view.rows.push_back(placedRow(first + 4, field("Rsm"), results, {110, y + 90, 42, 30},
                                      {150, y + 90, 70, 30}));
        view.rows.push_back(placedRow(first + 5, field("Ray"), results, {110, y + 120, 42, 30},
                                      {150, y + 120, 70, 30}));
        view.rows.push_back(cellRow(
            first + 6, DetailsCell{filter.label, {5, y + 60, filter.labelWidth, rowHeight}},
            DetailsCell{
                filter.value, {filter.labelWidth + 5, y + 60, 150, rowHeight}, smallTextSize}));
    }
    view.separators.push_back({2, {5, 380, 220, 20}});
    return view;
}

// Pieces of the time stamp that it is too short to hold stay empty.
std::string stampPiece(std::string_view stamp, std::size_t from, std::size_t length) {
    return from < stamp.size() ? std::string(stamp.substr(from, length)) : "";
}

// The three pieces with the separator between them; empty when the stamp has none of them.
std::string stampCell(const std::array<std::string, 3>& pieces, char separator) {
    if (std::all_of(pieces.begin(), pieces.end(), [](const auto& p) { return p.empty(); })) {
        return "";
    }
    return utf8Text(pieces[0] + separator + pieces[1] + separator + pieces[2]);
}

} // namespace

CellBox standardLabelBox(int row) {
    return {labelX, standardRowY(row), standardLabelWidth, rowHeight};
}

CellBox standardValueBox(int row) {
    return {valueX, standardRowY(row), standardValueWidth, rowHeight};
}

std::string surfaceTypeText(int32_t surfaceType) {
    const auto code = static_cast<SurfaceType>(surfaceType);
    if (code == SurfaceType::CCOAT || code == SurfaceType::ECOAT || code == SurfaceType::RMAT) {
        return std::string(*toText(code));
    }
    return "N/A";
}

CommonValues commonValues(const resFile& record, const std::string& surfaceType) {
    // YYYYMMDDhhmmss
    const std::string_view stamp = fieldText(record.timestamp);
    const std::array<std::string, 3> date{stampPiece(stamp, 6, 2), stampPiece(stamp, 4, 2),
                                          stampPiece(stamp, 0, 4)};
    const std::array<std::string, 3> time{stampPiece(stamp, 8, 2), stampPiece(stamp, 10, 2),
                                          stampPiece(stamp, 12, 2)};
    return {utf8Text(fieldText(record.partName)), surfaceType, utf8Text(fieldText(record.dataType)),
            stampCell(date, '/'), stampCell(time, ':')};
}

std::optional<AlgoType> resultViewOf(const resFile& record) {
    if (record.headerVersion == 3) {
        switch (static_cast<SurfaceType>(record.surfaceType)) {
        case SurfaceType::CCOAT:
            return AlgoType::CC_KORV_STD;
        case SurfaceType::ECOAT:
        case SurfaceType::RMAT:
            return AlgoType::EC_RM_KORV_STD;
        default:
            return std::nullopt;
        }
    }
    if (const AlgorithmFields* fields = algorithmFields(record.algorithm)) {
        return fields->algorithm;
    }
    return std::nullopt;
}

ResultView resultView(AlgoType algorithm, const MeasurementResult& results) {
    const AlgorithmFields* fields = algorithmFields(static_cast<int32_t>(algorithm));
    if (fields == nullptr) {
        return {};
    }
    ResultView view;
    switch (algorithm) {
    case AlgoType::CC_KORV_STD:
        view = listView(*fields, results, standardValueWidth);
        break;
    case AlgoType::CC_RENAULT:
        view = renaultView(*fields, results);
        break;
    case AlgoType::CC_WS_BANDS:
    case AlgoType::EC_RM_WS_BANDS:
        view = wsBandsView(*fields, results);
        break;
    case AlgoType::EC_RM_KORV_STD:
        view = listView(*fields, results, wideValueWidth);
        break;
    case AlgoType::EC_RM_VW_STD:
        view = vwView(*fields, results);
        break;
    case AlgoType::EC_RM_GM_STD:
        view = gmView(*fields, results);
        break;
    case AlgoType::EC_RM_O_ROUGH:
        view = oRoughView(*fields, results);
        break;
    default:
        break;
    }
    std::stable_sort(view.rows.begin(), view.rows.end(),
                     [](const DetailsRow& a, const DetailsRow& b) { return a.row < b.row; });
    return view;
}

} // namespace zelvar
