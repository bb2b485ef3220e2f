// make-demo DIR: writes a demo measurement folder (results, camera images and the large results
// the benchmarks read) into DIR, creating it when needed.
#include "tools/demo_folder.h"

#include <exception>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make-demo DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    try {
        std::filesystem::create_directories(dir);
        demo::writeDemoMeasurement(dir);
        demo::writeLargeResults(dir);
    } catch (const std::exception& error) {
        std::cerr << "make-demo: " << error.what() << '\n';
        return 1;
    }
    std::cout << "Demo measurement folder written to " << dir.string() << '\n';
    return 0;
}
