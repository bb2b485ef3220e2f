// Named connection settings (host, port, TCP or UDP) that the Configuration Manager saves and
// loads, kept one per line in "connections.txt" in the user's configuration folder.
#pragma once

#include "link/connection/instrument_link.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvar {

struct SavedConnection {
    std::string name;
    LinkTarget target;
};

// "connections.txt" in configFolder().
std::string connectionsFile();

// Why the name cannot be kept, or nothing: it must hold 1 to 64 characters, none of them a
// control character, and neither start nor end with a blank.
std::optional<std::string> connectionNameFault(std::string_view name);

// The saved connections in the order saved. A missing file holds none; a line that is not a
// sound entry (as a hand-edited file may hold) is skipped.
std::vector<SavedConnection> loadConnections(const std::string& file);

// Saves the connection under its name, replacing one of the same name. The file is replaced
// whole, so a failure leaves it as it was. Empty when saved, else why not.
std::string saveConnection(const std::string& file, const SavedConnection& connection);

// Removes the connection of that name. Empty when removed, else why not.
std::string deleteConnection(const std::string& file, std::string_view name);

} // namespace zelvar
