#pragma once

#include <string>
#include <string_view>

namespace zelvar {

// Full path of the running program: the target of `selfLink` when it can be read, else argv0.
std::string programPath(const char* argv0, const char* selfLink = "/proc/self/exe");

// Everything before the last '/' or '\'; the whole path when it holds neither.
std::string programFolder(std::string_view path);

// The folder whose "resources" the program shows: the program's own folder when it holds them
// (a build tree, or a copy with its resources beside it), else `installedData` taken from the
// program's folder (an installed program: PREFIX/bin/../share/zelvar-reader) when that holds
// them. The program's own folder when neither does: the program then runs without them.
std::string resourceFolder(const std::string& programFolder, std::string_view installedData);

// Joins the program folder with a resource path written as "\resources\Icons\open.png",
// turning every backslash into '/' and keeping the names' case.
std::string resourcePath(std::string_view folder, std::string_view relative);

} // namespace zelvar
