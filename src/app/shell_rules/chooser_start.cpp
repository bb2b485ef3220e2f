/*
 * Chooses where the file choosers open and which name they offer, and settles the final name of an
 * export from its save chooser's answer. chooserFolder is the one function that asks the file
 * system anything, and only whether a candidate is a folder. The others work on the strings they
 * are given.
 */
#include "app/shell_rules/chooser_start.h"

#include "platform/files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace zelvar {

std::string chooserFolder(std::string_view openResult, std::string_view lastFolder,
                          std::string_view demoFolder) {
    const std::string resultFolder = openResult.empty() ? "" : folderOf(openResult);
    for (const std::string_view folder : {std::string_view(resultFolder), lastFolder, demoFolder}) {
        std::error_code error;
        // The error_code form makes an unreadable path count as no folder instead of throwing, so
        // the next candidate is tried.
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
    // With no '/', find_last_of gives npos and npos + 1 wraps to 0, so the whole string is kept.
    // "/data/run.res" with ".pdf" gives "run.pdf".
    std::string name(openResult.substr(openResult.find_last_of('/') + 1));
    constexpr std::string_view extension = ".res";
    // The size test keeps a name that is only ".res" unchanged, so it never becomes empty.
    if (name.size() > extension.size() && name.ends_with(extension)) {
        name.resize(name.size() - extension.size());
    }
    return name + std::string(ending);
}

std::string exportFileName(std::string_view chosen, std::span<const std::string_view> extensions,
                           std::size_t picked) {
    if (extensions.size() == 1) {
        return withExtension(chosen, extensions.front());
    }
    const std::size_t nameStart = chosen.find_last_of('/') + 1;
    const std::size_t dot = chosen.find_last_of('.');
    // A dot that starts the name (".hidden") begins no extension.
    const bool hasExtension = dot != std::string_view::npos && dot > nameStart;
    // A picked index outside the list falls back to the first type.
    const std::string_view type = extensions[picked < extensions.size() ? picked : 0];
    if (!hasExtension) {
        return std::string(chosen) + std::string(type);
    }
    const std::string_view extension = chosen.substr(dot);
    // Equal length plus a case-blind ending check means ".CSV" matches ".csv".
    const bool offered = std::ranges::any_of(extensions, [&](std::string_view e) {
        return e.size() == extension.size() && endsWithIgnoringCase(extension, e);
    });
    // With {".gsf", ".csv"}, "a.gsf" picked 1 gives "a.csv", and picked 0 keeps "a.gsf". "a.txt"
    // is kept whatever is picked.
    if (picked != 0 && offered) {
        return std::string(chosen.substr(0, dot)) + std::string(type);
    }
    return std::string(chosen);
}

} // namespace zelvar
