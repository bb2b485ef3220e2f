#include "app/shell_rules/image_list.h"

#include <algorithm>

namespace zelvar {

std::string cameraImagePath(std::string_view folder) {
    std::string path(folder);
    path += '/';
    path += cameraImageName;
    return path;
}

bool hasCameraImage(const std::vector<std::string>& imageNames) {
    return std::find(imageNames.begin(), imageNames.end(), cameraImageName) != imageNames.end();
}

namespace {

constexpr std::string_view cutMark = "...";

bool continuesCharacter(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Byte offsets at which each character of `text` starts, read as UTF-8; bytes that are no valid
// UTF-8 count as characters of their own.
std::vector<std::size_t> characterStarts(std::string_view text) {
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (!continuesCharacter(text[at]) || starts.empty()) {
            starts.push_back(at);
        }
    }
    return starts;
}

std::string shortened(std::string_view name) {
    const std::vector<std::size_t> starts = characterStarts(name);
    if (starts.size() <= longestImageLabel) {
        return std::string(name);
    }
    // More of the end is kept: it holds the number and the extension that tell images apart.
    const std::size_t kept = longestImageLabel - cutMark.size();
    const std::size_t head = kept / 2;
    const std::size_t tail = kept - head;
    std::string label(name.substr(0, starts[head]));
    label += cutMark;
    label += name.substr(starts[starts.size() - tail]);
    return label;
}

} // namespace

std::string imageMenuLabel(std::string_view imageName) {
    const std::string name = shortened(imageName);
    std::string label;
    label.reserve(name.size());
    for (const char c : name) {
        if (c == '&' || c == '@') {
            label += c;
        }
        label += c;
    }
    return label;
}

std::vector<std::string> imageMenuGroups(std::size_t index, std::size_t count) {
    // The items of the largest group one level below the top.
    std::size_t groupSize = 1;
    while (count > groupSize * imagesPerMenu) {
        groupSize *= imagesPerMenu;
    }
    std::vector<std::string> titles;
    for (; groupSize > 1; groupSize /= imagesPerMenu) {
        const std::size_t first = index / groupSize * groupSize;
        const std::size_t last = std::min(first + groupSize, count) - 1;
        titles.push_back(std::to_string(first + 1) + "-" + std::to_string(last + 1));
    }
    return titles;
}

std::optional<std::string> imagePathAt(std::string_view folder,
                                       const std::vector<std::string>& imageNames, long index) {
    if (index < 0 || static_cast<size_t>(index) >= imageNames.size()) {
        return std::nullopt;
    }
    std::string path(folder);
    path += '/';
    path += imageNames[static_cast<size_t>(index)];
    return path;
}

} // namespace zelvar
