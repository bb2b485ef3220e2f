// A write call that makes the disk "full" after a given number of bytes, for the platform's
// replaceable write calls (WriteCalls).
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace testsupport {

// How many bytes writeUntilFull lets through before it fails.
extern std::size_t writeRoom;

// Writes at most what is left of writeRoom; once nothing is left, fails with ENOSPC.
ssize_t writeUntilFull(int descriptor, const void* bytes, std::size_t count);

} // namespace testsupport
