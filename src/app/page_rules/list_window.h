// The lists of the database pages show a few rows of a longer list at a time, with an arrow
// toward each end that shows while there is more to see that way.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zelvar {

struct ListWindow {
    int32_t offset; // the entry in the first row, never negative
    std::size_t size;
    int rows;

    // Row `row` (from 0) shows an entry.
    bool rowShown(int row) const { return entry(row) < size; }
    bool towardStartShown() const { return offset > 0; }
    bool towardEndShown() const { return entry(rows) < size; }
    // The index of the entry in row `row` (from 0).
    std::size_t entry(int row) const { return static_cast<std::size_t>(offset + row); }
};

// The offset brought back into the list, so that every row up to the list's end shows an entry
// (a list that became shorter since the offset was set); between 0 and size − rows.
int32_t offsetWithinList(int32_t offset, std::size_t size, int rows);

// The offset after one step toward the list's end (+1) or its start (−1), kept within the list;
// any other step keeps it.
int32_t scrolledOffset(int32_t offset, int step, std::size_t size, int rows);

} // namespace zelvar
