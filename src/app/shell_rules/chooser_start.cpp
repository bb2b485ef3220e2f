#include "app/shell_rules/chooser_start.h"

#include "platform/files.h"

#include <filesystem>
#include <system_error>

namespace zelvar {

std::string chooserFolder(std::string_view openResult, std::string_view lastFolder,
                          std::string_view demoFolder) {
    const std::string resultFolder = openResult.empty() ? "" : folderOf(openResult);
    for (const std::string_view folder : {std::string_view(resultFolder), lastFolder, demoFolder}) {
        std::error_code error;
        if (!folder.empty() && std::filesystem::is_directory(folder, error)) {
            return std::string(folder);
        }
    }
    return "";
}

std::string suggestedName(std::string_view openResult, std::string_view ending) {
    if (openResult.empty()) {
        return "Untitled" + std::string(ending);
    }
    std::string name(openResult.substr(openResult.find_last_of('/') + 1));
    constexpr std::string_view extension = ".res";
    if (name.size() > extension.size() && name.ends_with(extension)) {
        name.resize(name.size() - extension.size());
    }
    return name + std::string(ending);
}

} // namespace zelvar
