/*
 * Passes each write on to ::write but caps it at the shared writeRoom budget, which shrinks by the
 * capped count; once the budget is zero, calls fail with ENOSPC.
 */
#include "tests/support/full_disk.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace testsupport {

std::size_t writeRoom = 0;

ssize_t writeUntilFull(int descriptor, const void* bytes, std::size_t count) {
    if (writeRoom == 0) {
        errno = ENOSPC;
        return -1;
    }
    const std::size_t written = std::min(count, writeRoom);
    writeRoom -= written;
    return ::write(descriptor, bytes, written);
}

} // namespace testsupport
