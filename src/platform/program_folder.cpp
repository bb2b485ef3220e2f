#include "platform/program_folder.h"

#include <algorithm>
#include <unistd.h>
#include <vector>

namespace zelvar {

std::string programPath(const char* argv0, const char* selfLink) {
    std::vector<char> buffer(256);
    for (;;) {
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

std::string resourcePath(std::string_view folder, std::string_view relative) {
    std::string path(folder);
    path += relative;
    std::replace(path.begin() + static_cast<std::ptrdiff_t>(folder.size()), path.end(), '\\', '/');
    return path;
}

} // namespace zelvar
