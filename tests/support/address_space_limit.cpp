/*
 * Lowers the soft address-space limit to the bytes the process maps now plus headroom, and keeps
 * the previous limits so the destructor can put them back; a failing read or set throws
 * std::runtime_error.
 */
#include "tests/support/address_space_limit.h"

#include "platform/memory.h"

#include <stdexcept>

namespace testsupport {

AddressSpaceLimit::AddressSpaceLimit(int64_t headroom) {
    if (getrlimit(RLIMIT_AS, &previous) != 0) {
        throw std::runtime_error("cannot read the address-space limit");
    }
    rlimit limited = previous;
    limited.rlim_cur = static_cast<rlim_t>(zelvar::mappedBytes() + headroom);
    if (setrlimit(RLIMIT_AS, &limited) != 0) {
        throw std::runtime_error("cannot lower the address-space limit");
    }
}

AddressSpaceLimit::~AddressSpaceLimit() {
    setrlimit(RLIMIT_AS, &previous);
}

} // namespace testsupport
