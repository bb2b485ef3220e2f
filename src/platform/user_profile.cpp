/*
 * Works out per-user folders, first from environment variables and last from the password
 * database. A variable counts only when it is set and not empty, so an empty one falls through to
 * the next source.
 */
#include "platform/user_profile.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace zelvar {

namespace {

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string passwordDatabaseHome() {
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when it has no suggestion, and 1024 bytes is used then.
    std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 1024);
    passwd entry{};
    passwd* found = nullptr;
    int error = 0;
    // A long entry needs a bigger buffer than the suggested size.
    while ((error = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE) {
        // The buffer doubles on each ERANGE, for example 1024, then 2048, then 4096, until the
        // entry fits.
        buffer.resize(buffer.size() * 2);
    }
    // found is null when the user id has no entry, and the result is then empty.
    return error == 0 && found != nullptr && found->pw_dir != nullptr ? found->pw_dir : "";
}

} // namespace

std::string userProfileFolder() {
    for (const char* name : {"USERPROFILE", "HOME"}) {
        std::string value = environmentValue(name);
        if (!value.empty()) {
            return value;
        }
    }
    return passwordDatabaseHome();
}

std::string filterOutputFolder() {
    std::string chosen = environmentValue("ZELVAR_FILTER_DIR");
    return !chosen.empty() ? chosen
                           : (std::filesystem::path(userProfileFolder()) / "Desktop").string();
}

std::string configFolder() {
    const std::string chosen = environmentValue("ZELVAR_CONFIG_DIR");
    if (!chosen.empty()) {
        return chosen;
    }
    const std::string xdg = environmentValue("XDG_CONFIG_HOME");
    const std::filesystem::path base = !xdg.empty()
                                           ? std::filesystem::path(xdg)
                                           : std::filesystem::path(userProfileFolder()) / ".config";
    return (base / "zelvar-reader").string();
}

} // namespace zelvar
