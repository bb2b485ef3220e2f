// The user's settings files (the saved connections, the store's setting): small text files that
// a person may edit, link elsewhere or replace by anything. They are read without ever waiting
// and only up to a size that reading them in whole costs nothing; writing replaces them whole.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zelvar {

// The largest settings file that is read or written: 1 MB.
inline constexpr std::size_t settingsFileLimit = std::size_t{1} << 20;

// A settings file's text, empty when there is no such file, or why it cannot be read: "it is a
// folder", "it is not a regular file" (a FIFO, a device, a socket), "it is larger than 1 MB" or
// the system's reason.
struct SettingsText {
    std::string text;
    std::optional<std::string> fault;
};

// Reads the file whole. The open never waits for a writer, so a FIFO is refused at once.
SettingsText readSettingsFile(const std::string& path);

// Replaces the file whole with the text (its folder made when missing): a failure leaves it as it
// was, and a symbolic link keeps pointing to the file it names, which gets the text. Nothing when
// written, else why not, in the words of readSettingsFile.
std::optional<std::string> writeSettingsFile(const std::string& path, std::string_view text);

} // namespace zelvar
