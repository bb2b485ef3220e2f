// write-frame-grids DIR: the demo panel at the instrument's full sensor size (full.res) and a
// 2 x 2 result (tiny.res), as 64-bit results, a stitched-field size grid of 8192 x 8192 16-bit
// samples (g8k.res, 134 MB), and one of 24000 x 24000 (g24k.res, 1.15 GB) whose full mesh does
// not fit in the memory of a 24 GB machine, for the first-frame measurement.
#include "tools/demo_folder.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <vector>

namespace {

// A side x side grid of 16-bit waves 1.2 um high (one count is 0.1 nm), written a row at a time:
// the largest grid's samples need not be held whole.
void writeWaves(const std::filesystem::path& path, int32_t side) {
    constexpr double conversionFactor = 1e-7;
    const auto header = testsupport::resHeaderBytes(
        demo::withPanelHeader(testsupport::int16GridFile(side, side, {}, conversionFactor)));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(header.data()),
              static_cast<std::streamsize>(header.size()));
    std::vector<double> across(static_cast<size_t>(side));
    for (int32_t c = 0; c < side; ++c) {
        across[static_cast<size_t>(c)] = 12000.0 * std::sin(c * 0.004);
    }
    std::vector<uint8_t> row;
    for (int32_t r = 0; r < side && out; ++r) {
        const double down = std::cos(r * 0.003);
        row.clear();
        for (const double wave : across) {
            testsupport::appendInt16(row, static_cast<int16_t>(std::lround(wave * down)));
        }
        out.write(reinterpret_cast<const char*>(row.data()),
                  static_cast<std::streamsize>(row.size()));
    }
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

} // namespace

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
        writeWaves(dir / "g8k.res", 8192);
        writeWaves(dir / "g24k.res", 24000);
    } catch (const std::exception& error) {
        std::cerr << "write-frame-grids: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
