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

# FFTW (double precision) for the band filter.
pkg_check_modules(FFTW3 REQUIRED IMPORTED_TARGET fftw3)
# Its threads library, which spreads the filter's transforms over the cores (no .pc file of its
# own).
find_library(FFTW3_THREADS_LIBRARY fftw3_threads REQUIRED)

# The filter's tests and benchmark compare with numpy: Debian's python3 with python3-numpy. A
# python3 earlier on PATH (a pyenv or a virtual environment) may lack numpy, so Debian's is named.
if(ZELVAR_TESTS OR ZELVAR_BENCH)
    find_program(ZELVAR_NUMPY_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
    execute_process(COMMAND ${ZELVAR_NUMPY_PYTHON} -c "import numpy"
                    RESULT_VARIABLE numpy_missing OUTPUT_QUIET ERROR_QUIET)
    if(numpy_missing)
        message(FATAL_ERROR "${ZELVAR_NUMPY_PYTHON} cannot import numpy: install python3-numpy "
                            "(tools/install-deps.sh)")
    endif()
endif()

# Debian's own CMake files for Bullet carry a broken include path; its .pc file is sound.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
# The screenshots' encoder and the report's PDF library. libharu ships neither a pkg-config file
# nor a CMake package.
find_package(JPEG REQUIRED)
find_path(HPDF_INCLUDE_DIR hpdf.h REQUIRED)
find_library(HPDF_LIBRARY hpdf REQUIRED)
add_library(zelvar::hpdf UNKNOWN IMPORTED)
set_target_properties(zelvar::hpdf PROPERTIES
    IMPORTED_LOCATION "${HPDF_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${HPDF_INCLUDE_DIR}")

# The screen capture reads the X server's picture.
find_package(X11 REQUIRED)

# PostgreSQL's client library, for a measurement store on a database server.
pkg_check_modules(LIBPQ REQUIRED IMPORTED_TARGET libpq)
