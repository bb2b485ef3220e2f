#include "link/connection/connection_settings.h"

#include "link/framing/link_address.h"
#include "platform/user_profile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zelvar {

namespace {

namespace fs = std::filesystem;

constexpr char separator = '\t';

bool isControl(char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

std::string entryLine(const SavedConnection& connection) {
    const LinkTarget& target = connection.target;
    return connection.name + separator + target.host + separator + std::to_string(target.port) +
           separator + (target.transport == Transport::tcp ? "TCP" : "UDP") + '\n';
}

std::optional<SavedConnection> parseEntry(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream parts(line);
    for (std::string field; std::getline(parts, field, separator);) {
        fields.push_back(field);
    }
    if (fields.size() != 4 || connectionNameFault(fields[0]) ||
        (!parseIpAddress(fields[1]) && !isHostName(fields[1]))) {
        return std::nullopt;
    }
    const auto port = parsePort(fields[2]);
    if (!port || (fields[3] != "TCP" && fields[3] != "UDP")) {
        return std::nullopt;
    }
    return SavedConnection{
        fields[0], {fields[1], *port, fields[3] == "TCP" ? Transport::tcp : Transport::udp}};
}

// Writes the entries to a new file beside `file`, flushes it and renames it over `file`.
std::string writeConnections(const std::string& file, const std::vector<SavedConnection>& all) {
    std::error_code folderError;
    fs::create_directories(fs::path(file).parent_path(), folderError);
    std::string temporary = file + ".XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        return "cannot write " + file + ": " + std::strerror(errno);
    }
    std::string text;
    for (const SavedConnection& connection : all) {
        text += entryLine(connection);
    }
    bool written = true;
    for (std::size_t done = 0; written && done < text.size();) {
        const ssize_t count = ::write(descriptor, text.data() + done, text.size() - done);
        written = count > 0 || (count < 0 && errno == EINTR);
        done += count > 0 ? static_cast<std::size_t>(count) : 0;
    }
    const int writeErrno = errno;
    written = written && fsync(descriptor) == 0;
    written = (::close(descriptor) == 0) && written;
    if (!written || std::rename(temporary.c_str(), file.c_str()) != 0) {
        const std::string why = std::strerror(written ? errno : writeErrno);
        ::unlink(temporary.c_str());
        return "cannot write " + file + ": " + why;
    }
    return "";
}

} // namespace

std::string connectionsFile() {
    return (fs::path(configFolder()) / "connections.txt").string();
}

std::optional<std::string> connectionNameFault(std::string_view name) {
    if (name.empty()) {
        return "the name is empty";
    }
    if (name.size() > 64) {
        return "the name is longer than 64 characters";
    }
    if (std::any_of(name.begin(), name.end(), isControl)) {
        return "the name holds a control character";
    }
    if (name.front() == ' ' || name.back() == ' ') {
        return "the name starts or ends with a blank";
    }
    return std::nullopt;
}

std::vector<SavedConnection> loadConnections(const std::string& file) {
    std::vector<SavedConnection> all;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (auto entry = parseEntry(line)) {
            all.push_back(std::move(*entry));
        }
    }
    return all;
}

std::string saveConnection(const std::string& file, const SavedConnection& connection) {
    if (const auto fault = connectionNameFault(connection.name)) {
        return "Cannot save the connection: " + *fault + ".";
    }
    std::string line = entryLine(connection);
    line.pop_back(); // the line end
    if (!parseEntry(line)) {
        return "Cannot save the connection: the host or port is not valid.";
    }
    std::vector<SavedConnection> all = loadConnections(file);
    const auto same = std::find_if(all.begin(), all.end(), [&](const SavedConnection& saved) {
        return saved.name == connection.name;
    });
    if (same != all.end()) {
        *same = connection;
    } else {
        all.push_back(connection);
    }
    return writeConnections(file, all);
}

std::string deleteConnection(const std::string& file, std::string_view name) {
    std::vector<SavedConnection> all = loadConnections(file);
    const auto kept = std::remove_if(
        all.begin(), all.end(), [&](const SavedConnection& saved) { return saved.name == name; });
    if (kept == all.end()) {
        return "No saved connection is named " + std::string(name) + ".";
    }
    all.erase(kept, all.end());
    return writeConnections(file, all);
}

} // namespace zelvar
