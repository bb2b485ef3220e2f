// File names as the program's messages show them: a message box is as wide as its longest line,
// so a long path would push the box and its buttons off the screen.
#pragma once

#include <string>
#include <string_view>

namespace zelvar {

// The longest name a message shows, in characters.
inline constexpr std::size_t longestShownName = 60;

// The name as it is when it has at most longestShownName characters; else its start and its end
// (where the file's own name is) with "..." between them, longestShownName characters in all.
// UTF-8 characters are never cut.
std::string shownName(std::string_view name);

// The brief confirmation of a file saved: `what` ("Report"), " saved: " and the file's own name
// (its folder left out), shortened as shownName does.
std::string savedNotice(std::string_view what, std::string_view path);

} // namespace zelvar
