#include "data/filter/filter_output.h"

#include "platform/log_line.h"
#include "platform/replace_file.h"
#include "platform/user_profile.h"

#include <charconv>
#include <filesystem>
#include <system_error>

namespace zelvar {

void appendFixed(std::string& text, double value) {
    char digits[400]; // the longest double in fixed notation with six decimals
    const auto result =
        std::to_chars(std::begin(digits), std::end(digits), value, std::chars_format::fixed, 6);
    text.append(digits, result.ptr);
}

bool writeFilterOutput(std::string_view fileName, std::string_view text) {
    const std::filesystem::path folder = filterOutputFolder();
    const std::filesystem::path path = folder / fileName;
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    // A file that cannot be written whole keeps what an earlier run wrote.
    if (const std::error_code error = replaceWithBytes(text, path.string())) {
        logLine("ERROR: CANNOT WRITE ", path.string(), ": ", error.message());
        return false;
    }
    return true;
}

} // namespace zelvar
