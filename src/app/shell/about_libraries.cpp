#include "app/shell/about_libraries.h"

// GLEW must come before any toolkit GL header.
#include <GL/glew.h>

#include <FL/Enumerations.H>
#include <fftw3.h>
#include <glm/detail/setup.hpp>
#include <png.h>
#include <zlib.h>

#include <initializer_list>

namespace {

// FFTW names itself "fftw-" followed by its version and the features it was built with.
std::string fftwVersion() {
    const std::string name = fftw_version;
    const std::size_t first = name.find('-') + 1;
    return name.substr(first, name.find('-', first) - first);
}

std::string dotted(std::initializer_list<int> parts) {
    std::string text;
    for (const int part : parts) {
        if (!text.empty()) {
            text += '.';
        }
        text += std::to_string(part);
    }
    return text;
}

} // namespace

std::vector<LibraryVersion> libraryVersions() {
    return {
        {"FLTK", dotted({FL_MAJOR_VERSION, FL_MINOR_VERSION, FL_PATCH_VERSION})},
        {"FFTW", fftwVersion()},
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
