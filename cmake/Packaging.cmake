# Installation in the usual prefix layout, and a Debian package made by CPack:
#   bin/quillet, bin/quillet-scan          the program and its command-line twin
#   libexec/quillet/                       the metafile helper (installed by platform/metafile)
#   share/applications/quillet.desktop     the menu entry
#   share/metainfo/                        AppStream metainfo, for software centres
#   share/icons/hicolor/                   the icon, 16 to 256 pixels and scalable
#   share/man/man1/                        quillet(1), quillet-scan(1)
#   share/doc/quillet/                     the licence and the README
# The sounds, cursors and texts are compiled into the program, so nothing is read from a
# share/quillet folder at run time; the program finds its helper from its own location.
include(GNUInstallDirs)

set(QUILLET_RELEASE_DATE 2026-12-13)  # of PROJECT_VERSION, for the metainfo
set(quillet_res ${CMAKE_SOURCE_DIR}/res)
set(quillet_generated ${CMAKE_BINARY_DIR}/res)

install(TARGETS quillet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${quillet_res}/desktop/quillet.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${quillet_res}/desktop/org.example.quillet.metainfo.xml.in
               ${quillet_generated}/org.example.quillet.metainfo.xml @ONLY)
install(FILES ${quillet_generated}/org.example.quillet.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon's PNG sizes are drawn from its SVG at build time.
set(quillet_icon_sizes 16 22 24 32 48 64 128 256)
add_executable(quillet-render-icon ${quillet_res}/icons/RenderIcon.cpp)
target_link_libraries(quillet-render-icon PRIVATE Qt6::Gui Qt6::Svg)
set(quillet_icon_pngs)
foreach(size ${quillet_icon_sizes})
  list(APPEND quillet_icon_pngs ${quillet_generated}/icons/${size}x${size}/apps/quillet.png)
endforeach()
# Leak detection off: in a sanitized build the tool runs under AddressSanitizer, and Qt's
# one-time allocations would fail the build.
add_custom_command(OUTPUT ${quillet_icon_pngs}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:quillet-render-icon> ${quillet_res}/icons/quillet.svg ${quillet_generated}/icons
          ${quillet_icon_sizes}
  DEPENDS quillet-render-icon ${quillet_res}/icons/quillet.svg
  COMMENT "Drawing the icon at ${quillet_icon_sizes} pixels")
add_custom_target(quillet-icons ALL DEPENDS ${quillet_icon_pngs})
foreach(size ${quillet_icon_sizes})
  install(FILES ${quillet_generated}/icons/${size}x${size}/apps/quillet.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${quillet_res}/icons/quillet.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

foreach(page quillet.1 quillet-scan.1)
  configure_file(${quillet_res}/man/${page} ${quillet_generated}/man/${page} @ONLY)
  install(FILES ${quillet_generated}/man/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillet)

# cpack -G DEB in the build folder. The libraries linked come from dpkg-shlibdeps; what
# is only opened at run time is named here: libwmf's fonts, the fonts the windows ask for,
# the SVG plugin for themed icons. The Wayland plugin and Qt's translations are optional.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillet)
set(CPACK_PACKAGE_VENDOR "Quillet")
set(CPACK_PACKAGE_CONTACT "Quillet <quillet@example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://quillet.example.org")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "list the images of a folder with their width and height")
set(CPACK_PACKAGE_DESCRIPTION
    "Quillet lists the image files of a folder with their width and height, read from the first bytes of each file: icons and cursors, BMP, GIF, JPEG, PNG, and enhanced and plain Windows metafiles. quillet-scan gives the same answers on the command line.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-urw-base35, fonts-liberation2, fonts-dejavu-core, libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n, adwaita-icon-theme")
include(CPack)
