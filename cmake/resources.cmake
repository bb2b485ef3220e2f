# The program loads its icons, logos and font from resources/ beside the executable.
set(ZELVAR_FONT_SOURCE "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"
    CACHE FILEPATH "TrueType font copied as resources/Fonts/arial.ttf")
file(GLOB_RECURSE ZELVAR_RESOURCE_FILES CONFIGURE_DEPENDS
     RELATIVE "${CMAKE_SOURCE_DIR}/resources" "${CMAKE_SOURCE_DIR}/resources/*")
set(ZELVAR_RESOURCE_OUTPUTS "${CMAKE_BINARY_DIR}/resources/Fonts/arial.ttf")
foreach(rel IN LISTS ZELVAR_RESOURCE_FILES)
    add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/resources/${rel}"
        COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/resources/${rel}"
                "${CMAKE_BINARY_DIR}/resources/${rel}"
        DEPENDS "${CMAKE_SOURCE_DIR}/resources/${rel}")
    list(APPEND ZELVAR_RESOURCE_OUTPUTS "${CMAKE_BINARY_DIR}/resources/${rel}")
endforeach()
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/resources/Fonts/arial.ttf"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${ZELVAR_FONT_SOURCE}"
            "${CMAKE_BINARY_DIR}/resources/Fonts/arial.ttf"
    DEPENDS "${ZELVAR_FONT_SOURCE}")
add_custom_target(zelvar_resources ALL DEPENDS ${ZELVAR_RESOURCE_OUTPUTS})
