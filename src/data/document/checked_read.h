// The checks a result file passes before it is opened, and why one is refused.
#pragma once

#include "data/records/res_file.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace zelvar {

enum class Refusal { missing, invalid, tooLarge };

// The record of a file that passed the checks, or why it was refused: for an invalid file, the
// fault in plain words.
struct CheckedRead {
    bool passed = false;
    std::optional<resFile> record; // the record of a file that passed, until someone takes it
    Refusal refusal = Refusal::invalid;
    std::string name;
    // Why, in plain words: what an invalid file lacks, or what a grid too large to show needs
    // and what is free ("needs 5.1 GB, 3.2 GB free").
    std::string reason;
};

// Bytes the program needs to show a grid of the size a file states.
using ShowBudget = std::function<int64_t(const GridSize&)>;

// Checks that the file can be opened (without waiting on a FIFO), that the grid its header
// states can be shown in the memory left (`budget`: what showing it takes), and that its size
// agrees with its header. The file is read once, into a record of its own, so a refused file
// leaves whatever is open untouched.
CheckedRead readChecked(const std::string& name, const ShowBudget& budget);

} // namespace zelvar
