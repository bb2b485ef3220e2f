// The camera images of the open result's folder as the image menu shows them. Free of toolkit
// widgets so the rules are tested headless.
#pragma once

#include <cstddef>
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

// Characters an image's menu item shows at most: a longer name is shortened in the middle, so
// that its start and its extension stay visible and the menu stays narrower than the screen.
inline constexpr std::size_t longestImageLabel = 48;

// Items one menu of images holds at most: a longer list is split into submenus, nested as deep
// as needed, so that every menu fits on the screen.
inline constexpr std::size_t imagesPerMenu = 30;

// The text an image's menu item shows: the file name as it is, shortened in the middle to
// longestImageLabel characters (never inside a UTF-8 character) with "..." in place of the cut.
// The toolkit would read '&' as the mark of a shortcut letter and '@' as the start of a symbol,
// so both are doubled.
std::string imageMenuLabel(std::string_view imageName);

// Titles of the submenus, from the outermost, that hold the image at `index` of a list of
// `count` images: each names the places of the images it holds ("31-60", counted from 1). None
// when the whole list fits in one menu. The titles are digits and '-', which the toolkit does
// not interpret in a menu path.
std::vector<std::string> imageMenuGroups(std::size_t index, std::size_t count);

// folder + "/" + the name at `index` of the list; nothing when the index is outside the list.
std::optional<std::string> imagePathAt(std::string_view folder,
                                       const std::vector<std::string>& imageNames, long index);

} // namespace zelvar
