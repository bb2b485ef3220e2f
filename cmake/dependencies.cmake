# Third-party libraries, found once for the whole tree.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(PNG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(GLEW REQUIRED)
find_package(Freetype REQUIRED)
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED)

# The toolkit as one target. Its own exported targets would pull in development files of
# libraries that are not installed, so the plain variables are wrapped instead.
find_package(FLTK REQUIRED)
add_library(zelvar::fltk INTERFACE IMPORTED)
set_target_properties(zelvar::fltk PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${FLTK_INCLUDE_DIR}"
    INTERFACE_LINK_LIBRARIES "${FLTK_LIBRARIES}")

# Debian's own CMake files for Bullet carry a broken include path; its .pc file is sound.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
