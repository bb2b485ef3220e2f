#include "data/document/checked_read.h"

#include "data/records/invalid_reason.h"
#include "platform/files.h"
#include "platform/log_line.h"
#include "platform/memory.h"
#include "platform/stopwatch.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace zelvar {

namespace {

std::string gigabytes(int64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f GB", static_cast<double>(bytes) / 1e9);
    return text;
}

// Whether the grid the file states can be shown in the memory left, asked before anything of it
// is read: reading a grid that cannot be shown would only make memory run out later. Empty when
// it can, else what it needs and what is free.
std::string tooLargeToShow(const std::string& name, const ShowBudget& budget) {
    const std::optional<GridSize> grid = statedGrid(name);
    if (!grid) {
        return {}; // refused as invalid by the read
    }
    const int64_t needed = budget(*grid);
    const int64_t available = availableMemoryBytes();
    if (needed <= available) {
        return {};
    }
    logLine("(ChooseFile) - Too large to show: ", grid->width, " x ", grid->height, " needs ",
            needed, " bytes, ", available, " available");
    return "needs " + gigabytes(needed) + ", " + gigabytes(std::max<int64_t>(available, 0)) +
           " free";
}

} // namespace

CheckedRead readChecked(const std::string& name, const ShowBudget& budget) {
    // Never waits: a FIFO named like a result passes here and is refused by the reader.
    if (!canOpenForReading(name)) {
        return {false, std::nullopt, Refusal::missing, name, {}};
    }
    if (std::string needs = tooLargeToShow(name, budget); !needs.empty()) {
        return {false, std::nullopt, Refusal::tooLarge, name, std::move(needs)};
    }
    const Stopwatch reading;
    resFile candidate;
    candidate.updateFile(name);
    logLine("Read Time: ", reading.milliseconds(), " milliseconds");
    if (candidate.gridTooLarge) {
        return {false, std::nullopt, Refusal::tooLarge, name, {}};
    }
    if (!candidate.sizeMatches()) {
        return {false, std::nullopt, Refusal::invalid, name, invalidReason(candidate)};
    }
    return {true, std::move(candidate), Refusal::invalid, name, {}};
}

} // namespace zelvar
