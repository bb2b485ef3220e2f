/*
 * Keeps a list window's offset between 0 and size minus rows, or 0 for a short list, and moves it
 * one entry at a time.
 */
#include "app/page_rules/list_window.h"

#include <algorithm>

namespace zelvar {

int32_t offsetWithinList(int32_t offset, std::size_t size, int rows) {
    const auto last = static_cast<int64_t>(size) - rows;
    return static_cast<int32_t>(std::clamp<int64_t>(offset, 0, std::max<int64_t>(last, 0)));
}

int32_t scrolledOffset(int32_t offset, int step, std::size_t size, int rows) {
    if (step != 1 && step != -1) {
        return offset;
    }
    // Clamped before stepping, so an offset left past the end first returns to the last valid
    // value.
    return offsetWithinList(offsetWithinList(offset, size, rows) + step, size, rows);
}

} // namespace zelvar
