#pragma once

#include <string>

namespace zelvar {

// The user's profile folder, the base of the per-user folders: USERPROFILE when set and not
// empty, else HOME, else the home folder the password database gives the user; empty when none.
std::string userProfileFolder();

} // namespace zelvar
