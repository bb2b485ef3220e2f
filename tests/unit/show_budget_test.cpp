// The memory check before a result is loaded: what showing a grid costs, and how much memory the
// process can still get.
#include "app/shell_rules/show_budget.h"
#include "platform/memory.h"

#include "tests/support/address_space_limit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr int64_t most = std::numeric_limits<int64_t>::max();

TEST(ShowBudget, CountsTheGridAndPerCellTheThreeMeshBuffers) {
    struct Case {
        int64_t width;
        int64_t height;
        int64_t bytes;
    };
    // A cell: 18 floats in each of three buffers (216 bytes).
    const Case cases[] = {
        {0, 0, 0},
        {-5, 10, 0},
        {10, 0, 0},
        {1, 1, 8},
        {2, 2, 4 * 8 + 216},
        {3, 2, 6 * 8 + 2 * 216},
        {2064, 1544, int64_t{2064} * 1544 * 8 + int64_t{2063} * 1543 * 216},
        {46340, 46340, int64_t{46340} * 46340 * 8 + int64_t{46339} * 46339 * 216},
        {int64_t{1} << 40, int64_t{1} << 40, most},
        {most, most, most},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zelvar::bytesToShow(c.width, c.height), c.bytes) << c.width << " x " << c.height;
    }
    EXPECT_TRUE(zelvar::fitsToShow(2, 2, 248));
    EXPECT_FALSE(zelvar::fitsToShow(2, 2, 247));
    EXPECT_FALSE(zelvar::fitsToShow(46340, 46340, int64_t{1} << 38));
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
