// A prefault writes its block on worker threads while the caller goes on; whatever happens to
// it (finished, moved, replaced or dropped while the workers run) the block is written to the
// end before it is freed, and freed once. The sanitizer builds catch a write after the free or a
// second free; the thread build catches a race.
#include "platform/heap_prefault.h"

#include "tests/support/address_space_limit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace {

constexpr int64_t mebibyte = 1024 * 1024;

TEST(HeapPrefault, OnlyBlocksTheProcessCanGetAreStarted) {
    struct Case {
        const char* name;
        int64_t bytes;
        int64_t started;
    };
    const Case cases[] = {
        {"nothing", 0, 0},
        {"a negative size", -mebibyte, 0},
        {"less than a page", 100, 100},
        {"an odd size over several workers", 67 * mebibyte + 123, 67 * mebibyte + 123},
        {"more than the process can get", int64_t{1} << 62, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zelvar::HeapPrefault prefault(c.bytes);
        EXPECT_EQ(prefault.bytes(), c.started);
        prefault.finish();
        EXPECT_EQ(prefault.bytes(), 0);
    }
}

TEST(HeapPrefault, AMovedReplacedOrGivenBackPrefaultFinishesOnce) {
    zelvar::HeapPrefault first(48 * mebibyte);
    zelvar::HeapPrefault moved(std::move(first));
    EXPECT_EQ(first.bytes(), 0); // NOLINT(bugprone-use-after-move): the moved-from state is tested
    EXPECT_EQ(moved.bytes(), 48 * mebibyte);

    // Replacing a running prefault finishes it first; the new one runs on.
    moved = zelvar::HeapPrefault(32 * mebibyte);
    EXPECT_EQ(moved.bytes(), 32 * mebibyte);

    zelvar::HeapPrefault& alias = moved;
    moved = std::move(alias);
    EXPECT_EQ(moved.bytes(), 32 * mebibyte);

    // Given back while running: the workers end before the heap is trimmed.
    zelvar::HeapPrefault unused(16 * mebibyte);
    unused.giveBack();
    EXPECT_EQ(unused.bytes(), 0);

    // Dropped while running: the destructor waits for the workers.
    zelvar::HeapPrefault dropped(64 * mebibyte);
}

TEST(HeapPrefault, WithoutRoomForItsWorkersTheBlockIsStillGivenBack) {
    // Room for the block but not for the workers' stacks: thread creation fails.
    constexpr int64_t block = 48 * mebibyte;
    const testsupport::AddressSpaceLimit limit(block + 4 * mebibyte);
    zelvar::HeapPrefault prefault(block);
    EXPECT_EQ(prefault.bytes(), block);
    prefault.finish();
    EXPECT_EQ(prefault.bytes(), 0);
}

} // namespace
