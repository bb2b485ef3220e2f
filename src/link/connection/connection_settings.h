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

// The saved connections in the order saved, and why the file cannot be read (then none): a
// folder, FIFO or device, or a file larger than 1 MB, which is never waited on or read. A missing
// file holds none; a line that is not a sound entry (as a hand-edited file may hold) is skipped.
struct SavedConnections {
    std::vector<SavedConnection> entries;
    std::optional<std::string> fault;
};
SavedConnections loadConnections(const std::string& file);

// Saves the connection under its name, in place of the first one of the same name. The file is
// replaced whole, so a failure leaves it as it was; every line that holds no sound entry stays as
// it was, and a symbolic link keeps its place, its target getting the new text. Empty when saved,
// else why not: nothing is written when the file cannot be read.
std::string saveConnection(const std::string& file, const SavedConnection& connection);

// Removes the connections of that name, in the same way. Empty when removed, else why not.
std::string deleteConnection(const std::string& file, std::string_view name);

} // namespace zelvar
