// The folders the shell writes the user's files into, and how it makes sure they exist. Free of
// toolkit code so it is tested headless.
#pragma once

#include <string>

namespace zelvar {

// The screenshots' folder: ZELVAR_SCREENSHOTS_DIR when set and not empty, else
// "Documents/Zelvar_Reader/Screenshots/" under the user's profile folder. Ends in '/'.
std::string screenshotFolder();

// Creates the folder with its parents when it is missing, and says on standard output what it
// found: "CANNOT ACCESS: " and the folder, then "CHECK: " 1 (made) or 0 (failed); or the folder
// with " exists"; or with " is no directory". True when the folder is there afterwards.
bool prepareOutputFolder(const std::string& folder);

} // namespace zelvar
