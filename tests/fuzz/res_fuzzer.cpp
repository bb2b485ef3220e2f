// Feeds arbitrary bytes to the `.res` reader and its size check. Besides the sanitizers, it
// checks that a record never describes more grid than it holds, and that a 64-bit grid passes
// the size check only when the file holds all of it.
#include "data/records/res_file.h"

#include "tests/fuzz/fuzz_input.h"

#include <cstddef>
#include <cstdint>

using fuzzing::input;
using fuzzing::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    input().write(data, size);

    static resFile record; // reused like the view's record, so reads over earlier reads are run
    const resFile previous = record;
    record.updateFile(input().path());
    const bool matches = record.sizeMatches();

    require(!matches || record.loaded);
    require(static_cast<int64_t>(record.count) == int64_t{record.width} * record.height);
    if (!record.loaded) {
        require(record.heights == nullptr && record.count == 0);
        return 0;
    }
    require(record.count == 0 || record.heights != nullptr);
    require(static_cast<int64_t>(record.count) * 2 <= static_cast<int64_t>(size));
    // A shown 64-bit grid is one the file holds whole.
    require(!matches || record.numType != -7 ||
            static_cast<int64_t>(record.count) * 8 + 256 <= static_cast<int64_t>(size));
    volatile double sum = 0.0; // touches every sample, so ASan sees any overrun
    for (int32_t i = 0; i < record.count; ++i) {
        sum = sum + record.heights[i];
    }
    for (int32_t i = 0; i < previous.count; ++i) {
        sum = sum + previous.heights[i];
    }
    return 0;
}
