// write-frame-grids DIR: the demo panel at the instrument's full sensor size (full.res) and a
// 2 x 2 result (tiny.res), as 64-bit results, and a stitched-field size grid of 8192 x 8192
// 16-bit samples (g8k.res, 134 MB), for the first-frame measurement.
#include "tools/demo_folder.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: write-frame-grids DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    try {
        std::filesystem::create_directories(dir);
        const demo::HeightGrid heights =
            demo::panelHeights(demo::largeWidth, demo::largeHeight, demo::pixelSizeMm);
        testsupport::writeResFile(dir / "full.res",
                                  demo::withPanelHeader(testsupport::doubleGridFile(
                                      heights.width, heights.height, heights.heights)));
        const std::vector<double> tiny{0.0, 1.0, 2.0, 3.0};
        testsupport::writeResFile(dir / "tiny.res",
                                  demo::withPanelHeader(testsupport::doubleGridFile(2, 2, tiny)));
        constexpr int32_t side = 8192;
        std::vector<int16_t> samples(static_cast<size_t>(side) * side);
        for (int32_t r = 0; r < side; ++r) {
            for (int32_t c = 0; c < side; ++c) {
                samples[static_cast<size_t>(r) * side + c] = static_cast<int16_t>(
                    std::lround(12000.0 * std::sin(c * 0.004) * std::cos(r * 0.003)));
            }
        }
        // One count is 0.1 nm: the waves stand 1.2 um high.
        testsupport::writeResFile(dir / "g8k.res", demo::withPanelHeader(testsupport::int16GridFile(
                                                       side, side, samples, 1e-7)));
    } catch (const std::exception& error) {
        std::cerr << "write-frame-grids: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
