// What the command-line modes print on standard output, checked as it is written: a table cut
// short by a full disk is a failure, never a success.
#pragma once

#include <ostream>
#include <string_view>

namespace zelvar {

// Writes `text` to `out` and flushes it. True when the stream took all of it; else false, with
// "zelvar-reader: standard output: REASON" written to `errors`.
bool printChecked(std::ostream& out, std::string_view text, std::ostream& errors);

} // namespace zelvar
