// The demo folder must open in the viewer as the panel it models: each result passes the size
// check with the header values and evaluation it was written with, its heights come back within
// the sample resolution (no 16-bit clipping, rows in order), and the camera images have the
// grid's size, which the viewer requires before it colours the surface with them.
#include "data/records/res_file.h"
#include "tests/support/temp_folder.h"
#include "tools/demo_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

namespace {

class DemoFolder : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder = new testsupport::TempFolder;
        demo::writeDemoMeasurement(folder->path());
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }

    static testsupport::TempFolder* folder;
};

testsupport::TempFolder* DemoFolder::folder = nullptr;

TEST_F(DemoFolder, ResultsReadBackAsWritten) {
    const demo::HeightGrid model =
        demo::panelHeights(demo::demoWidth, demo::demoHeight, demo::pixelSizeMm);
    struct Case {
        const char* name;
        int32_t numType;
        double tolerance; // micrometres
    };
    const Case cases[] = {
        {"demo.res", -7, 0.0},
        {"demo16.res", -2, demo::int16Factor / 2 * (1 + 1e-9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resFile record;
        record.updateFile(folder->file(c.name).string());
        ASSERT_TRUE(record.sizeMatches());
        ASSERT_EQ(record.width, demo::demoWidth);
        ASSERT_EQ(record.height, demo::demoHeight);
        EXPECT_EQ(record.numType, c.numType);
        EXPECT_EQ(record.headerVersion, 4);
        EXPECT_DOUBLE_EQ(record.pixelSizeX, demo::pixelSizeMm);
        EXPECT_DOUBLE_EQ(record.pixelSizeY, demo::pixelSizeMm);
        EXPECT_STREQ(record.partName, demo::partName);
        EXPECT_STREQ(record.timestamp, demo::timestamp);
        EXPECT_STREQ(record.dataType, demo::dataType);
        EXPECT_EQ(record.surfaceType, demo::surfaceEcoat);
        EXPECT_EQ(record.algorithm, demo::algoORough);

        const EcRmORoughResult& rough = record.results.ecRmORough;
        EXPECT_EQ(rough.B1_Filter_Type, demo::bandHighPass);
        EXPECT_EQ(rough.B2_Filter_Type, demo::bandLowPass);
        EXPECT_EQ(rough.B1_Low_Limit, 5.0F);
        EXPECT_EQ(rough.B2_High_Limit, 2.0F);
        EXPECT_EQ(rough.B1_Sa, demo::oRoughBand1[0]);
        EXPECT_EQ(rough.B2_Rsm, demo::oRoughBand2[3]);

        int mismatches = 0;
        for (int32_t i = 0; i < record.count; ++i) {
            mismatches += std::abs(record.heights[i] - model.heights[i]) > c.tolerance;
        }
        EXPECT_EQ(mismatches, 0);
    }
}

// Width and height fields of a bitmap file (offsets 18 and 22, little-endian).
std::pair<int32_t, int32_t> bitmapSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[26] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    const auto field = [&](int offset) {
        return static_cast<int32_t>(header[offset] | header[offset + 1] << 8 |
                                    header[offset + 2] << 16 |
                                    static_cast<uint32_t>(header[offset + 3]) << 24);
    };
    return {field(18), field(22)};
}

TEST_F(DemoFolder, ImagesHaveTheGridSize) {
    for (const char* name : {"captured_white.bmp", "captured_fringe.bmp"}) {
        SCOPED_TRACE(name);
        const auto [width, height] = bitmapSize(folder->file(name).string());
        EXPECT_EQ(width, demo::demoWidth);
        EXPECT_EQ(height, demo::demoHeight);
    }
}

} // namespace
