// Allocations refused on demand, as when the memory is used up. An executable that links
// refused_allocations.cpp has the global operator new and new[] replaced (by malloc, and their
// deletes by free): while a RefusedAllocations lives, each of them on the thread that made it
// throws std::bad_alloc, and the nothrow forms give null. Other threads, such as the GL driver's,
// allocate as before.
#pragma once

namespace shelltest {

class RefusedAllocations {
  public:
    RefusedAllocations();
    ~RefusedAllocations();
    RefusedAllocations(const RefusedAllocations&) = delete;
    RefusedAllocations& operator=(const RefusedAllocations&) = delete;
};

} // namespace shelltest
