// The camera images of the open result's folder as the image menu shows them. Free of toolkit
// widgets so the rules are tested headless.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvar {

// The camera image that colours the surface by default; matched exactly, case included.
inline constexpr std::string_view cameraImageName = "captured_white.bmp";

// The camera image's path in the result's folder.
std::string cameraImagePath(std::string_view folder);

bool hasCameraImage(const std::vector<std::string>& imageNames);

// The text an image's menu item shows: the file name as it is. The toolkit would read '&' as
// the mark of a shortcut letter and '@' as the start of a symbol, so both are doubled.
std::string imageMenuLabel(std::string_view imageName);

// folder + "/" + the name at `index` of the list; nothing when the index is outside the list.
std::optional<std::string> imagePathAt(std::string_view folder,
                                       const std::vector<std::string>& imageNames, long index);

} // namespace zelvar
