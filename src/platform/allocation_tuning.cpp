#include "platform/allocation_tuning.h"

#include "platform/program_folder.h"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace zelvar {

namespace {

constexpr const char* tunablesVariable = "GLIBC_TUNABLES";
// The heap is advised with MADV_HUGEPAGE, and so is any block the C library maps on its own.
constexpr const char* hugePageTunable = "glibc.malloc.hugetlb=1";

// Freed memory at the top of the heap stays mapped up to this size, so the next draw, rebuild or
// open writes memory that is mapped already.
constexpr int keptHeapTop = 1024 * 1024 * 1024;

bool hasHugePageTunable(const char* tunables) {
    return tunables != nullptr &&
           std::string(tunables).find("glibc.malloc.hugetlb") != std::string::npos;
}

} // namespace

const char* hugePageMode() {
    std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string line;
    std::getline(setting, line);
    // The file lists the modes with the active one in brackets.
    for (const char* mode : {"always", "madvise"}) {
        if (line.find(std::string("[") + mode + "]") != std::string::npos) {
            return mode;
        }
    }
    return "never";
}

std::optional<std::string> tunablesToRestartWith(const char* tunables, std::string_view mode) {
    if (mode != "madvise" || hasHugePageTunable(tunables)) {
        return std::nullopt;
    }
    std::string wanted = hugePageTunable;
    if (tunables != nullptr && *tunables != '\0') {
        wanted += std::string(":") + tunables;
    }
    return wanted;
}

void tuneAllocations(char** argv) {
    // Blocks of every size the main thread asks for come from the heap (a worker thread's arena
    // still maps one larger than its own heaps): a block of its own mapping would go back to the
    // system when freed, and its memory would be fresh, and faulted in, the next time. This keeps
    // the GL driver's buffer stores and temporary buffers of a draw, and lets a prefault make
    // memory resident for them (heap_prefault.h).
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, keptHeapTop);
    // Each thread's arena reserves 64 MB of address space, which the GL driver's raster threads
    // and the mesh workers would take from an address-space limit before the driver's libraries
    // and shaders: under such a limit every thread shares the main heap.
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        mallopt(M_ARENA_MAX, 1);
    }

    if (argv == nullptr || argv[0] == nullptr) {
        return;
    }
    const std::optional<std::string> wanted =
        tunablesToRestartWith(std::getenv(tunablesVariable), hugePageMode());
    if (!wanted) {
        return;
    }
    setenv(tunablesVariable, wanted->c_str(), 1);
    const std::string self = programPath(argv[0]);
    execv(self.c_str(), argv);
    // Not started again: run on with the allocation settings above. The variable stays set, so
    // nothing tries again.
}

} // namespace zelvar
