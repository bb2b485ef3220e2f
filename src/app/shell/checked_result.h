// What every way of showing a result file in the view shares: the memory a grid takes to show,
// the message of a refusal, and the scale controls set for the new result.
#pragma once

#include "data/document/checked_read.h"
#include "data/document/result_document.h"
#include "data/records/res_file.h"

#include <cstdint>
#include <string>

namespace zelvar {

// Bytes showing the grid takes, with what the view takes when it is shown for the first time:
// until it has its GL context, the driver has not taken any of its own memory. The document's
// open refuses a grid that needs more than is left.
int64_t bytesWithView(const GridSize& grid);

// A beep, then the modal message of the refusal: "File too large to show" with what it needs,
// "No such file: NAME", else "Invalid file", the file's name and the reason.
void tellRefusal(const CheckedRead& checked);

// The message of an invalid file: "Invalid file: NAME" and the reason on a line of its own.
std::string invalidFileText(const std::string& name, const std::string& reason);

// The message of a file named on the command line that does not exist: "No such file: NAME".
std::string missingFileText(const std::string& name);

// The scale slider from 1e-10 to the largest scale, at the automatic scale, and the scale field
// showing the scale with one decimal and "x".
void showScaleOf(const HeightScale& scale);

} // namespace zelvar
