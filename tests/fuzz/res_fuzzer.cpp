// Feeds arbitrary bytes to the `.res` reader and its size check. Besides the sanitizers, it
// checks that a record never describes more grid than it holds.
#include "data/res_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

// The input lives in an anonymous in-memory file, opened by name through /proc, so the reader
// runs its real file code and nothing is left on disk.
int inputFile() {
    static const int fd = memfd_create("res-fuzz-input", 0);
    return fd;
}

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    require(inputFile() >= 0);
    std::cout.rdbuf(nullptr); // the reader's progress lines would only slow the run down
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const int fd = inputFile();
    require(ftruncate(fd, 0) == 0);
    require(pwrite(fd, data, size, 0) == static_cast<ssize_t>(size));

    static resFile record; // reused like the view's record, so reads over earlier reads are run
    const resFile previous = record;
    record.updateFile("/proc/self/fd/" + std::to_string(fd));
    const bool matches = record.sizeMatches();

    require(!matches || record.loaded);
    require(static_cast<int64_t>(record.count) == int64_t{record.width} * record.height);
    if (!record.loaded) {
        require(record.heights == nullptr && record.count == 0);
        return 0;
    }
    require(record.count == 0 || record.heights != nullptr);
    require(static_cast<int64_t>(record.count) * 2 <= static_cast<int64_t>(size));
    volatile double sum = 0.0; // touches every sample, so ASan sees any overrun
    for (int32_t i = 0; i < record.count; ++i) {
        sum = sum + record.heights[i];
    }
    for (int32_t i = 0; i < previous.count; ++i) {
        sum = sum + previous.heights[i];
    }
    return 0;
}
