/*
 * Gives each fuzz target one in-memory file reached through a /proc path and rewritten for each
 * input, an abort-based invariant check, and a way to drop standard output.
 */
#include "tests/fuzz/fuzz_input.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>

namespace fuzzing {

InputFile::InputFile()
    : descriptor(memfd_create("fuzz-input", 0)),
      name("/proc/self/fd/" + std::to_string(descriptor)) {
    require(descriptor >= 0);
}

void InputFile::write(const uint8_t* data, std::size_t size) const {
    // Truncating first drops the tail that a longer earlier input would otherwise leave.
    require(ftruncate(descriptor, 0) == 0);
    require(pwrite(descriptor, data, size, 0) == static_cast<ssize_t>(size));
}

const InputFile& input() {
    static const InputFile file;
    return file;
}

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void silenceStandardOutput() {
    std::cout.rdbuf(nullptr);
}

} // namespace fuzzing
