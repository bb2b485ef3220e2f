// Buffers sized by what a file states. However large a file claims to be, reading it must end in
// a refusal, not in an allocation failure that ends the program.
#pragma once

#include "platform/memory.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace zelvar {

// `count` elements, left uninitialised; null when that is more than the process can still
// allocate, or when the allocation fails all the same.
template <typename T> std::shared_ptr<T[]> allocateForFile(int64_t count) {
    constexpr auto elementBytes = static_cast<int64_t>(sizeof(T));
    if (count < 0 || count > availableMemoryBytes() / elementBytes) {
        return nullptr;
    }
    try {
        return std::make_shared_for_overwrite<T[]>(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace zelvar
