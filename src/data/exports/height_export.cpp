#include "data/exports/height_export.h"

#include "platform/replace_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace zelvar {

namespace {

constexpr std::array<std::pair<std::string_view, HeightFormat>, 3> extensions = {{
    {".gsf", HeightFormat::gsf},
    {".csv", HeightFormat::csv},
    {".npy", HeightFormat::npy},
}};

bool endsWithIgnoringCase(std::string_view text, std::string_view end) {
    return text.size() >= end.size() &&
           std::ranges::equal(text.substr(text.size() - end.size()), end, [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

std::string fileBytes(const HeightGrid& grid, HeightFormat format) {
    switch (format) {
    case HeightFormat::gsf:
        return gsfBytes(grid);
    case HeightFormat::csv:
        return csvText(grid);
    case HeightFormat::npy:
        return npyBytes(grid);
    }
    return {};
}

} // namespace

const char* const unknownHeightFormatText =
    "unknown format: the name must end in .gsf, .csv or .npy";

std::optional<HeightFormat> heightFormatOf(std::string_view fileName) {
    for (const auto& [extension, format] : extensions) {
        if (endsWithIgnoringCase(fileName, extension)) {
            return format;
        }
    }
    return std::nullopt;
}

std::string exportHeights(const HeightGrid& grid, const std::string& destination) {
    const std::optional<HeightFormat> format = heightFormatOf(destination);
    if (!format) {
        return unknownHeightFormatText;
    }
    const auto points = static_cast<std::size_t>(std::max(grid.width, 0)) *
                        static_cast<std::size_t>(std::max(grid.height, 0));
    if (points == 0 || grid.heights.size() < points) {
        return "no heights to export";
    }
    if (const std::error_code error = replaceWithBytes(fileBytes(grid, *format), destination)) {
        return error.message();
    }
    return {};
}

} // namespace zelvar
