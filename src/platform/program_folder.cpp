/*
 * Finds where the running program lives and where its resources are: the program's path from the
 * kernel's self link, its folder, the folder holding "resources", and paths joined into it.
 */
#include "platform/program_folder.h"

#include <algorithm>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace zelvar {

std::string programPath(const char* argv0, const char* selfLink) {
    std::vector<char> buffer(256);
    for (;;) {
        // readlink writes no terminating null and truncates without warning, so a result that
        // fills the buffer may be cut; the buffer then doubles, 256 to 512 and so on.
        const ssize_t length = readlink(selfLink, buffer.data(), buffer.size());
        if (length < 0) {
            return argv0 != nullptr ? argv0 : "";
        }
        if (static_cast<size_t>(length) < buffer.size()) {
            return std::string(buffer.data(), static_cast<size_t>(length));
        }
        // readlink truncates silently: retry with room to spare.
        buffer.resize(buffer.size() * 2);
    }
}

std::string programFolder(std::string_view path) {
    const size_t cut = path.find_last_of("/\\");
    return std::string(cut == std::string_view::npos ? path : path.substr(0, cut));
}

std::string resourceFolder(const std::string& programFolder, std::string_view installedData) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    if (fs::is_directory(fs::path(programFolder) / "resources", ignored)) {
        return programFolder;
    }
    // lexically_normal folds "bin/../share" as text, without touching the disk.
    const fs::path installed = (fs::path(programFolder) / installedData).lexically_normal();
    if (fs::is_directory(installed / "resources", ignored)) {
        return installed.string();
    }
    return programFolder;
}

std::string resourcePath(std::string_view folder, std::string_view relative) {
    std::string path(folder);
    path += relative;
    // Only the appended part is converted, so any backslash in `folder` itself stays as it is.
    std::replace(path.begin() + static_cast<std::ptrdiff_t>(folder.size()), path.end(), '\\', '/');
    return path;
}

} // namespace zelvar
