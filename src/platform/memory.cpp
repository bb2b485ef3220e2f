#include "platform/memory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace zelvar {

namespace {

int64_t pageSize() {
    return sysconf(_SC_PAGESIZE);
}

// "MemAvailable" counts the page cache that can be dropped at once; free pages alone would make
// a machine that has read many files look full.
int64_t systemAvailableBytes() {
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line)) {
        if (line.starts_with("MemAvailable:")) {
            std::istringstream fields(line.substr(line.find(':') + 1));
            int64_t kibibytes = 0;
            if (fields >> kibibytes) {
                return kibibytes * 1024;
            }
        }
    }
    return static_cast<int64_t>(sysconf(_SC_AVPHYS_PAGES)) * pageSize();
}

} // namespace

int64_t mappedBytes() {
    std::ifstream statm("/proc/self/statm");
    int64_t pages = 0;
    statm >> pages;
    return pages * pageSize();
}

int64_t availableMemoryBytes() {
    int64_t available = systemAvailableBytes();
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        const auto cap = static_cast<int64_t>(
            std::min<rlim_t>(limit.rlim_cur, std::numeric_limits<int64_t>::max()));
        available = std::min(available, std::max<int64_t>(cap - mappedBytes(), 0));
    }
    return available;
}

} // namespace zelvar
