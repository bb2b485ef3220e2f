// The libraries the program is built with, as the About window names them.
#pragma once

#include <string>
#include <vector>

struct LibraryVersion {
    const char* name;
    std::string version;
};

// Every library the program links, with its version as the library itself states it (its version
// macros; GLEW tells its version only at run time). A library gets a row here when the program
// starts to link it, and loses it when the program stops.
std::vector<LibraryVersion> libraryVersions();

// What --version prints: "zelvar-reader" and the program's version, then each library's name and
// version, a line each.
std::string versionText();

// "Created using OpenGL, " followed by each library's name and version, separated by commas.
std::string createdUsingLine();
