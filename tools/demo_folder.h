// The demo measurement folder: the panel's result as 64-bit and 16-bit `.res` files with a full
// version-4 header and an "EC_RM_O_ROUGH" evaluation, its camera images, and a pair of large
// results of the instrument's full sensor size for the benchmarks.
#pragma once

#include "tests/support/res_writer.h"
#include "tools/demo_images.h"
#include "tools/panel_heights.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

namespace demo {

inline constexpr int32_t demoWidth = 640;
inline constexpr int32_t demoHeight = 480;
inline constexpr int32_t largeWidth = 2064;
inline constexpr int32_t largeHeight = 1544;
inline constexpr double pixelSizeMm = 0.01;
// Micrometres per count of the 16-bit files: +-6.5 um, well beyond the panel's heights.
inline constexpr double int16Factor = 2e-4;

inline constexpr const char* partName = "DOOR-PANEL-LH-0042";
inline constexpr const char* timestamp = "20240314093027";
inline constexpr const char* dataType = "HEIGHT";
inline constexpr int32_t surfaceEcoat = 2;
inline constexpr int32_t algoORough = 7;

// The "EC_RM_O_ROUGH" block: band 1 a 5 mm high pass (roughness), band 2 a 2 mm low pass
// (waviness); values in micrometres, Rsm in millimetres, close to what the panel model gives.
inline constexpr int32_t bandHighPass = 0;
inline constexpr int32_t bandLowPass = 1;
inline constexpr float oRoughLimits[4] = {5.0F, 0.0F, 0.0F, 2.0F};    // B1 low/high, B2 low/high
inline constexpr float oRoughBand1[4] = {0.29F, 0.27F, 0.24F, 0.42F}; // Sa, Rax, Ray, Rsm
inline constexpr float oRoughBand2[4] = {0.21F, 0.19F, 0.17F, 1.85F};

inline std::vector<uint8_t> oRoughPayload() {
    std::vector<uint8_t> payload;
    testsupport::appendInt32(payload, bandHighPass);
    testsupport::appendInt32(payload, bandLowPass);
    for (const auto* values : {oRoughLimits, oRoughBand1, oRoughBand2}) {
        for (int k = 0; k < 4; ++k) {
            testsupport::appendFloat(payload, values[k]);
        }
    }
    return payload;
}

// Heights as 16-bit counts of int16Factor, rounded; anything out of range is held at the limit.
inline std::vector<int16_t> int16Counts(const std::vector<double>& heights) {
    std::vector<int16_t> counts(heights.size());
    std::transform(heights.begin(), heights.end(), counts.begin(), [](double height) {
        const double count = std::round(height / int16Factor);
        return static_cast<int16_t>(std::clamp<double>(count, std::numeric_limits<int16_t>::min(),
                                                       std::numeric_limits<int16_t>::max()));
    });
    return counts;
}

// Fills in the header fields that the instrument writes for every panel measurement.
inline testsupport::ResFileContent withPanelHeader(testsupport::ResFileContent content) {
    content.headerVersion = 4;
    content.pixelSizeX = pixelSizeMm;
    content.pixelSizeY = pixelSizeMm;
    content.dataType = testsupport::TextField::of(dataType);
    content.timestamp = testsupport::TextField::of(timestamp);
    content.partName = testsupport::TextField::of(partName);
    content.surfaceType = surfaceEcoat;
    content.algorithm = algoORough;
    content.payload = oRoughPayload();
    return content;
}

// Writes STEM.res (64-bit heights) and STEM16.res (16-bit counts) of the grid into dir.
inline void writeResultPair(const std::filesystem::path& dir, const std::string& stem,
                            const HeightGrid& grid) {
    testsupport::writeResFile(dir / (stem + ".res"), withPanelHeader(testsupport::doubleGridFile(
                                                         grid.width, grid.height, grid.heights)));
    testsupport::writeResFile(
        dir / (stem + "16.res"),
        withPanelHeader(testsupport::int16GridFile(grid.width, grid.height,
                                                   int16Counts(grid.heights), int16Factor)));
}

// demo.res, demo16.res, captured_white.bmp and captured_fringe.bmp.
inline void writeDemoMeasurement(const std::filesystem::path& dir) {
    const HeightGrid grid = panelHeights(demoWidth, demoHeight, pixelSizeMm);
    writeResultPair(dir, "demo", grid);
    testsupport::writeBmpFile(dir / "captured_white.bmp", whiteLightImage(grid));
    testsupport::writeBmpFile(dir / "captured_fringe.bmp", fringeImage(grid));
}

// large.res and large16.res.
inline void writeLargeResults(const std::filesystem::path& dir) {
    writeResultPair(dir, "large", panelHeights(largeWidth, largeHeight, pixelSizeMm));
}

} // namespace demo
