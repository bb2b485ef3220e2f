// write-frame-grids DIR: the demo panel at the instrument's full sensor size (full.res) and a
// 2 x 2 result (tiny.res), as 64-bit results for the first-frame measurement.
#include "tools/demo_folder.h"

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
    } catch (const std::exception& error) {
        std::cerr << "write-frame-grids: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
