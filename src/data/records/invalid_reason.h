// Why the reader refused a result file as invalid, in words a user reads in a message.
#pragma once

#include "data/records/res_file.h"

#include <string>

// The first fault that makes the file `record` last read invalid: not a regular file, shorter
// than its header, a negative grid size, an unknown number type, or fewer bytes than its grid
// needs. Reads the file's size anew; "" when none of these holds.
std::string invalidReason(const resFile& record);
