# `cmake --install` lays the program out as a desktop application: the program in bin/, its
# resources in share/zelvar-reader/ (found from the program's folder, so the prefix can be
# chosen at install time), the menu entry, the icon in the hicolor theme and the results' MIME
# type. cpack builds the Debian package of the same tree.
include(GNUInstallDirs)
set(ZELVAR_DATA_DIR "${CMAKE_INSTALL_DATADIR}/zelvar-reader")
file(RELATIVE_PATH ZELVAR_INSTALLED_DATA "/${CMAKE_INSTALL_BINDIR}" "/${ZELVAR_DATA_DIR}")
target_compile_definitions(zelvar-reader PRIVATE ZELVAR_INSTALLED_DATA="${ZELVAR_INSTALLED_DATA}")

install(TARGETS zelvar-reader RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
# The built resources: the source's icons and logos and the copied font.
install(DIRECTORY "${CMAKE_BINARY_DIR}/resources" DESTINATION "${ZELVAR_DATA_DIR}")
install(FILES "${PROJECT_SOURCE_DIR}/desktop/zelvar-reader.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${PROJECT_SOURCE_DIR}/desktop/zelvar-reader.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/mime/packages")
# The window's icon is the theme's 48-pixel one; tools/make_icons.sh draws the larger ones.
set(icon_folder "${CMAKE_INSTALL_DATADIR}/icons/hicolor")
install(FILES "${PROJECT_SOURCE_DIR}/resources/Icons/ZLVQico.png"
        DESTINATION "${icon_folder}/48x48/apps" RENAME zelvar-reader.png)
foreach(size 128 256)
    install(FILES "${PROJECT_SOURCE_DIR}/desktop/icons/zelvar-reader-${size}.png"
            DESTINATION "${icon_folder}/${size}x${size}/apps" RENAME zelvar-reader.png)
endforeach()

# The manual page and the package's documents as Debian lays them out (the licences of what it
# ships and its changelog), compressed as man and dpkg expect them.
function(zelvar_gzipped source output)
    add_custom_command(OUTPUT "${output}" COMMAND gzip -9nc "${source}" > "${output}"
                       DEPENDS "${source}")
endfunction()
configure_file("${PROJECT_SOURCE_DIR}/desktop/debian/changelog.in"
               "${CMAKE_BINARY_DIR}/debian/changelog.Debian" @ONLY)
zelvar_gzipped("${CMAKE_BINARY_DIR}/debian/changelog.Debian"
               "${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz")
zelvar_gzipped("${PROJECT_SOURCE_DIR}/desktop/zelvar-reader.1"
               "${CMAKE_BINARY_DIR}/debian/zelvar-reader.1.gz")
add_custom_target(zelvar_documents ALL DEPENDS "${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz"
                                               "${CMAKE_BINARY_DIR}/debian/zelvar-reader.1.gz")
install(FILES "${CMAKE_BINARY_DIR}/debian/zelvar-reader.1.gz"
        DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES "${PROJECT_SOURCE_DIR}/desktop/debian/copyright"
              "${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/zelvar-reader")

# The Debian package. Its dependencies are those of the program's shared libraries, as
# dpkg-shlibdeps finds them; the system's triggers then refresh the menu, the icon cache and the
# MIME database.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelvar-reader)
set(CPACK_PACKAGE_VENDOR "Zelvar Reader developers")
set(CPACK_PACKAGE_CONTACT "Zelvar Reader developers <zelvar-reader@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Viewer for the results of an optical surface-measuring instrument")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Shows a measured surface as a lit, heat-map-coloured 3D view with a colour\n"
    "key and axes, height profiles along a line, the result's evaluation values\n"
    "and areal statistics, and writes PDF reports.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The package's own revision of the program's version: its changelog is then Debian's.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
