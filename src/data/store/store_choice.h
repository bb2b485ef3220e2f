// Which store the program uses: the SQLite files in the projects folder, or a PostgreSQL server
// named by a connection string.
#pragma once

#include "data/store/store_connection.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zelvar {

// A store setting, and why it cannot be used. A setting that cannot be used names no store: the
// store then refuses every action with that reason and writes nothing anywhere.
struct StoreSetting {
    std::string text; // empty for the files, else a PostgreSQL connection string
    StoreFault fault;
};

// The store the setting names: ZELVAR_STORE when it is set (empty meaning the files), else the
// one saved in "store.txt" in the configuration folder, else the files.
StoreSetting chosenStore();

// Why a text cannot be the store's setting (a text for the user), or nothing when it can: empty
// for the files, or a PostgreSQL connection string ("postgresql://" or "postgres://", or
// key=value pairs) that holds no password and sets neither connect_timeout nor options, which
// would replace the store's own time limits.
std::optional<std::string> storeSettingFault(std::string_view setting);

// Saves the setting in the configuration folder (replaced whole); the reason when it is refused
// or cannot be written.
std::optional<std::string> saveStoreSetting(std::string_view setting);

// The store setting saved in the configuration folder (the first line of "store.txt", its line
// end left out), "" when none is; with the reason when the file cannot be read (a folder, FIFO
// or device, a file larger than 1 MB: never waited on) or holds a setting that is refused.
StoreSetting savedStoreSetting();

// The connection the setting names: SQLite files when its text is empty, else the PostgreSQL
// server of that connection string; one that refuses everything when the setting cannot be used.
std::unique_ptr<StoreConnection> connectionFor(const StoreSetting& setting);

} // namespace zelvar
