// The heights of one result written to a file, the work of `--export OUT FILE`: without a
// window or a display, for scripts that hand surfaces to other tools.
#pragma once

#include <ostream>
#include <string>

namespace zelvar {

// Writes the open surface of the result `file` to `output`, in the format of its extension
// (data/exports), a piece at a time. Returns the exit status: 0 when written; 2, before the
// result is read, when the extension names no format; 1 when the result cannot be read or
// exported, memory runs short, or the file is not written (what it held stays). Why not goes to
// `errors` as a line "NAME: REASON".
int exportResultHeights(const std::string& output, const std::string& file, std::ostream& errors);

} // namespace zelvar
