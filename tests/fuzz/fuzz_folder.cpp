/*
 * Recreates the seeds, corpus and artifacts folders under the folder given as the only argument,
 * lets the caller fill seeds and prints the count it returns.
 */
#include "tests/fuzz/fuzz_folder.h"

#include <iostream>

namespace fuzzsupport {

int seedWriterMain(int argc, char** argv,
                   const std::function<std::size_t(const std::filesystem::path&)>& writeSeeds) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <fuzzing folder>\n";
        return 2;
    }
    const std::filesystem::path root = argv[1];
    // Removing each folder before making it keeps the seeds, corpus and findings of an earlier run
    // out of the new one.
    for (const char* name : {"seeds", "corpus", "artifacts"}) {
        std::filesystem::remove_all(root / name);
        std::filesystem::create_directories(root / name);
    }
    const auto folder = root / "seeds";
    const std::size_t count = writeSeeds(folder);
    std::cout << "wrote " << count << " seeds to " << folder << '\n';
    return 0;
}

} // namespace fuzzsupport
