#include "platform/heap_prefault.h"

#include "platform/memory.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <utility>

namespace zelvar {

namespace {

constexpr int64_t pageBytes = 4096;
// Below this much a worker costs more to start than the faults it takes.
constexpr int64_t bytesPerWorker = 16 * 1024 * 1024;

void writeEachPage(char* begin, int64_t bytes) {
    for (int64_t at = 0; at < bytes; at += pageBytes) {
        // volatile: the write is the point; it must not be optimised away as the block is freed
        // unread.
        static_cast<volatile char*>(begin)[at] = 0;
    }
}

} // namespace

HeapPrefault::HeapPrefault(int64_t bytes) {
    if (bytes <= 0 || bytes > availableMemoryBytes()) {
        return;
    }
    block = static_cast<char*>(std::malloc(static_cast<size_t>(bytes)));
    if (block == nullptr) {
        return;
    }
    size = bytes;
    const int64_t cores = std::max(1u, std::thread::hardware_concurrency());
    const int64_t count =
        std::clamp((bytes + bytesPerWorker - 1) / bytesPerWorker, int64_t{1}, cores);
    // Whole pages per worker, so no page is faulted by two of them.
    const int64_t share = (bytes / count + pageBytes - 1) / pageBytes * pageBytes;
    try {
        workers.reserve(static_cast<size_t>(count));
        for (int64_t begin = 0; begin < bytes; begin += share) {
            workers.emplace_back(writeEachPage, block + begin, std::min(share, bytes - begin));
        }
    } catch (const std::exception&) {
        // No thread or memory to spare: the pages left fault in when they are used. The workers
        // started are joined by finish().
    }
}

HeapPrefault::HeapPrefault(HeapPrefault&& other) noexcept
    : block(std::exchange(other.block, nullptr)), size(std::exchange(other.size, 0)),
      workers(std::move(other.workers)) {}

HeapPrefault& HeapPrefault::operator=(HeapPrefault&& other) noexcept {
    if (this != &other) {
        finish();
        block = std::exchange(other.block, nullptr);
        size = std::exchange(other.size, 0);
        workers = std::move(other.workers);
    }
    return *this;
}

HeapPrefault::~HeapPrefault() {
    finish();
}

void HeapPrefault::finish() {
    for (std::thread& worker : workers) {
        worker.join();
    }
    workers.clear();
    std::free(block);
    block = nullptr;
    size = 0;
}

void HeapPrefault::giveBack() {
    const bool held = block != nullptr;
    finish();
    if (held) {
        malloc_trim(0);
    }
}

} // namespace zelvar
