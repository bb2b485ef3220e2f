#include "tests/gui/refused_allocations.h"

#include <cstdlib>
#include <new>

namespace {

// Constant-initialised, so the replaced operators may read it on any thread at any time.
thread_local bool refusing = false;

void* allocate(std::size_t size) noexcept {
    return refusing ? nullptr : std::malloc(size == 0 ? 1 : size);
}

void* allocateOrThrow(std::size_t size) {
    if (void* block = allocate(size)) {
        return block;
    }
    throw std::bad_alloc();
}

} // namespace

namespace shelltest {

RefusedAllocations::RefusedAllocations() {
    refusing = true;
}

RefusedAllocations::~RefusedAllocations() {
    refusing = false;
}

} // namespace shelltest

// The unaligned forms only: the aligned ones keep the library's own operators, which pair with
// each other. Under AddressSanitizer the blocks are its malloc's: its overflow and leak checks
// still hold.
void* operator new(std::size_t size) {
    return allocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return allocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
