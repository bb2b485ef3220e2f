/*
 * Drives the res file reader through files written by the test support writer into a temporary
 * folder, checking what resFile keeps after each updateFile call. The checks cover the grid of
 * heights, the header fields, the text fields, the per-algorithm result blocks and the lines the
 * reader prints. Most tests read through the fixture, which names each file uniquely and captures
 * standard output so the reader's messages stay out of the test log. Tests about messages capture
 * output themselves and compare it. Several tests read twice into one record to show which fields
 * a later read overwrites and which keep earlier values.
 */
#include "data/records/res_file.h"

#include "tests/support/address_space_limit.h"
#include "tests/support/res_writer.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <locale>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::ResFileContent;
using testsupport::TextField;

// Sends standard output into a string for as long as it lives.
class CapturedOutput {
  public:
    // Member order matters: text is declared before previous, so the string stream exists by the
    // time its buffer is handed to std::cout here; rdbuf returns the buffer cout used before.
    CapturedOutput() : previous(std::cout.rdbuf(text.rdbuf())) {}
    // The destructor body runs before text is destroyed, so cout gets its old buffer back while
    // the captured one is still alive.
    ~CapturedOutput() { std::cout.rdbuf(previous); }
    // Copying is ruled out so the buffer swap is undone exactly once.
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;
    std::string str() const { return text.str(); }

  private:
    std::ostringstream text;
    std::streambuf* previous;
};

// Copies count values from the record's grid, or gives an empty vector when the record holds none,
// so grids compare with EXPECT_EQ.
std::vector<double> gridOf(const resFile& record) {
    if (!record.heights) {
        return {};
    }
    return {record.heights.get(), record.heights.get() + record.count};
}

// Distinct, negative and non-integral values, so a swapped, dropped or truncated sample changes
// the result; ramp(6) is -7.25, -6.75, -6.25, -5.75, -5.25, -4.75.
std::vector<double> ramp(std::size_t n) {
    std::vector<double> values(n);
    for (std::size_t i = 0; i < n; ++i) {
        values[i] = 0.5 * static_cast<double>(i) - 7.25;
    }
    return values;
}

// Fills every result block with one byte value, so untouched blocks can be recognised.
MeasurementResult filledResults(uint8_t fill) {
    MeasurementResult results;
    std::memset(&results, fill, sizeof results);
    return results;
}

// Where a result block starts within the whole record.
template <typename Block> std::size_t offsetIn(Block MeasurementResult::*block) {
    // The offset is the member's address minus the start of a value-initialised probe, usable as a
    // byte offset into any whole record.
    const MeasurementResult probe{};
    return static_cast<std::size_t>(reinterpret_cast<const uint8_t*>(&(probe.*block)) -
                                    reinterpret_cast<const uint8_t*>(&probe));
}

bool sameBytes(const MeasurementResult& a, const MeasurementResult& b) {
    // Compares raw bytes rather than fields, so records filled with one byte value compare alike
    // whatever types their fields have.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct FieldCheck {
    const char* what;
    float actual;
    float expected;
};

// Floats are compared exactly, which suits values copied unchanged from the file; each mismatch
// reports its label.
void expectFields(const std::vector<FieldCheck>& fields) {
    for (const auto& field : fields) {
        EXPECT_EQ(field.actual, field.expected) << field.what;
    }
}

class ResFileTest : public ::testing::Test {
  protected:
    // Each call writes a fresh file, f0.res, f1.res and so on, so files from earlier reads in the
    // same test stay intact.
    std::string write(const ResFileContent& content) {
        return testsupport::writeResFile(folder.file("f" + std::to_string(files++) + ".res"),
                                         content)
            .string();
    }
    // Reads into `record`, with the reader's chatter kept off the test output.
    void read(resFile& record, const ResFileContent& content) {
        const auto path = write(content);
        CapturedOutput quiet;
        record.updateFile(path);
    }
    // Keeps anything printed during the size check off the test output.
    bool sizeMatches(const resFile& record) {
        CapturedOutput quiet;
        return record.sizeMatches();
    }

    testsupport::TempFolder folder;
    int files = 0;
};

// Sets the length the writer produces, cutting the file short of its grid or leaving bytes after
// it.
ResFileContent withLength(ResFileContent content, std::size_t length) {
    content.fileLength = length;
    return content;
}

ResFileContent withNumType(ResFileContent content, int32_t numType) {
    content.numType = numType;
    return content;
}

// A header with the given number type and size followed by bodyBytes bytes of 0x11, which need not
// match the header; in these cases -7 marks doubles, -2 16-bit samples and 0 a type the reader
// does not know.
ResFileContent emptyGrid(int32_t numType, int32_t width, int32_t height, std::size_t bodyBytes) {
    ResFileContent content;
    content.numType = numType;
    content.width = width;
    content.height = height;
    content.body.assign(bodyBytes, 0x11);
    return content;
}

// One case: the file, whether the size check passes, whether the reader reports the file loaded,
// and the heights it should hold.
struct GridCase {
    const char* what;
    ResFileContent content;
    bool matches;
    bool loaded;
    std::vector<double> grid; // expected heights; empty when no grid is held
};

// The grid the reader fills and the size check the open action applies after it.
TEST_F(ResFileTest, GridAndSizeCheck) {
    const auto hundred = ramp(100);
    std::vector<int16_t> shorts(100);
    for (std::size_t i = 0; i < shorts.size(); ++i) {
        // i * 655 - 32768 runs from -32768 up to 32077 at i = 99, so the samples cross zero and
        // reach both ends of the int16 range.
        shorts[i] = static_cast<int16_t>(static_cast<int>(i) * 655 - 32768);
    }
    std::vector<double> scaledShorts(100);
    for (std::size_t i = 0; i < shorts.size(); ++i) {
        // The reader multiplies each 16-bit sample by the file's conversion factor, here 0.25.
        scaledShorts[i] = shorts[i] * 0.25;
    }
    // A 10 x 10 double grid cut to 200 bytes, the size 16-bit samples would need, holds 25 whole
    // doubles; the reader keeps them and leaves the other 75 at zero.
    auto firstQuarter = std::vector<double>(hundred.begin(), hundred.begin() + 25);
    firstQuarter.resize(100, 0.0);
    // 300 bytes hold 37 whole doubles and half of the 38th, which reads as zero rather than in
    // part.
    auto partialDouble = std::vector<double>(hundred.begin(), hundred.begin() + 37);
    partialDouble.resize(100, 0.0);

    // A 256-byte header then 10 x 10 samples: 800 bytes as doubles or 200 as 16-bit, so exact
    // lengths of 1056 and 456.
    const auto doubles = testsupport::doubleGridFile(10, 10, hundred);
    const auto int16s = testsupport::int16GridFile(10, 10, shorts, 0.25);
    // As these cases show, the reader loads a file once it holds the header plus two bytes per
    // sample, whatever the number type, and zero-fills what it cannot read; the size check passes
    // only when a known type's samples all fit or the grid is empty, and trailing bytes are
    // allowed.
    const std::vector<GridCase> cases{
        {"3 x 2 doubles, row-major", testsupport::doubleGridFile(3, 2, ramp(6)), true, true,
         ramp(6)},
        {"doubles, exact", doubles, true, true, hundred},
        {"doubles, trailing bytes", withLength(doubles, 256 + 800 + 3), true, true, hundred},
        // Shown, its grid would be three quarters zeros that the file does not hold.
        {"doubles ending where 16-bit samples would", withLength(doubles, 456), false, true,
         firstQuarter},
        {"doubles ending where 16-bit samples would, one byte more", withLength(doubles, 457),
         false, true, firstQuarter},
        {"doubles ending inside a sample", withLength(doubles, 256 + 300), false, true,
         partialDouble},
        {"doubles ending inside the grid", withLength(doubles, 256 + 799), false, true,
         [&] {
             // At 799 bytes only the last double is incomplete, so only it reads as zero.
             auto g = hundred;
             g[99] = 0.0;
             return g;
         }()},
        {"16-bit, scaled", int16s, true, true, scaledShorts},
        {"16-bit, 5 trailing bytes", withLength(int16s, 461), true, true, scaledShorts},
        {"16-bit, one byte short", withLength(int16s, 455), false, false, {}},
        {"unknown number type, empty grid", emptyGrid(0, 0, 0, 0), true, true, {}},
        {"unknown number type, 10 x 10", emptyGrid(0, 10, 10, 200), false, true,
         std::vector<double>(100, 0.0)},
        {"unknown number type, 10 x 10 without body", emptyGrid(0, 10, 10, 0), false, false, {}},
        {"unknown number type -7 misread as +7", withNumType(doubles, 7), false, true,
         std::vector<double>(100, 0.0)},
        {"0 x 10 doubles, header only", emptyGrid(-7, 0, 10, 0), true, true, {}},
        {"file shorter than its header", withLength(emptyGrid(-7, 0, 0, 0), 255), false, false, {}},
        {"empty file", withLength(emptyGrid(-7, 0, 0, 0), 0), false, false, {}},
        {"negative width and height", emptyGrid(-7, -10, -10, 800), false, false, {}},
        {"negative height", emptyGrid(-2, 10, -1, 800), false, false, {}},
        {"width x height overflows 32 bits", emptyGrid(-7, 65536, 65536, 800), false, false, {}},
        {"largest grid, file far too short", emptyGrid(-2, 0x7FFFFFFF, 1, 800), false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh record per case, so nothing from an earlier case can show through.
        resFile record;
        read(record, c.content);
        EXPECT_EQ(sizeMatches(record), c.matches);
        EXPECT_EQ(record.loaded, c.loaded);
        // No case here sets gridTooLarge: oversized headers are refused for their short file, and
        // 65536 x 65536, whose product wraps to 0 in 32 bits, must not pass as an empty grid.
        EXPECT_FALSE(record.gridTooLarge);
        EXPECT_EQ(gridOf(record), c.grid);
        // count follows the grid, so it is 0 whenever no grid is held.
        EXPECT_EQ(record.count, static_cast<int32_t>(c.grid.size()));
        if (c.loaded) {
            EXPECT_EQ(record.width, c.content.width);
            EXPECT_EQ(record.height, c.content.height);
        } else {
            // A refused file leaves no grid and zero width and height, even where the header
            // states others.
            EXPECT_EQ(record.heights, nullptr);
            EXPECT_EQ(record.width, 0);
            EXPECT_EQ(record.height, 0);
        }
    }
}

// A 16-bit file whose header and size agree, with its samples left as a hole in the file, so a
// grid of any size takes no room on disk.
std::string writeSparse16(const std::filesystem::path& path, int32_t width, int32_t height) {
    ResFileContent content;
    content.numType = testsupport::numTypeInt16;
    content.width = width;
    content.height = height;
    const auto header = testsupport::resHeaderBytes(content);
    testsupport::writeBytes(path, header);
    // Computed in 64 bits: for 65536 x 65536 the samples take 2 x 2^32 bytes, 8 GiB, which a
    // 32-bit product cannot hold; resize_file pads the file to that length with zero bytes.
    std::filesystem::resize_file(path, header.size() + 2 * uint64_t(width) * uint64_t(height));
    return path.string();
}

// Both sparse files are as long as their headers say, so they pass the file-length check and reach
// the checks on the grid size itself.
TEST_F(ResFileTest, AGridTooLargeToKeepIsRefusedAsSuchAndTheProgramGoesOn) {
    struct Case {
        const char* what;
        int32_t width;
        int32_t height;
        const char* logged;
    };
    // The first is more than the address-space limit below lets the process map; the second
    // has more samples than a record can count.
    const Case cases[] = {
        {"46340 x 46340, more than memory", 46340, 46340, "ERROR: GRID TOO LARGE FOR MEMORY\n"},
        {"65536 x 65536, more than a count", 65536, 65536, "ERROR: GRID SIZE TOO LARGE\n"},
    };
    resFile record;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same path is rewritten for each case.
        const std::string path = writeSparse16(folder.file("huge.res"), c.width, c.height);
        // A small grid is loaded first, so the checks below show that a refused read drops the
        // grid already held.
        read(record, testsupport::doubleGridFile(3, 2, ramp(6)));
        ASSERT_TRUE(record.loaded);
        std::string printed;
        {
            // 512 << 20 bytes is 512 MiB; the limit lasts only for this block, so later reads and
            // checks run without it.
            const testsupport::AddressSpaceLimit limit(int64_t{512} << 20);
            CapturedOutput output;
            record.updateFile(path);
            printed = output.str();
        }
        EXPECT_NE(printed.find(c.logged), std::string::npos) << printed;
        EXPECT_TRUE(record.gridTooLarge);
        EXPECT_FALSE(record.loaded);
        EXPECT_EQ(record.heights, nullptr);
        EXPECT_FALSE(sizeMatches(record));
        // The header's stated size is kept even though its grid is refused.
        EXPECT_EQ(record.headerWidth, c.width);
        EXPECT_EQ(record.headerHeight, c.height);

        // statedGrid still reports the stated size, since header and file length agree.
        const auto grid = statedGrid(path);
        ASSERT_TRUE(grid.has_value());
        EXPECT_EQ(grid->width, c.width);
        EXPECT_EQ(grid->height, c.height);
    }
    // A later successful read clears gridTooLarge and loads again, so the refused file leaves no
    // lasting mark on the record.
    read(record, testsupport::doubleGridFile(3, 2, ramp(6)));
    EXPECT_TRUE(record.loaded);
    EXPECT_FALSE(record.gridTooLarge);
}

// statedGrid accepts a file by the reader's rule: header plus two bytes per stated sample, sizes
// not negative, and a path that opens as a readable file.
TEST_F(ResFileTest, TheStatedGridIsReadOnlyFromFilesTheReaderWouldRead) {
    const auto good = testsupport::doubleGridFile(3, 2, ramp(6));
    const std::string readable = write(good);
    const auto grid = statedGrid(readable);
    ASSERT_TRUE(grid.has_value());
    EXPECT_EQ(grid->width, 3);
    EXPECT_EQ(grid->height, 2);
    // 16-bit samples of a 3 x 2 grid need 12 bytes after the header.
    EXPECT_TRUE(statedGrid(write(withLength(good, 256 + 12))).has_value());
    EXPECT_FALSE(statedGrid(write(withLength(good, 256 + 11))).has_value());
    // 200 bytes is shorter than the 256-byte header.
    EXPECT_FALSE(statedGrid(write(withLength(good, 200))).has_value());
    EXPECT_FALSE(statedGrid(write(emptyGrid(-7, -3, 2, 800))).has_value());
    EXPECT_FALSE(statedGrid(folder.file("missing.res").string()).has_value());
    // A folder path gives no value.
    EXPECT_FALSE(statedGrid(folder.path().string()).has_value());
}

// Every version, 0 and 9 included, stores number type, size, pixel sizes and conversion factor
// with a 256-byte header; samples 3 and -4 times 1.5 give 4.5 and -6.0.
TEST_F(ResFileTest, HeaderGeometryIsStoredForEveryVersion) {
    for (int32_t version : {0, 2, 3, 4, 9}) {
        SCOPED_TRACE(version);
        auto content = testsupport::int16GridFile(2, 1, std::vector<int16_t>{3, -4}, 1.5);
        content.headerVersion = version;
        content.pixelSizeX = 0.0125;
        content.pixelSizeY = 0.025;
        resFile record;
        read(record, content);
        EXPECT_EQ(record.headerVersion, version);
        EXPECT_EQ(record.numType, -2);
        EXPECT_EQ(record.headerWidth, 2);
        EXPECT_EQ(record.headerHeight, 1);
        EXPECT_EQ(record.pixelSizeX, 0.0125);
        EXPECT_EQ(record.pixelSizeY, 0.025);
        EXPECT_EQ(record.conversionFactor, 1.5);
        EXPECT_EQ(record.headerSize, 256);
        EXPECT_EQ(gridOf(record), (std::vector<double>{4.5, -6.0}));
    }
}

struct VersionCase {
    int32_t version;
    bool readsDescription; // texts, header value, surface type
    bool readsAlgorithm;
};

// Older headers carry less: what they do not carry keeps the value an earlier read left.
TEST_F(ResFileTest, HeaderVersionDecidesWhatIsRead) {
    const auto described = [](const char* dataType, const char* timestamp, const char* part,
                              int32_t surfaceType, int32_t algorithm, float headerValue) {
        ResFileContent content;
        content.dataType = TextField::of(dataType);
        content.timestamp = TextField::of(timestamp);
        content.partName = TextField::of(part);
        content.surfaceType = surfaceType;
        content.algorithm = algorithm;
        content.headerValue = headerValue;
        return content;
    };
    // Distinct values in every field, so the record shows which read each one came from.
    const ResFileContent before = described("OLD TYPE", "19990101000000", "old part", 1, 5, 1.0F);
    ResFileContent after = described("Height", "20240229235958", "door panel, left", 3, 0, 2.5F);

    // Versions 0 and 2 carry neither the description nor the algorithm, version 3 only the
    // description, and 4 and above both.
    for (const VersionCase& c : std::vector<VersionCase>{{0, false, false},
                                                         {2, false, false},
                                                         {3, true, false},
                                                         {4, true, true},
                                                         {7, true, true}}) {
        SCOPED_TRACE(c.version);
        resFile record;
        read(record, before);
        // The same content is reused and only its version changes between cases.
        after.headerVersion = c.version;
        read(record, after);
        const auto& expected = c.readsDescription ? after : before;
        EXPECT_EQ(std::string(record.dataType), expected.dataType.bytes);
        EXPECT_EQ(std::string(record.timestamp), expected.timestamp.bytes);
        EXPECT_EQ(std::string(record.partName), expected.partName.bytes);
        EXPECT_EQ(record.surfaceType, expected.surfaceType);
        EXPECT_EQ(record.headerValue, expected.headerValue);
        EXPECT_EQ(record.algorithm, c.readsAlgorithm ? after.algorithm : before.algorithm);
    }
}

struct TextCase {
    const char* what;
    TextField field;
    std::string expected;
};

// Length bytes come from the file: they are unsigned and never let a text overrun its field.
TEST_F(ResFileTest, TextFieldsAreCutToLengthAndCapacity) {
    const std::string digits = "20231105143007";
    const std::string long80(80, 'x');
    // Timestamp and data type keep at most 15 characters, stop at a zero byte, and treat the
    // length byte as 0 to 255.
    const std::vector<TextCase> timestamps{
        {"14 digits", TextField::of(digits), digits},
        {"length shorter than bytes", {4, digits}, "2023"},
        {"length 0", {0, digits}, ""},
        {"zero byte inside",
         {14, std::string("2023\0"
                          "1105",
                          9)},
         "2023"},
        {"length 15, field full", {15, long80}, std::string(15, 'x')},
        {"length 16 runs into the next field", {16, long80}, std::string(15, 'x')},
        {"length 200 (negative as signed)", {200, long80}, std::string(15, 'x')},
        {"length 255", {255, long80}, std::string(15, 'x')},
    };
    for (const auto& c : timestamps) {
        SCOPED_TRACE(c.what);
        // Filled with other text first, so a read that left a field untouched would fail; the
        // length-0 case must turn 99999999999999 into an empty string.
        ResFileContent prefill;
        prefill.timestamp = TextField::of("99999999999999");
        prefill.dataType = prefill.timestamp;
        prefill.partName = TextField::of(std::string(63, 'p'));
        resFile record;
        read(record, prefill);
        ResFileContent content;
        content.timestamp = c.field;
        // One text field drives all three, so each is written with the same length byte.
        content.dataType = c.field;
        content.partName = c.field;
        read(record, content);
        EXPECT_EQ(std::string(record.timestamp), c.expected);
        EXPECT_EQ(std::string(record.dataType), c.expected);
    }
    // The part name holds up to 63 characters, with the same capping past that.
    const std::vector<TextCase> partNames{
        {"63 characters", TextField::of(std::string(63, 'q')), std::string(63, 'q')},
        {"length 64", {64, long80}, std::string(63, 'x')},
        {"length 255", {255, long80}, std::string(63, 'x')},
    };
    for (const auto& c : partNames) {
        SCOPED_TRACE(c.what);
        ResFileContent content;
        content.partName = c.field;
        resFile record;
        read(record, content);
        EXPECT_EQ(std::string(record.partName), c.expected);
    }
}

// Expected result blocks after reading `payload` under an algorithm code into `before`.
struct PayloadCase {
    int32_t algorithm;
    std::size_t blockOffset; // of the filled block within MeasurementResult
    std::size_t size;        // bytes copied from the payload; 0 for none
};

TEST_F(ResFileTest, PayloadFillsOnlyItsAlgorithmsBlock) {
    // 76 bytes numbered 1 to 76, more than any block takes, so the numbering shows exactly which
    // bytes landed where.
    std::vector<uint8_t> payload(76);
    for (std::size_t i = 0; i < payload.size(); ++i) {
        payload[i] = static_cast<uint8_t>(i + 1);
    }
    // Algorithms 1 to 8 copy a prefix of the payload into their own block, from 8 bytes for code 5
    // to 64 for codes 1 and 6; 0, 9, 10, 11 and -1 copy nothing.
    const std::vector<PayloadCase> cases{
        {0, 0, 0},
        {1, offsetIn(&MeasurementResult::ccKorvStd), 64},
        {2, offsetIn(&MeasurementResult::ccRenault), 16},
        {3, offsetIn(&MeasurementResult::ccWsBands), 52},
        {4, offsetIn(&MeasurementResult::ecRmKorvStd), 24},
        {5, offsetIn(&MeasurementResult::ecRmVwStd), 8},
        {6, offsetIn(&MeasurementResult::ecRmGmStd), 64},
        {7, offsetIn(&MeasurementResult::ecRmORough), 56},
        {8, offsetIn(&MeasurementResult::ecRmWsBands), 28},
        {9, 0, 0},
        {10, 0, 0},
        {11, 0, 0},
        {-1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.algorithm);
        ResFileContent content;
        content.algorithm = c.algorithm;
        content.payload = payload;
        resFile record;
        // 0xEE in every byte marks untouched blocks; the expected record gets the prefix over
        // exactly one block.
        record.results = filledResults(0xEE);
        auto expected = record.results;
        // With size 0 memcpy copies nothing, so the expected record stays all 0xEE.
        std::memcpy(reinterpret_cast<uint8_t*>(&expected) + c.blockOffset, payload.data(), c.size);
        read(record, content);
        EXPECT_EQ(record.algorithm, c.algorithm);
        EXPECT_TRUE(sameBytes(record.results, expected));
    }
}

TEST_F(ResFileTest, PayloadFieldsSitAtTheirFileOffsets) {
    resFile record;
    // Zero fill, so fields past the copied bytes keep 0.
    record.results = filledResults(0);
    ResFileContent rough;
    rough.algorithm = 7;
    testsupport::appendInt32(rough.payload, 2); // 0xB4
    testsupport::appendInt32(rough.payload, 1); // 0xB8
    // Twelve floats 0.5 to 11.5 follow the two filter types, so each value tells its index:
    // B1_Low_Limit is the first, B2_High_Limit the fourth, B1_Sa the fifth and B2_Rsm the twelfth.
    for (int i = 0; i < 12; ++i) {
        testsupport::appendFloat(rough.payload, 0.5F + static_cast<float>(i));
    }
    read(record, rough);
    const auto& r = record.results.ecRmORough;
    EXPECT_EQ(r.B1_Filter_Type, 2);
    EXPECT_EQ(r.B2_Filter_Type, 1);
    expectFields({{"B1_Low_Limit", r.B1_Low_Limit, 0.5F},
                  {"B2_High_Limit", r.B2_High_Limit, 3.5F},
                  {"B1_Sa", r.B1_Sa, 4.5F},
                  {"B2_Rsm", r.B2_Rsm, 11.5F}});

    ResFileContent gm;
    gm.algorithm = 6;
    // 19 floats, but the GM block takes 64 bytes, 16 floats, so its later fields keep what they
    // held: -1, 0 and -2.
    std::vector<float> floats(19);
    for (std::size_t i = 0; i < floats.size(); ++i) {
        floats[i] = 100.0F + static_cast<float>(i);
    }
    gm.payload = testsupport::floatBytes(floats);
    record.results.ecRmGmStd.Sa_LW = -1.0F;
    record.results.ecRmGmStd.Rsm_SW = -2.0F;
    read(record, gm);
    const auto& g = record.results.ecRmGmStd;
    expectFields({{"Sa_App", g.Sa_App, 100.0F},
                  {"Rsm_Peel", g.Rsm_Peel, 107.0F},
                  {"Rsm_Band_C", g.Rsm_Band_C, 115.0F},
                  {"Sa_LW (kept)", g.Sa_LW, -1.0F},
                  {"Rax_LW (kept)", g.Rax_LW, 0.0F},
                  {"Rsm_SW (kept)", g.Rsm_SW, -2.0F}});
    EXPECT_EQ(record.results.ecRmORough.B1_Filter_Type, 2) << "other blocks keep their values";

    ResFileContent renault;
    renault.algorithm = 2;
    // A single byte 0xFB reading as -5 shows COPR takes it as a signed 8-bit value.
    renault.payload = {0xFB};
    read(record, renault);
    EXPECT_EQ(record.results.ccRenault.COPR, -5);
}

// A version-3 header carries 13 fixed floats spread over both Korv blocks; some go to both, like
// the fourth to both Waviness fields and the twelfth to both Quality fields.
TEST_F(ResFileTest, Version3FixedValuesGoToBothKorvBlocks) {
    ResFileContent content;
    content.headerVersion = 3;
    content.version3Floats = std::array<float, 13>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    resFile record;
    record.results = filledResults(0);
    // Preset to 8 to show the version-3 read leaves the algorithm alone.
    record.algorithm = 8;
    read(record, content);
    const auto& cc = record.results.ccKorvStd;
    const auto& ec = record.results.ecRmKorvStd;
    const std::vector<FieldCheck> fields{
        {"cc Contrast", cc.Contrast, 1},
        {"cc Sharpness", cc.Sharpness, 2},
        {"cc Sharpness_Q", cc.Sharpness_Q, 3},
        {"cc Waviness", cc.Waviness, 4},
        {"ec Waviness", ec.Waviness, 4},
        {"cc Dimension", cc.Dimension, 5},
        {"ec ORa", ec.ORa, 6},
        {"ec ORq", ec.ORq, 8},
        {"cc Quality", cc.Quality, 12},
        {"ec Quality", ec.Quality, 12},
        {"ec fifth float", ec.unread[0], 13},
        {"cc Harmony (not in the header)", cc.Harmony, 0},
        {"ec sixth float (not in the header)", ec.unread[1], 0},
    };
    expectFields(fields);
    EXPECT_EQ(record.algorithm, 8) << "a version-3 header has no algorithm field";
    // Clearing both Korv blocks and comparing with all zeros shows no other block was written.
    auto others = record.results;
    others.ccKorvStd = {};
    others.ecRmKorvStd = {};
    EXPECT_TRUE(sameBytes(others, filledResults(0)));
}

TEST_F(ResFileTest, CopiesKeepTheirGridAfterARead) {
    resFile record;
    read(record, testsupport::doubleGridFile(2, 2, std::vector<double>{1, 2, 3, 4}));
    // Copy construction, copy assignment and move construction, all taken before the record is
    // read again.
    const resFile copy = record;
    resFile assigned;
    assigned = record;
    resFile source = record;
    const resFile moved = std::move(source);
    // Copies share the grid's storage rather than getting their own.
    EXPECT_EQ(copy.heights, record.heights) << "a copy shares the grid";

    // The new read gives the record fresh storage, so the copies, and the moved-from source too,
    // still see 1, 2, 3, 4.
    read(record, testsupport::doubleGridFile(3, 1, std::vector<double>{7, 8, 9}));
    EXPECT_EQ(gridOf(record), (std::vector<double>{7, 8, 9}));
    for (const resFile* old :
         std::initializer_list<const resFile*>{&copy, &assigned, &moved, &source}) {
        EXPECT_EQ(gridOf(*old), (std::vector<double>{1, 2, 3, 4}));
    }
    // Assigning again takes the new grid.
    assigned = record;
    EXPECT_EQ(gridOf(assigned), (std::vector<double>{7, 8, 9}));

    // A failed read takes the grid from the record, never from its copies.
    const resFile second = record;
    {
        CapturedOutput quiet;
        record.updateFile(folder.file("missing.res").string());
    }
    EXPECT_EQ(gridOf(second), (std::vector<double>{7, 8, 9}));
    EXPECT_EQ(gridOf(copy), (std::vector<double>{1, 2, 3, 4}));
}

TEST_F(ResFileTest, FileThatCannotBeOpenedLeavesNoGrid) {
    resFile record;
    ResFileContent content = testsupport::doubleGridFile(2, 1, std::vector<double>{1, 2});
    content.partName = TextField::of("kept");
    // A good read first, so the checks below show which fields a failed open clears.
    read(record, content);
    CapturedOutput output;
    record.updateFile(folder.file("missing.res").string());
    // A failed open clears the grid and its size but keeps text fields and the header's stated
    // size from the earlier read; the size check then fails.
    EXPECT_FALSE(record.loaded);
    EXPECT_EQ(record.heights, nullptr);
    EXPECT_EQ(record.count, 0);
    EXPECT_EQ(record.width, 0);
    EXPECT_EQ(record.height, 0);
    EXPECT_EQ(std::string(record.partName), "kept");
    EXPECT_EQ(record.headerWidth, 2);
    EXPECT_FALSE(record.sizeMatches());
    EXPECT_NE(output.str().find("ERROR: FILE CANNOT BE OPENED\n"), std::string::npos);
}

TEST_F(ResFileTest, ConstructorFromANameReads) {
    const auto path = write(testsupport::doubleGridFile(1, 1, std::vector<double>{42}));
    CapturedOutput quiet;
    // Constructing from a path reads that file at once and records its name.
    const resFile record(path);
    EXPECT_EQ(record.fileName, path);
    EXPECT_EQ(gridOf(record), std::vector<double>{42});
}

// A comma-decimal locale, as a file chooser may leave behind.
struct CommaDecimal : std::numpunct<char> {
    // Under this facet 1234.5 would print as 1.234,5 and 16256 as 16.256, so any number formatted
    // with it shows in the compared text.
    char do_decimal_point() const override { return ','; }
    std::string do_grouping() const override { return "\3"; }
    char do_thousands_sep() const override { return '.'; }
};

class GlobalLocale {
  public:
    // std::locale::global returns the locale it replaces, which the destructor puts back; streams
    // created meanwhile take the comma locale by default.
    explicit GlobalLocale(const std::locale& locale) : previous(std::locale::global(locale)) {}
    ~GlobalLocale() { std::locale::global(previous); }
    GlobalLocale(const GlobalLocale&) = delete;
    GlobalLocale& operator=(const GlobalLocale&) = delete;

  private:
    std::locale previous;
};

// The progress lines are what an operator reads when output is redirected; numbers must not
// follow the process locale.
TEST_F(ResFileTest, ProgressLinesOfAReadAndSizeCheck) {
    // 1000 x 2 doubles make a 256 + 16000 = 16256 byte file, the fileSize line below; the width
    // 1000 and pixel size 1234.5 both have digits a thousands separator would split.
    ResFileContent content = testsupport::doubleGridFile(1000, 2, std::vector<double>(2000, 0.0));
    content.headerVersion = 4;
    content.pixelSizeX = 0.5;
    content.pixelSizeY = 1234.5;
    content.algorithm = 7;
    // Algorithm 7 payload: filter types 0 and 2, then twelve floats.
    testsupport::appendInt32(content.payload, 0);
    testsupport::appendInt32(content.payload, 2);
    for (float value :
         {0.8F, 2.5F, 0.0F, 1500.0F, 0.125F, 1.0F, 2.0F, 3.0F, 4.0F, 5.0F, 6.0F, 7.0F}) {
        testsupport::appendFloat(content.payload, value);
    }
    const auto path = write(content);
    // Set after writing, so only the read and the size check run under the comma locale.
    const GlobalLocale comma(std::locale(std::locale::classic(), new CommaDecimal));
    CapturedOutput output;
    resFile record;
    record.updateFile(path);
    EXPECT_TRUE(record.sizeMatches());
    // The whole output is compared, order and spacing included.
    EXPECT_EQ(output.str(), ">>(resFile) -- File updated: " + path +
                                "\n"
                                "(resFile) -- File version: 4\n"
                                "Size of Res Head 4: 256\n"
                                "Headersize: 256\n"
                                "Numtype: -7\n"
                                "Width: 1000\n"
                                "Height: 2\n"
                                "Header Version: 4\n"
                                "PixelSizeX: 0.5\n"
                                "PixelSizeY: 1234.5\n"
                                "CASE 7 DETECTED\n"
                                "EC RM OR DETAILS: \n"
                                ">>B1 Filter Type: 0\n"
                                ">>B1 High Lim: 2.5\n"
                                ">>B1 Low Lim:0.8\n"
                                ">>B1 RaX: 1\n"
                                ">>B1 RaY: 2\n"
                                ">>B1 RsM: 3\n"
                                ">>B1 Sa: 0.125\n"
                                ">>B2 Filter Type: 2\n"
                                ">>B2 High Lim: 1500\n"
                                ">>B2 Low Lim: 0\n"
                                ">>B2 RaX: 5\n"
                                ">>B2 RaY: 6\n"
                                ">>B2 Sa: 4\n"
                                "\n"
                                "(resFile) - Num Type: -7\n"
                                "WIDTH: 1000\n"
                                "HEIGHT: 2\n"
                                "HEADERSIZE: 256\n"
                                "fileSize: 16256\n");
}

struct PayloadLogCase {
    int32_t algorithm;
    std::string lines;
};

// What the reader logs for each algorithm's payload, between the geometry and the grid lines.
// The payload holds the floats 1, 2, 3, ... in order.
TEST_F(ResFileTest, PayloadLogLinesOfEachAlgorithm) {
    // Codes 4, 5, 6 and 8 print field values, 1 to 3 one line each, 9 and 10 a heading, and codes
    // without a name one error line.
    const std::vector<PayloadLogCase> cases{
        {0, ""},
        {1, "(resFile) - CC_KORV_STD\n"},
        {2, "(resFile) - CC_RENAULT:\n"},
        {3, "(resFile) - CC_WS_BANDS\n"},
        {4, "CASE 4 DETECTED\nSTANDARD KORV EC/RM DETAILS:\n>>ORA: 1\n>>ORQ: 2\n>>QUALITY: 4\n"
            ">>WAVINESS: 3\n\n"},
        {5, "CASE 5 DETECTED\nVW EC/RM DETAILS: \n>>Wa_0p8: 1\n>>wsa1to5: 2\n\n"},
        {6, "CASE 6 DETECTED\nGM EC/RM DETAILS: \n>>RaX_APP: 2\n>>RaX_Band_B: 10\n"
            ">>RaX_Band_C: 14\n>>RaX_Peel: 6\n>>RaY_APP: 3\n>>RaY_Band_B: 11\n>>RaY_Band_C: 15\n"
            ">>RaY_Peel: 7\n>>RsM_APP: 4\n>>RsM_Band_B: 12\n>>RsM_Band_C: 16\n>>RsM_Peel: 8\n"
            ">>Sa_APP: 1\n>>Sa_Band_B: 9\n>>Sa_Band_C: 13\n>>Sa_Peel: 5\n\n"},
        {8, "CASE 8 DETECTED\nEC WS BANDS DETAILS: \n>>Sa_A: 1\n>>Sa_B: 2\n>>Sa_C: 3\n"
            ">>Sa_D: 4\nSa_E: 5\nSa_LW: 6\nSa_SW: 7\n\n"},
        {9, "CASE 9 DETECTED\nIN KORV STD DETAILS: \n"},
        {10, "CASE 10 DETECTED\n"},
        {11, "UNRECOGNISED ALGORITHM TYPE\n"},
        {-4, "UNRECOGNISED ALGORITHM TYPE\n"},
    };
    // Floats 1 to 19 in order, so each logged value is the field's position in the payload.
    std::vector<float> counting(19);
    for (std::size_t i = 0; i < counting.size(); ++i) {
        counting[i] = static_cast<float>(i + 1);
    }
    for (const PayloadLogCase& c : cases) {
        SCOPED_TRACE(c.algorithm);
        ResFileContent content;
        content.algorithm = c.algorithm;
        content.payload = testsupport::floatBytes(counting);
        const auto path = write(content);
        std::string printed;
        {
            CapturedOutput output;
            resFile record;
            record.updateFile(path);
            printed = output.str();
        }
        // The slice starts after the PixelSizeY line, which reads 0.01 for the writer's default
        // pixel size, and ends where the grid lines begin.
        const std::string before = "PixelSizeY: 0.01\n";
        const auto start = printed.find(before);
        const auto end = printed.find("(resFile) - Num Type:");
        ASSERT_NE(start, std::string::npos);
        ASSERT_NE(end, std::string::npos);
        // Only the text between the two markers is compared, so header and grid lines stay out of
        // it.
        EXPECT_EQ(printed.substr(start + before.size(), end - start - before.size()), c.lines);
    }
}

} // namespace
