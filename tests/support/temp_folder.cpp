/*
 * Creates a fresh folder under the temporary directory by trying random names from an mt19937_64
 * seeded by random_device. The folder is removed recursively on destruction, and errors there are
 * ignored.
 */
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace testsupport {

TempFolder::TempFolder() {
    std::random_device seed;
    std::mt19937_64 random(seed());
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("zelvar-test-" + std::to_string(random()));
        // create_directory returns false when the name already exists, so a clash simply tries
        // another name; after 100 clashes the constructor throws.
        if (std::filesystem::create_directory(candidate)) {
            root = std::move(candidate);
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder in " + base.string());
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

std::vector<std::string> TempFolder::names() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(root)) {
        found.push_back(entry.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace testsupport
