/*
 * Reads and rewrites the saved-connections file, with one tab-separated entry per line. Each
 * change reads the whole file into ConnectionLines, edits only lines that parseEntry accepts, and
 * writes the text back through writeSettingsFile. Comments or malformed lines added by hand
 * therefore survive untouched. The final line end is tracked separately so a rewrite changes no
 * byte the edit did not need.
 */
#include "link/connection/connection_settings.h"

#include "link/framing/link_address.h"
#include "platform/settings_file.h"
#include "platform/user_profile.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace zelvar {

namespace {

namespace fs = std::filesystem;

constexpr char separator = '\t';

// Bytes from 0x80 up pass through the unsigned cast, so UTF-8 names are allowed. A tab counts as a
// control character, which keeps a name from splitting its line into extra fields.
bool isControl(char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

std::string entryLine(const SavedConnection& connection) {
    const LinkTarget& target = connection.target;
    return connection.name + separator + target.host + separator + std::to_string(target.port) +
           separator + (target.transport == Transport::tcp ? "TCP" : "UDP");
}

std::optional<SavedConnection> parseEntry(std::string_view line) {
    // A file edited on another system may end its lines with CR LF.
    if (line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    std::vector<std::string> fields;
    std::istringstream parts{std::string(line)};
    for (std::string field; std::getline(parts, field, separator);) {
        fields.push_back(field);
    }
    // A line is an entry only with exactly four fields, a valid name, and a host that is an IP
    // address or a host name.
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

bool holdsEntryNamed(std::string_view line, std::string_view name) {
    const auto entry = parseEntry(line);
    // Only sound entries can match, so a malformed line that merely begins with the name is never
    // changed or removed.
    return entry && entry->name == name;
}

// The file as its lines: the ones that hold a sound entry are the program's to change, every
// other one is kept byte for byte.
struct ConnectionLines {
    std::vector<std::string> lines; // without their line ends
    bool finalLineEnd = false;      // whether the last line has one

    std::string text() const {
        std::string joined;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            joined += lines[i];
            // Every line but the last gets its line end back; the last one gets it only if the
            // file had one.
            if (i + 1 < lines.size() || finalLineEnd) {
                joined += '\n';
            }
        }
        return joined;
    }
};

ConnectionLines splitLines(std::string_view text) {
    ConnectionLines file;
    // Example: "a\nb\n" gives lines a and b with finalLineEnd set, and "\n" gives one empty line
    // with it set. "" gives no lines, so text() rebuilds each of them exactly.
    file.finalLineEnd = text.ends_with('\n');
    if (file.finalLineEnd) {
        text.remove_suffix(1);
    } else if (text.empty()) {
        return file;
    }
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        // When end is npos, the substring runs to the end of the text.
        file.lines.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) {
            return file;
        }
        start = end + 1;
    }
}

// The file's lines, or why it cannot be read.
std::optional<std::string> readLines(const std::string& file, ConnectionLines& lines) {
    const SettingsText read = readSettingsFile(file);
    if (read.fault) {
        // Only the file's name, not its folder, goes into the message.
        return "Cannot read " + fs::path(file).filename().string() + ": " + *read.fault + ".";
    }
    lines = splitLines(read.text);
    return std::nullopt;
}

std::string writeLines(const std::string& file, const ConnectionLines& lines) {
    if (const auto fault = writeSettingsFile(file, lines.text())) {
        return "cannot write " + file + ": " + *fault;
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
    // The limit counts bytes, so a name with multibyte characters reaches it sooner.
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

SavedConnections loadConnections(const std::string& file) {
    SavedConnections saved;
    ConnectionLines lines;
    // When reading fails, lines stays empty, so the fault comes with no entries.
    saved.fault = readLines(file, lines);
    for (const std::string& line : lines.lines) {
        if (auto entry = parseEntry(line)) {
            saved.entries.push_back(std::move(*entry));
        }
    }
    return saved;
}

std::string saveConnection(const std::string& file, const SavedConnection& connection) {
    if (const auto fault = connectionNameFault(connection.name)) {
        return "Cannot save the connection: " + *fault + ".";
    }
    const std::string line = entryLine(connection);
    // Parsing the line just built checks host and port by the same rules loading uses, so a saved
    // entry is never skipped later.
    if (!parseEntry(line)) {
        return "Cannot save the connection: the host or port is not valid.";
    }
    ConnectionLines lines;
    if (auto fault = readLines(file, lines)) {
        return *fault;
    }
    const auto same = std::ranges::find_if(lines.lines, [&](const std::string& kept) {
        return holdsEntryNamed(kept, connection.name);
    });
    if (same != lines.lines.end()) {
        *same = line;
    } else {
        lines.lines.push_back(line);
        // A new last line always ends with a line end, and the old last line gets one too because
        // it is no longer last.
        lines.finalLineEnd = true;
    }
    return writeLines(file, lines);
}

std::string deleteConnection(const std::string& file, std::string_view name) {
    ConnectionLines lines;
    if (auto fault = readLines(file, lines)) {
        return *fault;
    }
    const std::size_t before = lines.lines.size();
    // This is decided before erasing, because the erase loses which line was last.
    const bool lastRemoved = !lines.lines.empty() && holdsEntryNamed(lines.lines.back(), name);
    std::erase_if(lines.lines,
                  [&](const std::string& kept) { return holdsEntryNamed(kept, name); });
    if (lines.lines.size() == before) {
        return "No saved connection is named " + std::string(name) + ".";
    }
    // The line before the one removed last had a line end of its own.
    lines.finalLineEnd = lines.finalLineEnd || lastRemoved;
    return writeLines(file, lines);
}

} // namespace zelvar
