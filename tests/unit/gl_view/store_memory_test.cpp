// Which GL drivers take buffer stores from the process's heap, so a prefault of it pays.
#include "view/gl_view/store_memory.h"

#include <gtest/gtest.h>

namespace {

TEST(StoreMemory, OnlyMesaSoftwareRasterizersAllocateStoresFromTheHeap) {
    struct Case {
        const char* renderer;
        bool inHeap;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zelvar::storesInProcessHeap(c.renderer), c.inHeap) << c.renderer;
    }
}

} // namespace
