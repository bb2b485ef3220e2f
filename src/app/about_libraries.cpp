#include "app/about_libraries.h"

// GLEW must come before any toolkit GL header.
#include <GL/glew.h>

#include <FL/Enumerations.H>
#include <glm/detail/setup.hpp>
#include <png.h>
#include <zlib.h>

#include <initializer_list>

namespace {

std::string dotted(std::initializer_list<int> parts) {
    std::string text;
    for (const int part : parts) {
        text += (text.empty() ? "" : ".") + std::to_string(part);
    }
    return text;
}

} // namespace

std::vector<LibraryVersion> libraryVersions() {
    return {
        {"FLTK", dotted({FL_MAJOR_VERSION, FL_MINOR_VERSION, FL_PATCH_VERSION})},
        {"GLEW", reinterpret_cast<const char*>(glewGetString(GLEW_VERSION))},
        {"glm",
         dotted({GLM_VERSION_MAJOR, GLM_VERSION_MINOR, GLM_VERSION_PATCH, GLM_VERSION_REVISION})},
        // libpng reads the icons and logos; zlib unpacks the PNG data for it.
        {"libpng", PNG_LIBPNG_VER_STRING},
        {"zlib", ZLIB_VERSION},
    };
}

std::string createdUsingLine() {
    std::string line = "Created using OpenGL";
    for (const LibraryVersion& library : libraryVersions()) {
        line += ", ";
        line += library.name;
        line += ' ';
        line += library.version;
    }
    return line;
}
