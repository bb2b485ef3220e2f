/*
 * Names the screenshot folder and makes sure an output folder exists, logging what it found.
 */
#include "app/shell_rules/output_folders.h"

#include "platform/log_line.h"
#include "platform/user_profile.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace zelvar {

namespace fs = std::filesystem;

std::string screenshotFolder() {
    const char* chosen = std::getenv("ZELVAR_SCREENSHOTS_DIR");
    std::string folder = chosen != nullptr && *chosen != '\0'
                             ? std::string(chosen)
                             : userProfileFolder() + "/Documents/Zelvar_Reader/Screenshots";
    // Both branches give a non-empty string, so back() is valid. The trailing '/' lets callers
    // append a file name directly.
    if (folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

bool prepareOutputFolder(const std::string& folder) {
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    // When the status cannot be read it is unknown, and exists() is false for that, so creation is
    // attempted.
    if (!fs::exists(status)) {
        logLine("CANNOT ACCESS: ", folder);
        fs::create_directories(folder, error);
        // The folder counts as made only if creation raised no error and a folder is there
        // afterwards.
        const bool made = !error && fs::is_directory(folder, error);
        logLine("CHECK: ", made ? 1 : 0);
        return made;
    }
    if (fs::is_directory(status)) {
        logLine(folder, " exists");
        return true;
    }
    logLine(folder, " is no directory");
    return false;
}

} // namespace zelvar
