// How much memory the process can still get, so that work sized by a file can be refused
// before it allocates rather than fail half-way.
#pragma once

#include <cstdint>

namespace zelvar {

// Bytes the process can still allocate: the memory the system has available (free memory and
// what it can reclaim at once), or what the process's address-space limit leaves beside the
// address space it already uses, whichever is lower.
int64_t availableMemoryBytes();

// Bytes of address space the process maps now, which its address-space limit counts.
int64_t mappedBytes();

} // namespace zelvar
