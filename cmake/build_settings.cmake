# Warnings, sanitizers and fuzzing instrumentation, and the helper that declares a library.

# Every target of the project links zelvar_warnings privately: warnings are set per target, so
# the system headers and the third-party code the build pulls in are never held to them. g++
# also counts a constructor parameter named like the field it sets as shadowing; clang does not.
add_library(zelvar_warnings INTERFACE)
target_compile_options(zelvar_warnings INTERFACE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
                       -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough
                       $<IF:$<CXX_COMPILER_ID:GNU>,-Wshadow=local,-Wshadow>)
if(ZELVAR_WERROR)
    target_compile_options(zelvar_warnings INTERFACE -Werror)
endif()

# Sanitizers apply to everything that is compiled, tests and tools included, so that a report
# in any of them fails the run.
set(ZELVAR_SANITIZER "" CACHE STRING
    "Sanitizers of the build: empty for none, address (with undefined behaviour) or thread")
set_property(CACHE ZELVAR_SANITIZER PROPERTY STRINGS "" address thread)
if(ZELVAR_SANITIZER STREQUAL "address")
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
elseif(ZELVAR_SANITIZER STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
elseif(NOT ZELVAR_SANITIZER STREQUAL "")
    message(FATAL_ERROR "ZELVAR_SANITIZER must be empty, address or thread")
endif()

if(ZELVAR_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT ZELVAR_SANITIZER STREQUAL "address")
        message(FATAL_ERROR "ZELVAR_FUZZ needs clang and ZELVAR_SANITIZER=address")
    endif()
endif()

# The headless libraries: they must include neither toolkit nor GL headers and link neither.
set_property(GLOBAL PROPERTY ZELVAR_HEADLESS_TARGETS "")
# Every library and program of the project, for the check of which may link which
# (zelvar_write_links).
set_property(GLOBAL PROPERTY ZELVAR_LIBRARIES "")
set_property(GLOBAL PROPERTY ZELVAR_PROGRAMS "")

# zelvar_library(NAME [HEADLESS] SOURCES...): a static library of the project with src/ on its
# include path and the project's warnings. HEADLESS registers it for the layer check. With
# ZELVAR_FUZZ its code carries the coverage instrumentation that the fuzz targets feed on.
function(zelvar_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "HEADLESS" "" "")
    add_library(${name} STATIC ${arg_UNPARSED_ARGUMENTS})
    set_property(GLOBAL APPEND PROPERTY ZELVAR_LIBRARIES ${name})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PRIVATE zelvar_warnings)
    if(ZELVAR_FUZZ)
        target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
    if(arg_HEADLESS)
        set_property(GLOBAL APPEND PROPERTY ZELVAR_HEADLESS_TARGETS ${name})
    endif()
endfunction()

# Fails the configuration when a headless library links, directly or through another library,
# the toolkit or GL. Their headers are checked after the build (tools/check-headless.sh).
set(ZELVAR_DISPLAY_LIBRARIES zelvar::fltk OpenGL::GL GLEW::GLEW)
function(zelvar_check_headless_links)
    get_property(targets GLOBAL PROPERTY ZELVAR_HEADLESS_TARGETS)
    string(REPLACE ";" "\n" listed "${targets}")
    file(WRITE ${CMAKE_BINARY_DIR}/headless-targets.txt "${listed}\n")
    foreach(target IN LISTS targets)
        set(pending ${target})
        set(seen "")
        while(pending)
            list(POP_FRONT pending current)
            if(current IN_LIST seen)
                continue()
            endif()
            list(APPEND seen ${current})
            if(current IN_LIST ZELVAR_DISPLAY_LIBRARIES)
                message(FATAL_ERROR "The headless library ${target} links ${current}")
            endif()
            if(TARGET ${current})
                get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)
                if(links)
                    list(APPEND pending ${links})
                endif()
                get_target_property(type ${current} TYPE)
                if(NOT type STREQUAL "INTERFACE_LIBRARY")
                    get_target_property(links ${current} LINK_LIBRARIES)
                    if(links)
                        list(APPEND pending ${links})
                    endif()
                endif()
            endif()
        endwhile()
    endforeach()
endfunction()

# Writes BUILD_DIR/library-links.txt, one line per library and program of the project: its name,
# a colon and the project's libraries it links directly. tools/check-dependencies.py holds them
# against the architecture page.
function(zelvar_write_links)
    get_property(libraries GLOBAL PROPERTY ZELVAR_LIBRARIES)
    get_property(programs GLOBAL PROPERTY ZELVAR_PROGRAMS)
    set(lines "")
    foreach(library IN LISTS libraries programs)
        get_target_property(links ${library} LINK_LIBRARIES)
        set(own "")
        foreach(link IN LISTS links)
            if(link IN_LIST libraries)
                list(APPEND own ${link})
            endif()
        endforeach()
        list(JOIN own " " joined)
        string(APPEND lines "${library}: ${joined}\n")
    endforeach()
    file(WRITE ${CMAKE_BINARY_DIR}/library-links.txt "${lines}")
endfunction()
