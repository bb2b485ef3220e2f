#pragma once

#include <string>
#include <string_view>

namespace zelvar {

// Full path of the running program: the target of `selfLink` when it can be read, else argv0.
std::string programPath(const char* argv0, const char* selfLink = "/proc/self/exe");

// Everything before the last '/' or '\'; the whole path when it holds neither.
std::string programFolder(std::string_view path);

// Joins the program folder with a resource path written as "\resources\Icons\open.png",
// turning every backslash into '/' and keeping the names' case.
std::string resourcePath(std::string_view folder, std::string_view relative);

} // namespace zelvar
