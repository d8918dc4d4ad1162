# Installation in the usual prefix layout, and a Debian package made by CPack:
#   bin/quillet, bin/quillet-scan          the program and its command-line twin
#   libexec/quillet/                       the metafile helper and quillet-scan-report
#                                          (installed by platform/metafile and cli)
#   share/applications/ID.desktop          the menu entry
#   share/metainfo/ID.metainfo.xml         AppStream metainfo, for software centres
#   share/icons/hicolor/                   the icon, 16 to 256 pixels and scalable
#   share/man/man1/                        quillet(1), quillet-scan(1), compressed
#   share/bash-completion/completions/     quillet-scan's completion (installed by cli)
#   share/doc/quillet/                     copyright, changelog and the README
# ID is the program's one reverse-DNS name, also its D-Bus name. The sounds, cursors and
# texts are compiled into the program, so nothing is read from a share/quillet folder at
# run time; the program finds its helpers from its own location.
include(GNUInstallDirs)

set(QUILLET_APP_ID org.quillet.Quillet)
set(QUILLET_MAINTAINER "Quillet developers <maintainers@quillet.org>" CACHE STRING
    "Name and address of the package's maintainer")
set(QUILLET_RELEASE_DATE 2026-12-13)  # of PROJECT_VERSION, for the metainfo
set(QUILLET_RELEASE_DATE_RFC2822 "Sun, 13 Dec 2026 12:00:00 +0000")  # the same, for the changelog
set(quillet_res ${CMAKE_SOURCE_DIR}/res)
set(quillet_generated ${CMAKE_BINARY_DIR}/res)

install(TARGETS quillet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${quillet_res}/desktop/${QUILLET_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${quillet_res}/desktop/${QUILLET_APP_ID}.metainfo.xml.in
               ${quillet_generated}/${QUILLET_APP_ID}.metainfo.xml @ONLY)
install(FILES ${quillet_generated}/${QUILLET_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon's PNG sizes are drawn from its SVG once, by scripts/make-icons, and kept in
# res/icons/hicolor: drawn at build time they would hold whatever bytes this machine's Qt
# and zlib make, and no two builds of the package would be the same.
set(quillet_icon_sizes 16 22 24 32 48 64 128 256)
add_executable(quillet-render-icon EXCLUDE_FROM_ALL ${quillet_res}/icons/RenderIcon.cpp)
target_link_libraries(quillet-render-icon PRIVATE Qt6::Gui Qt6::Svg)
foreach(size ${quillet_icon_sizes})
  install(FILES ${quillet_res}/icons/hicolor/${size}x${size}/apps/quillet.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${quillet_res}/icons/quillet.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Manual pages and the changelog compressed as Debian wants them: gzip -9, no name or
# time in the header, so that the same page gives the same bytes.
find_program(QUILLET_GZIP gzip REQUIRED)
set(quillet_compressed)
function(quillet_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${QUILLET_GZIP} -9n -c ${source} > ${output}
    DEPENDS ${source} VERBATIM)
  set(quillet_compressed ${quillet_compressed} ${output} PARENT_SCOPE)
endfunction()
foreach(page quillet.1 quillet-scan.1)
  configure_file(${quillet_res}/man/${page} ${quillet_generated}/man/${page} @ONLY)
  quillet_gzip(${quillet_generated}/man/${page} ${quillet_generated}/man/${page}.gz)
  install(FILES ${quillet_generated}/man/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
configure_file(${quillet_res}/package/changelog.in ${quillet_generated}/package/changelog @ONLY)
quillet_gzip(${quillet_generated}/package/changelog ${quillet_generated}/package/changelog.gz)
add_custom_target(quillet-compressed ALL DEPENDS ${quillet_compressed})

# The licence as Debian states it (the full text is in the source's LICENSE and, on a
# Debian system, in /usr/share/common-licenses/GPL-2).
configure_file(${quillet_res}/package/copyright.in ${quillet_generated}/package/copyright @ONLY)
install(FILES ${quillet_generated}/package/copyright ${quillet_generated}/package/changelog.gz
              ${CMAKE_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillet)

# cpack -G DEB in the build folder. The libraries linked come from dpkg-shlibdeps; what
# is only opened at run time is named here: Qt's image plugins (WebP and TIFF in the
# viewer's helper, SVG for themed icons), libwmf's fonts and the fonts the windows ask
# for. The Wayland plugin, Qt's translations, the icon theme and the event sounds are
# optional.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillet)
set(CPACK_PACKAGE_VENDOR "Quillet")
set(CPACK_PACKAGE_CONTACT "${QUILLET_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${QUILLET_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "list the images of a folder with their width and height")
# Lines of at most 80 characters, as the control file wants them; CPack puts the summary
# above them.
# The kinds are named as quillet-scan --help names them; a test holds them to the table
# of kinds.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quillet lists the image files of a folder with their width and height,
read from the first bytes of each file: ICO, BMP, GIF, JPG, JPEG, PNG, EMF
and WMF, and optionally WEBP, AVIF, HEIC, JXL, TIFF and SVG. It sorts and
filters the list, counts the images of a whole folder tree and shows each
picture in a viewer.
.
quillet-scan gives the same answers on the command line.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6svg6, qt6-image-formats-plugins, fonts-urw-base35, fonts-liberation2, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "qt6-wayland, qt6-translations-l10n, adwaita-icon-theme, sound-theme-freedesktop")
include(CPack)
