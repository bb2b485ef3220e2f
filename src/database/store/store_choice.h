// Which store the program uses: the SQLite files in the projects folder, or a PostgreSQL server
// named by a connection string.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelvar {

// The store the setting names: ZELVAR_STORE when it is set (empty meaning the files), else the
// one saved in "store.txt" in the configuration folder, else "" (the files).
std::string chosenStore();

// Why a text cannot be the store's setting (a text for the user), or nothing when it can: empty
// for the files, or a PostgreSQL connection string ("postgresql://" or "postgres://", or
// key=value pairs) that holds no password.
std::optional<std::string> storeSettingFault(std::string_view setting);

// Saves the setting in the configuration folder (replaced whole); the reason when it is refused
// or cannot be written.
std::optional<std::string> saveStoreSetting(std::string_view setting);

// The store setting saved in the configuration folder, "" when none is.
std::string savedStoreSetting();

} // namespace zelvar
