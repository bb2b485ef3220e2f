/*
 * Checks whether the program should restart with new allocator tunables, given the tunables
 * already set (possibly unset) and the transparent huge page mode. A restart happens only in
 * "madvise" mode when no huge-page tunable is present. The restart puts glibc.malloc.hugetlb=1 in
 * front of whatever settings were already given.
 */
#include "platform/allocation_tuning.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(AllocationTuning, RestartsOnlyWhereHugePagesComeOnRequestAndKeepsTheSettingsGiven) {
    struct Case {
        const char* tunables;
        const char* mode;
        // Empty when no restart is expected. Otherwise it is the whole tunables string to restart
        // with.
        std::optional<std::string> restartWith;
    };
    const Case cases[] = {
        {nullptr, "madvise", "glibc.malloc.hugetlb=1"},
        {"", "madvise", "glibc.malloc.hugetlb=1"},
        {"glibc.malloc.tcache_count=5", "madvise",
         "glibc.malloc.hugetlb=1:glibc.malloc.tcache_count=5"},
        {"a.b=1:c.d=2", "madvise", "glibc.malloc.hugetlb=1:a.b=1:c.d=2"},
        // The user's own huge-page choice, even "off", is never overridden.
        {"glibc.malloc.hugetlb=0", "madvise", std::nullopt},
        {"x.y=1:glibc.malloc.hugetlb=1", "madvise", std::nullopt},
        // Every large block gets huge pages anyway, or none can.
        {nullptr, "always", std::nullopt},
        {nullptr, "never", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tunables ? c.tunables : "(unset)") + " / " + c.mode);
        // A null tunables pointer stands for an unset environment and is traced as "(unset)".
        EXPECT_EQ(zelvar::tunablesToRestartWith(c.tunables, c.mode), c.restartWith);
    }
}

} // namespace
