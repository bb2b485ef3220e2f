// Makes memory the C library is about to hand out resident before it is asked for. The first
// write to each page of fresh memory costs a fault that zeroes the page; taken by one thread (the
// GL driver clearing a new buffer store) those faults run far below the memory's speed, while
// all cores together take them several times faster. A prefault allocates a block of the size
// wanted, writes a byte of each page of it on worker threads, and on finish() gives it back to
// the heap, which keeps it (tuneAllocations): the next large blocks the thread that made it
// asks for are carved from it.
#pragma once

#include <cstdint>
#include <thread>
#include <vector>

namespace zelvar {

class HeapPrefault {
  public:
    HeapPrefault() = default;
    // Starts writing a block of `bytes` on worker threads and returns at once. Nothing happens
    // when the block is more than the process can still get, as writing it would take memory
    // from the rest of the system.
    explicit HeapPrefault(int64_t bytes);
    HeapPrefault(HeapPrefault&& other) noexcept;
    HeapPrefault& operator=(HeapPrefault&& other) noexcept;
    HeapPrefault(const HeapPrefault&) = delete;
    HeapPrefault& operator=(const HeapPrefault&) = delete;
    ~HeapPrefault();

    // The size of the block being written, 0 when there is none.
    int64_t bytes() const { return size; }
    // Waits for the writing to end and gives the block back to the heap.
    void finish();
    // finish(), then gives the heap's free memory back to the system, for a block that turns out
    // to be of no use.
    void giveBack();

  private:
    char* block = nullptr;
    int64_t size = 0;
    std::vector<std::thread> workers;
};

} // namespace zelvar
