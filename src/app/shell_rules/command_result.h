// Reading a result for a command-line mode, where no window tells the user what went wrong.
#pragma once

#include "data/records/res_file.h"

#include <optional>
#include <string>

namespace zelvar {

// Reads the result `name` into `record`; nothing when it holds the file's grid, else why not:
// "cannot be opened", "File too large to read" or "Invalid file: " and the fault in plain words
// ("It is shorter than its header (100 of 256 bytes).").
std::optional<std::string> readForCommand(const std::string& name, resFile& record);

} // namespace zelvar
