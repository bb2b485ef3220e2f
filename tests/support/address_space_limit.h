// Caps the memory a test process can still map, as `ulimit -v` would, for as long as the object
// lives. The cap is set from inside the running process, relative to what it maps already: the
// sanitizers reserve terabytes of address space at start-up, so a limit given before the process
// starts would stop them from starting at all.
#pragma once

#include <sys/resource.h>

#include <cstdint>

namespace testsupport {

class AddressSpaceLimit {
  public:
    // Allows `headroom` bytes of address space beyond what the process maps now.
    explicit AddressSpaceLimit(int64_t headroom);
    ~AddressSpaceLimit();
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

  private:
    rlimit previous{};
};

} // namespace testsupport
