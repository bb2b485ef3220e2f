// The memory check before a result is loaded: what showing a grid costs, and how much memory the
// process can still get.
#include "platform/memory.h"
#include "view/model/show_budget.h"

#include "tests/support/address_space_limit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr int64_t most = std::numeric_limits<int64_t>::max();

TEST(ShowBudget, CountsTheGridAndTheMeshOfTheDrawnPoints) {
    struct Case {
        int64_t width;
        int64_t height;
        int64_t bytes;
    };
    // A drawn point: three floats in each of three buffers (36 bytes); a drawn cell: six 16-bit
    // indices, or six 32-bit ones in a grid too wide for 16-bit blocks, and a quarter of six
    // 32-bit ones for the moving frames (18 or 30 bytes). Above the budget the mesh is that of
    // the subsample.
    const Case cases[] = {
        {0, 0, 0},
        {-5, 10, 0},
        {10, 0, 0},
        {1, 1, 8 + 36},
        {2, 2, 4 * 8 + 4 * 36 + 18},
        {3, 2, 6 * 8 + 6 * 36 + 2 * 18},
        {2064, 1544, int64_t{2064} * 1544 * (8 + 36) + int64_t{2063} * 1543 * 18},
        {32768, 3, int64_t{32768} * 3 * (8 + 36) + int64_t{32767} * 2 * 18},
        {32769, 3, int64_t{32769} * 3 * (8 + 36) + int64_t{32768} * 2 * 30},
        {8192, 8192,
         int64_t{8192} * 8192 * 8 + int64_t{1640} * 1640 * 36 + int64_t{1639} * 1639 * 18},
        {46340, 46340,
         int64_t{46340} * 46340 * 8 + int64_t{1932} * 1932 * 36 + int64_t{1931} * 1931 * 18},
        {int64_t{1} << 40, int64_t{1} << 40, most},
        {most, most, most},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zelvar::bytesToShow(c.width, c.height), c.bytes) << c.width << " x " << c.height;
    }
    EXPECT_TRUE(zelvar::fitsToShow(2, 2, 194));
    EXPECT_FALSE(zelvar::fitsToShow(2, 2, 193));
    EXPECT_FALSE(zelvar::fitsToShow(46340, 46340, int64_t{1} << 34));
}

TEST(AvailableMemory, IsBoundedByWhatTheAddressSpaceLimitLeaves) {
    constexpr int64_t headroom = int64_t{256} << 20;
    ASSERT_GT(zelvar::availableMemoryBytes(), headroom) << "this machine has too little memory";
    const testsupport::AddressSpaceLimit limit(headroom);
    const int64_t available = zelvar::availableMemoryBytes();
    EXPECT_LE(available, headroom);
    EXPECT_GT(available, headroom / 2);
}

} // namespace
