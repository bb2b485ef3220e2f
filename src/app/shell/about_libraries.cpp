#include "app/shell/about_libraries.h"

// GLEW must come before any toolkit GL header.
#include <GL/glew.h>

#include "app/shell/about_text.h"

#include <FL/Enumerations.H>
#include <LinearMath/btScalar.h>
#include <fftw3.h>
#include <ft2build.h>
#include <glm/detail/setup.hpp>
#include <hpdf_version.h>
#include <png.h>
#include <sqlite3.h>
#include <zlib.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <initializer_list>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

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

// libjpeg-turbo tells its own version beside the libjpeg interface it offers.
LibraryVersion jpegVersion() {
#ifdef LIBJPEG_TURBO_VERSION_NUMBER
    constexpr int number = LIBJPEG_TURBO_VERSION_NUMBER;
    return {"libjpeg-turbo", dotted({number / 1000000, number / 1000 % 1000, number % 1000})};
#else
    return {"libjpeg", dotted({JPEG_LIB_VERSION / 10, JPEG_LIB_VERSION % 10})};
#endif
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

std::vector<LibraryVersion> allLibraryVersions() {
    std::vector<LibraryVersion> libraries = libraryVersions();
    // The glyphs of the texts, the picking of the profile's pins, the screenshots, the report's
    // PDF and the measurement store.
    libraries.insert(libraries.end(),
                     {
                         {"FreeType", dotted({FREETYPE_MAJOR, FREETYPE_MINOR, FREETYPE_PATCH})},
                         {"Bullet", dotted({btGetVersion() / 100, btGetVersion() % 100})},
                         jpegVersion(),
                         {"libHaru", HPDF_VERSION_TEXT},
                         {"SQLite", sqlite3_libversion()},
                     });
    return libraries;
}

std::string versionText() {
    std::string text = "zelvar-reader ";
    text += programVersion;
    text += '\n';
    for (const LibraryVersion& library : allLibraryVersions()) {
        text += library.name;
        text += ' ';
        text += library.version;
        text += '\n';
    }
    return text;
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
