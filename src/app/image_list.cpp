/*
 * Joins the folder and a name with a '/' to build image paths, and checks for the camera image by
 * an exact name match. Menu labels double '&' and '@' so the toolkit shows them literally, and
 * imagePathAt checks the index before it reads the list.
 */
#include "app/image_list.h"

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

std::string imageMenuLabel(std::string_view imageName) {
    std::string label;
    label.reserve(imageName.size());
    for (const char c : imageName) {
        // Example: "a&b@c" becomes "a&&b@@c".
        if (c == '&' || c == '@') {
            label += c;
        }
        label += c;
    }
    return label;
}

std::optional<std::string> imagePathAt(std::string_view folder,
                                       const std::vector<std::string>& imageNames, long index) {
    // The negative test comes first, so the cast to size_t cannot wrap a negative index into a
    // huge one.
    if (index < 0 || static_cast<size_t>(index) >= imageNames.size()) {
        return std::nullopt;
    }
    std::string path(folder);
    path += '/';
    path += imageNames[static_cast<size_t>(index)];
    return path;
}

} // namespace zelvar
