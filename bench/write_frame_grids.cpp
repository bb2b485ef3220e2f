// write-frame-grids DIR: the demo panel at the instrument's full sensor size and at a quarter
// and a sixteenth of its cells, as 64-bit results for the first-frame measurement.
#include "tools/demo_folder.h"

#include <exception>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: write-frame-grids DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    struct Grid {
        const char* name;
        int32_t divisor; // of each side
    };
    try {
        std::filesystem::create_directories(dir);
        for (const Grid grid :
             {Grid{"full.res", 1}, Grid{"quarter.res", 2}, Grid{"sixteenth.res", 4}}) {
            const demo::HeightGrid heights =
                demo::panelHeights(demo::largeWidth / grid.divisor,
                                   demo::largeHeight / grid.divisor, demo::pixelSizeMm);
            testsupport::writeResFile(dir / grid.name,
                                      demo::withPanelHeader(testsupport::doubleGridFile(
                                          heights.width, heights.height, heights.heights)));
        }
    } catch (const std::exception& error) {
        std::cerr << "write-frame-grids: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
