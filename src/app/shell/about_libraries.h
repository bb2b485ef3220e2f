// The libraries the program is built with, as the About window names them.
#pragma once

#include <string>
#include <vector>

struct LibraryVersion {
    const char* name;
    std::string version;
};

// The libraries the About window names, with their versions as each library itself states it
// (its version macros; GLEW tells its version only at run time). A library gets a row here when
// the program starts to link it, and loses it when the program stops.
std::vector<LibraryVersion> libraryVersions();

// Those and the libraries the About window leaves unnamed (FreeType, Bullet, libjpeg, libHaru,
// SQLite): every library the program links, as each states its version.
std::vector<LibraryVersion> allLibraryVersions();

// What --version prints: "zelvar-reader" and the program's version, then every library's name
// and version (allLibraryVersions), a line each.
std::string versionText();

// "Created using OpenGL, " followed by each library's name and version, separated by commas.
std::string createdUsingLine();
