#pragma once

#include <string>

namespace zelvar {

// The user's profile folder, the base of the per-user folders: USERPROFILE when set and not
// empty, else HOME, else the home folder the password database gives the user; empty when none.
std::string userProfileFolder();

// Where the band filter's weight export and the FFT test routine write their files:
// ZELVAR_FILTER_DIR when set and not empty, else "Desktop" under the profile folder.
std::string filterOutputFolder();

// Where the program keeps the user's settings: ZELVAR_CONFIG_DIR when set and not empty, else
// "zelvar-reader" in XDG_CONFIG_HOME when that is set and not empty, else in ".config" under the
// profile folder.
std::string configFolder();

} // namespace zelvar
