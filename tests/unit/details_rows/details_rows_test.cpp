/*
 * Tests that turn a written result header into the texts and cell layouts of the details panel.
 * Each case writes a header with the support writer and reads it back into a resFile the way the
 * open action does. It then checks commonValues, resultViewOf or resultView against rows rebuilt
 * by the local helpers (row, standard, algo, heading, gmGroup, oRoughBand). Those helpers
 * hard-code every cell box and text size, so any layout change in the code under test must be
 * matched here.
 */
#include "app/details_rows/details_rows.h"

#include "data/records/res_file.h"
#include "tests/support/res_writer.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::ResFileContent;
using testsupport::TextField;
using zelvar::CellBox;
using zelvar::DetailsCell;
using zelvar::DetailsRow;
using zelvar::DetailsSeparator;

const std::string micro = "\xC2\xB5";           // UTF-8 micro sign
// Expected in place of each byte that is not valid UTF-8, one replacement per stray byte, as the
// stray-bytes and COPR cases show.
const std::string replacement = "\xEF\xBF\xBD"; // U+FFFD

// Writes the header as a file and reads it as the open action does, into `record`.
class DetailsRowsTest : public ::testing::Test {
  protected:
    // Swaps std::cout's buffer for a discarded one while updateFile runs, so its console output
    // stays out of the test log, then puts the previous buffer back. Taking the record by
    // reference lets a caller preset fields before the read.
    void read(resFile& record, const ResFileContent& content) {
        const auto path = testsupport::writeResFile(folder.file("r.res"), content);
        std::ostringstream quiet;
        std::streambuf* previous = std::cout.rdbuf(quiet.rdbuf());
        record.updateFile(path.string());
        std::cout.rdbuf(previous);
    }
    // Convenience form for cases that start from a default-constructed record.
    resFile read(const ResFileContent& content) {
        resFile record;
        read(record, content);
        return record;
    }

    // Every read writes the same r.res in this folder, so each case overwrites the file of the one
    // before.
    testsupport::TempFolder folder;
};

// Only the timestamp, part name, data type and surface type are set; every other field keeps the
// ResFileContent default.
ResFileContent described(const std::string& stamp, const std::string& part,
                         const std::string& dataType, int32_t surfaceType) {
    ResFileContent content;
    content.timestamp = TextField::of(stamp);
    content.partName = TextField::of(part);
    content.dataType = TextField::of(dataType);
    content.surfaceType = surfaceType;
    return content;
}

struct CommonCase {
    const char* what;
    ResFileContent content;
    zelvar::CommonValues expected;
};

TEST_F(DetailsRowsTest, CommonRows) {
    // A full stamp splits as year 2020, month 07, day 04, hour 15, minute 30, second 12, giving
    // "04/07/2020" and "15:30:12". A short stamp leaves its missing parts empty but keeps the
    // separators: "2020070415" gives "15::", and "2020" gives "//2020" with no time. Surface types
    // 1, 2 and 3 read as CCOAT, ECOAT and RMAT, and 0, 4, 99 and -1 as N/A. A stray byte is
    // replaced only after the split, so the month slot of the last case keeps its 7.
    const std::vector<CommonCase> cases{
        {"full stamp",
         described("20200704153012", "door", "HEIGHT", 1),
         {"door", "CCOAT", "HEIGHT", "04/07/2020", "15:30:12"}},
        {"12 characters",
         described("202007041530", "p", "d", 2),
         {"p", "ECOAT", "d", "04/07/2020", "15:30:"}},
        {"13 characters",
         described("2020070415301", "p", "d", 3),
         {"p", "RMAT", "d", "04/07/2020", "15:30:1"}},
        {"10 characters",
         described("2020070415", "p", "d", 0),
         {"p", "N/A", "d", "04/07/2020", "15::"}},
        {"year only", described("2020", "p", "d", 4), {"p", "N/A", "d", "//2020", ""}},
        {"no stamp", described("", "", "", -1), {"", "N/A", "", "", ""}},
        {"valid UTF-8 kept",
         described("20200704153012", "T\xC3\xBCr \xE2\x82\xAC", "d", 99),
         {"T\xC3\xBCr \xE2\x82\xAC", "N/A", "d", "04/07/2020", "15:30:12"}},
        {"stray bytes replaced",
         described("2020\xFF"
                   "704153012",
                   "T\xFCr", "\xE2\x82", 1),
         {"T" + replacement + "r", "CCOAT", replacement + replacement,
          "04/" + replacement + "7/2020", "15:30:12"}},
    };
    for (const CommonCase& c : cases) {
        SCOPED_TRACE(c.what);
        const resFile record = read(c.content);
        // The surface text is worked out from the surface type the read left in the record and
        // passed in, so this also checks surfaceTypeText.
        EXPECT_EQ(zelvar::commonValues(record, zelvar::surfaceTypeText(record.surfaceType)),
                  c.expected);
    }
}

struct DispatchCase {
    int32_t version;
    int32_t surfaceType;
    int32_t algorithm;
    std::optional<AlgoType> view;
};

TEST_F(DetailsRowsTest, ViewByVersionSurfaceTypeAndAlgorithm) {
    // Under version 3 only the surface type decides: 1 gives CC_KORV_STD, 2 and 3 give
    // EC_RM_KORV_STD, and 0 or 4 give no view. From version 4 the algorithm code decides: 1, 4, 7
    // and 8 give the views listed, and 0, 9, 10, 11 and -1 give none.
    const std::vector<DispatchCase> cases{
        // A version-3 header holds no algorithm code; the one an earlier file left is ignored.
        {3, 1, 6, AlgoType::CC_KORV_STD},
        {3, 2, 6, AlgoType::EC_RM_KORV_STD},
        {3, 3, 1, AlgoType::EC_RM_KORV_STD},
        {3, 4, 1, std::nullopt},
        {3, 0, 1, std::nullopt},
        {4, 2, 0, std::nullopt},
        {4, 2, 9, std::nullopt},
        {4, 2, 10, std::nullopt},
        {4, 2, 11, std::nullopt},
        {4, 2, -1, std::nullopt},
        {4, 0, 1, AlgoType::CC_KORV_STD},
        {4, 1, 4, AlgoType::EC_RM_KORV_STD},
        {4, 2, 7, AlgoType::EC_RM_O_ROUGH},
        {5, 2, 8, AlgoType::EC_RM_WS_BANDS},
    };
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << ", surface " << c.surfaceType
                                        << ", algorithm " << c.algorithm);
        resFile record;
        // The record goes to read by reference, so this preset reaches updateFile and stays in
        // place if the header does not overwrite it.
        record.algorithm = c.algorithm;
        ResFileContent content = described("20200704153012", "p", "d", c.surfaceType);
        content.headerVersion = c.version;
        content.algorithm = c.algorithm;
        read(record, content);
        EXPECT_EQ(zelvar::resultViewOf(record), c.view);
    }
}

// Builds a row with a label cell and a value cell. The text size defaults to 16, while the GM and
// O_ROUGH groups pass 14.
DetailsRow row(int n, const std::string& label, CellBox labelBox, const std::string& value,
               CellBox valueBox, int valueSize = 16) {
    return {n, {label, labelBox}, DetailsCell{value, valueBox, valueSize}};
}

// A row in the standard layout.
DetailsRow standard(int n, const std::string& label, const std::string& value) {
    // Row 1 sits at y 200, row 2 at 240, and each later row 30 lower: row 4 is at 240 + 30 * 2 =
    // 300. The value box starts where the 50-wide label box ends, at 5 + 50 = 55.
    const int y = n == 1 ? 200 : 240 + 30 * (n - 2);
    return row(n, label, {5, y, 50, 30}, value, {55, y, 130, 30});
}

// The algorithm row is always row 1 at y 200. Its value width defaults to 180, and only
// CC_KORV_STD asks for 130.
DetailsRow algo(const std::string& name, int width = 180) {
    return row(1, "Algo:", {5, 200, 50, 30}, name, {55, 200, width, 30});
}

DetailsRow heading(int n, const std::string& text, CellBox box) {
    // A heading has no value cell, so its value is nullopt.
    return {n, {text, box}, std::nullopt};
}

std::vector<uint8_t> floats(std::initializer_list<float> values) {
    return testsupport::floatBytes(std::vector<float>(values));
}

// CC_WS_BANDS and EC_RM_WS_BANDS share this layout and payload. Values show three decimals with no
// space before the unit: 0.1234 gives 0.123, 10.0626 gives 10.063 and 0.0004 gives 0.000. The
// longer Sa_LW and Sa_SW labels are 70 wide, which moves their values to x 75.
std::vector<DetailsRow> wsBandsRows(const std::string& name) {
    const std::string um = micro + "m";
    return {
        algo(name),
        row(2, "Sa_A:", {5, 240, 60, 30}, "2.500" + um, {65, 240, 130, 30}),
        row(3, "Sa_B:", {5, 270, 60, 30}, "0.123" + um, {65, 270, 130, 30}),
        row(4, "Sa_C:", {5, 300, 60, 30}, "1.000" + um, {65, 300, 130, 30}),
        row(5, "Sa_D:", {5, 330, 60, 30}, "-0.750" + um, {65, 330, 130, 30}),
        row(6, "Sa_E:", {5, 360, 60, 30}, "10.063" + um, {65, 360, 130, 30}),
        row(7, "Sa_LW:", {5, 390, 70, 30}, "0.000" + um, {75, 390, 130, 30}),
        row(8, "Sa_SW:", {5, 420, 70, 30}, "123.456" + um, {75, 420, 130, 30}),
    };
}

// The Sa, Rax, Rsm and Ray rows of a GM group whose first row is `n` and heading at y.
std::vector<DetailsRow> gmGroup(int n, const std::string& title, int y,
                                std::initializer_list<const char*> values) {
    const std::string um = micro + "m";
    // The values come in payload order Sa, Rax, Ray, Rsm, while the rows run Sa, Rax, Rsm, Ray. So
    // row n + 3 takes v[3] and row n + 4 takes v[2]. Sa and Rax fill the left column at x 5, and
    // Rsm and Ray the right one at x 107. Rsm alone is in mm.
    const auto* v = values.begin();
    return {
        heading(n, title, {5, y, 200, 30}),
        row(n + 1, "Sa:", {5, y + 30, 42, 30}, v[0] + um, {42, y + 30, 65, 30}, 14),
        row(n + 2, "Rax:", {5, y + 60, 42, 30}, v[1] + um, {42, y + 60, 65, 30}, 14),
        row(n + 3, "Rsm:", {107, y + 30, 42, 30}, v[3] + std::string("mm"), {150, y + 30, 130, 30},
            14),
        row(n + 4, "Ray:", {107, y + 60, 42, 30}, v[2] + um, {150, y + 60, 130, 30}, 14),
    };
}

// The rows of an O_ROUGH band from its first row `n` and heading at y; `values` are the type,
// the filter label, the filter value and Sa, Rax, Ray, Rsm.
std::vector<DetailsRow> oRoughBand(int n, int y, std::initializer_list<std::string> values) {
    const std::string um = micro + "m";
    const auto* v = values.begin();
    // The Bandwidth label is wider than Cut-Off, and the filter value starts 5 past it: x 95
    // against x 75.
    const int filterWidth = v[1] == "Bandwidth:" ? 90 : 70;
    return {
        heading(n, "Band " + std::to_string(n == 2 ? 1 : 2), {5, y, 65, 30}),
        row(n + 1, "Type:", {5, y + 30, 50, 30}, v[0], {55, y + 30, 130, 30}),
        row(n + 2, "Sa:", {5, y + 90, 40, 30}, v[3] + um, {45, y + 90, 70, 30}, 14),
        row(n + 3, "Rax:", {5, y + 120, n == 2 ? 37 : 40, 30}, v[4] + um, {45, y + 120, 70, 30},
            14),
        row(n + 4, "Rsm:", {110, y + 90, 42, 30}, v[6] + "mm", {150, y + 90, 70, 30}, 14),
        row(n + 5, "Ray:", {110, y + 120, 42, 30}, v[5] + um, {150, y + 120, 70, 30}, 14),
        row(n + 6, v[1], {5, y + 60, filterWidth, 30}, v[2], {filterWidth + 5, y + 60, 150, 30},
            14),
    };
}

// Concatenates the parts in the order given, keeping duplicates.
template <typename T> std::vector<T> joined(std::initializer_list<std::vector<T>> parts) {
    std::vector<T> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Two int32 filter types, then twelve floats: band 1 limits 0.8 and 2.5, band 2 limits 0.25 and
// 2.5, then Sa, Rax, Ray, Rsm of band 1 and of band 2. With types 0 and 2 these give "0.80mm" for
// band 1 and "0.25 - 2.50mm" for band 2.
std::vector<uint8_t> oRoughPayload(int32_t type1, int32_t type2) {
    std::vector<uint8_t> payload;
    testsupport::appendInt32(payload, type1);
    testsupport::appendInt32(payload, type2);
    for (float value :
         {0.8F, 2.5F, 0.25F, 2.5F, 0.29F, 0.27F, 0.24F, 0.42F, 0.21F, 0.19F, 0.17F, 1.85F}) {
        testsupport::appendFloat(payload, value);
    }
    return payload;
}

struct ViewCase {
    AlgoType algorithm;
    std::vector<uint8_t> payload;
    std::vector<DetailsRow> rows;
    std::vector<DetailsSeparator> separators;
};

// Every label, value format, unit, cell place and text size of the eight views.
TEST_F(DetailsRowsTest, RowsOfEachView) {
    // The leading space fits the views that print a space before the micron unit (EC_RM_KORV_STD,
    // EC_RM_VW_STD). WS_BANDS, GM and O_ROUGH build their units without one.
    const std::string um = " " + micro + "m";
    const std::vector<uint8_t> wsBands =
        floats({2.5F, 0.1234F, 1.0F, -0.75F, 10.0626F, 0.0004F, 123.456F});
    // CC_KORV_STD shows one decimal, with % on C, S, Sq and Q, none on W and mm on D, so 9.96
    // gives "10.0 %". Of its seven floats only six reach rows. CC_RENAULT shows its single byte as
    // the only row, with no algorithm row. The GM separators sit 80 below each group's heading
    // (240 + 80 = 320), just above the next one. The single O_ROUGH separator sits 20 above band
    // 2's heading at 400.
    const std::vector<ViewCase> cases{
        {AlgoType::CC_KORV_STD,
         floats({12.34F, 56.78F, 9.96F, 3.21F, 4.56F, 88.88F, 7.0F}),
         {algo("CC_KORV_STD", 130), standard(2, "C:", "12.3 %"), standard(3, "S:", "56.8 %"),
          standard(4, "Sq:", "10.0 %"), standard(5, "W:", "3.2"), standard(6, "D:", "4.6 mm"),
          standard(7, "Q:", "88.9 %")},
         {}},
        {AlgoType::CC_RENAULT, {'B'}, {standard(1, "COPR:", "B")}, {}},
        {AlgoType::CC_WS_BANDS, wsBands, wsBandsRows("CC_WS_BANDS"), {}},
        {AlgoType::EC_RM_WS_BANDS, wsBands, wsBandsRows("EC_RM_WS_BANDS"), {}},
        {AlgoType::EC_RM_KORV_STD,
         floats({0.46F, 0.58F, 2.2F, 91.3F, 5.0F, 6.0F}),
         {algo("EC_RM_KORV_STD"), standard(2, "ORa:", "0.5" + um), standard(3, "ORq:", "0.6" + um),
          standard(4, "W:", "2.2"), standard(5, "Q:", "91.3 %")},
         {}},
        {AlgoType::EC_RM_VW_STD,
         floats({1.26F, 3.01F}),
         {algo("EC_RM_VW_STD"), row(2, "Wa 0.8:", {5, 240, 80, 30}, "1.3" + um, {85, 240, 130, 30}),
          row(3, "Wsa 1-5:", {5, 270, 80, 50}, "3.0" + um, {85, 270, 130, 30})},
         {}},
        {AlgoType::EC_RM_GM_STD,
         floats({1.5F, 3, 4.5F, 6, 7.5F, 9, 10.5F, 12, 13.5F, 15, 16.5F, 18, 19.5F, 21, 22.5F, 24}),
         joined<DetailsRow>(
             {{algo("EC_RM_GM_STD")},
              gmGroup(2, "Appearance (0.15 - 2mm)", 240, {"1.500", "3.000", "4.500", "6.000"}),
              gmGroup(7, "Peel  (0.15 - 15mm)", 340, {"7.500", "9.000", "10.500", "12.000"}),
              gmGroup(12, "Band B  (0.3 - 1mm)", 440, {"13.500", "15.000", "16.500", "18.000"}),
              gmGroup(17, "Band C  (1 - 3mm)", 540, {"19.500", "21.000", "22.500", "24.000"})}),
         {{2, {5, 320, 220, 20}}, {3, {5, 420, 220, 20}}, {4, {5, 520, 220, 20}}}},
        {AlgoType::EC_RM_O_ROUGH,
         oRoughPayload(0, 2),
         joined<DetailsRow>(
             {{algo("EC_RM_O_ROUGH")},
              oRoughBand(2, 240, {"HPF", "Cut-Off:", "0.80mm", "0.290", "0.270", "0.240", "0.420"}),
              oRoughBand(
                  9, 400,
                  {"BPF", "Bandwidth:", "0.25 - 2.50mm", "0.210", "0.190", "0.170", "1.850"})}),
         {{2, {5, 380, 220, 20}}}},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(*toText(c.algorithm));
        ResFileContent content;
        // Only the algorithm and payload are set, and resultView gets the algorithm directly, so
        // this checks the layout apart from the header dispatch tested above.
        content.algorithm = static_cast<int32_t>(c.algorithm);
        content.payload = c.payload;
        const resFile record = read(content);
        const zelvar::ResultView view = zelvar::resultView(c.algorithm, record.results);
        std::vector<DetailsRow> expected = c.rows;
        // The helpers list rows in screen order, while the view is compared in row-number order.
        // Sorting the expectation lets the cases be written either way.
        std::sort(expected.begin(), expected.end(),
                  [](const DetailsRow& a, const DetailsRow& b) { return a.row < b.row; });
        // ASSERT rather than EXPECT, so a size mismatch ends the case before the loop indexes past
        // either vector.
        ASSERT_EQ(view.rows.size(), expected.size());
        for (std::size_t k = 0; k < expected.size(); ++k) {
            EXPECT_EQ(view.rows[k], expected[k]) << "row " << expected[k].row;
        }
        EXPECT_EQ(view.separators, c.separators);
    }
    // An algorithm without a view defined here yields no rows, even with empty results.
    EXPECT_TRUE(zelvar::resultView(AlgoType::IN_KORV_STD, {}).rows.empty());
}

struct FilterCase {
    int32_t type;
    std::string typeText;
    std::string label;
    int labelWidth;
    std::string value;
};

// The type and filter rows of band 1 by its filter type (limits 0.8 and 2.5).
TEST_F(DetailsRowsTest, FilterRowsOfAnORoughBand) {
    // Types 0, 1 and 2 show HPF with the lower limit, LPF with the upper one, and BPF with both.
    // Any other type, such as 3 or -1, shows "?" for the type, the label and the value, and keeps
    // the 70-wide label.
    const std::vector<FilterCase> cases{
        {0, "HPF", "Cut-Off:", 70, "0.80mm"},
        {1, "LPF", "Cut-Off:", 70, "2.50mm"},
        {2, "BPF", "Bandwidth:", 90, "0.80 - 2.50mm"},
        {3, "?", "?", 70, "?"},
        {-1, "?", "?", 70, "?"},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.type);
        ResFileContent content;
        content.algorithm = 7;
        // Band 2 is fixed at type 0 so that only band 1 varies.
        content.payload = oRoughPayload(c.type, 0);
        const resFile record = read(content);
        const auto rows = zelvar::resultView(AlgoType::EC_RM_O_ROUGH, record.results).rows;
        // One algorithm row plus seven rows for each of the two bands makes 15. Because rows come
        // in row-number order, rows[2] is row 3 (band 1's Type) and rows[7] is row 8 (band 1's
        // filter row, n + 6 with n = 2).
        ASSERT_EQ(rows.size(), 15u);
        EXPECT_EQ(rows[2], row(3, "Type:", {5, 270, 50, 30}, c.typeText, {55, 270, 130, 30}));
        EXPECT_EQ(rows[7], row(8, c.label, {5, 300, c.labelWidth, 30}, c.value,
                               {c.labelWidth + 5, 300, 150, 30}, 14));
    }
}

struct ValueTextCase {
    const char* what;
    AlgoType algorithm;
    std::vector<uint8_t> payload;
    std::string firstValue; // of the first row with a value after the algorithm row
};

// Values the header may hold that have no plain number form, and COPR bytes of every kind.
TEST_F(DetailsRowsTest, ValuesWithoutAPlainNumberForm) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    // NaN and infinities print as NaN, inf and -inf followed by the view's unit. The largest float
    // prints in full fixed notation with three decimals, not in exponent form. A zero COPR byte
    // gives empty text, and each of the high bytes tried gives one replacement character.
    const std::vector<ValueTextCase> cases{
        {"NaN", AlgoType::CC_KORV_STD, floats({nan}), "NaN %"},
        {"inf", AlgoType::CC_KORV_STD, floats({inf}), "inf %"},
        {"-inf", AlgoType::CC_WS_BANDS, floats({-inf}), "-inf" + micro + "m"},
        {"negative", AlgoType::EC_RM_VW_STD, floats({-2.34F}), "-2.3 " + micro + "m"},
        {"largest float", AlgoType::CC_WS_BANDS, floats({std::numeric_limits<float>::max()}),
         "340282346638528859811704183484516925440.000" + micro + "m"},
        {"COPR zero byte", AlgoType::CC_RENAULT, {0}, ""},
        {"COPR letter", AlgoType::CC_RENAULT, {'B'}, "B"},
        {"COPR 0x80", AlgoType::CC_RENAULT, {0x80}, replacement},
        {"COPR 0xC4", AlgoType::CC_RENAULT, {0xC4}, replacement},
        {"COPR 0xFF", AlgoType::CC_RENAULT, {0xFF}, replacement},
    };
    for (const ValueTextCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResFileContent content;
        content.algorithm = static_cast<int32_t>(c.algorithm);
        content.payload = c.payload;
        const resFile record = read(content);
        const auto rows = zelvar::resultView(c.algorithm, record.results).rows;
        // CC_RENAULT has a single row and no algorithm row, so its value sits in rows[0]. Every
        // other view puts its algorithm row first.
        const auto& shown = rows.size() > 1 ? rows[1] : rows[0];
        ASSERT_TRUE(shown.value.has_value());
        EXPECT_EQ(shown.value->text, c.firstValue);
    }
}

} // namespace
