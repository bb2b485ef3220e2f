#include "data/filter/filter_output.h"

#include "data/records/log_line.h"
#include "platform/user_profile.h"

#include <charconv>
#include <filesystem>
#include <fstream>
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
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.close();
    if (!file) {
        logLine("ERROR: CANNOT WRITE ", path.string());
        return false;
    }
    return true;
}

} // namespace zelvar
