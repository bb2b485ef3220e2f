#include "platform/settings_file.h"

#include "platform/files.h"
#include "platform/replace_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace zelvar {

namespace {

constexpr const char* tooLarge = "it is larger than 1 MB";

// What stands at `path` that is not a regular file, in plain words; nothing when it is one or
// when nothing stands there.
std::optional<std::string> notRegular(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return S_ISDIR(status.st_mode) ? "it is a folder" : "it is not a regular file";
}

std::string systemReason(int error) {
    return std::strerror(error);
}

} // namespace

SettingsText readSettingsFile(const std::string& path) {
    errno = 0;
    const FileHandle file = openRegularFile(path);
    if (!file) {
        if (errno == ENOENT) {
            return {};
        }
        // A file that opens but is no regular file leaves no error number.
        return {"",
                errno != 0 ? systemReason(errno) : notRegular(path).value_or("it cannot be read")};
    }
    struct stat status {};
    if (::fstat(fileno(file.get()), &status) != 0) {
        return {"", systemReason(errno)};
    }
    if (static_cast<std::size_t>(status.st_size) > settingsFileLimit) {
        return {"", tooLarge};
    }
    // Read to the end, whatever the size said: the file may have grown since.
    std::string text;
    char chunk[64 * 1024];
    while (text.size() <= settingsFileLimit) {
        const std::size_t read = std::fread(chunk, 1, sizeof chunk, file.get());
        text.append(chunk, read);
        if (read < sizeof chunk) {
            break;
        }
    }
    if (std::ferror(file.get()) != 0) {
        return {"", "it cannot be read"};
    }
    if (text.size() > settingsFileLimit) {
        return {"", tooLarge};
    }
    return {std::move(text), std::nullopt};
}

std::optional<std::string> writeSettingsFile(const std::string& path, std::string_view text) {
    if (text.size() > settingsFileLimit) {
        return "it would be larger than 1 MB";
    }
    if (auto refused = notRegular(path)) {
        return refused;
    }
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    if (const std::error_code error = replaceWithBytes(text, path)) {
        return error.message();
    }
    return std::nullopt;
}

} // namespace zelvar
