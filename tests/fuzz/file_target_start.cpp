// libFuzzer's start of the targets that read their input as a file: the file is made before the
// first input, and the readers' progress lines go nowhere.
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::input();
    fuzzing::silenceStandardOutput();
    return 0;
}
