# What `cmake --install` puts beside the two programs (desktop entry, icons,
# documents), and the Debian package CPack makes of it (scripts/package.sh).
# The paths follow GNUInstallDirs, so `--prefix /usr` gives Debian's layout.

set(QUORVIN_PACKAGE_MAINTAINER "Quorvin-Proj <maintainers@quorvin.invalid>"
    CACHE STRING "The Debian package's Maintainer field")

# The desktop entry's and the AppStream component's name (reverse DNS, as
# software centres want it), and the icon's.
set(QUORVIN_APP_ID invalid.quorvin.Quorvin)
set(QUORVIN_ICON quorvin)

install(FILES ${PROJECT_SOURCE_DIR}/resources/${QUORVIN_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/${size}/${QUORVIN_ICON}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/${QUORVIN_ICON}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# AppStream metadata, its releases taken from CHANGELOG.md.
set(QUORVIN_SCREENSHOT_URL "" CACHE STRING
    "Web address under which docs/*.png are published; empty: the AppStream metadata names no screenshot")
include(${CMAKE_CURRENT_LIST_DIR}/metainfo.cmake)
set(QUORVIN_METAINFO ${PROJECT_BINARY_DIR}/packaging/${QUORVIN_APP_ID}.metainfo.xml)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
quorvin_write_metainfo(${PROJECT_SOURCE_DIR}/resources/${QUORVIN_APP_ID}.metainfo.xml.in
                       ${QUORVIN_METAINFO} ${PROJECT_SOURCE_DIR}/CHANGELOG.md
                       "${QUORVIN_SCREENSHOT_URL}")
install(FILES ${QUORVIN_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages, compressed as Debian wants them (gzip -n: no name or time in
# the file), the Japanese ones under the Japanese manual path.
set(compressed_pages "")
foreach(page quorvin.1 quorvin-cli.1 ja/quorvin.1 ja/quorvin-cli.1)
  set(source ${PROJECT_SOURCE_DIR}/man/${page})
  set(output ${PROJECT_BINARY_DIR}/packaging/man/${page}.gz)
  get_filename_component(dir ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
                     COMMAND gzip -9 -n -c ${source} > ${output}
                     DEPENDS ${source} VERBATIM)
  list(APPEND compressed_pages ${output})
  get_filename_component(lang ${page} DIRECTORY)
  install(FILES ${output} DESTINATION ${CMAKE_INSTALL_MANDIR}/${lang}/man1)
endforeach()

# The Debian revision of the package: its version is PROJECT_VERSION-REVISION,
# and its changelog is changelog.Debian.gz, made from CHANGELOG.md.
set(QUORVIN_DEBIAN_REVISION 1)
set(QUORVIN_DEBIAN_CHANGELOG ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz)
add_custom_command(
  OUTPUT ${QUORVIN_DEBIAN_CHANGELOG}
  COMMAND ${CMAKE_COMMAND} -DCHANGELOG=${PROJECT_SOURCE_DIR}/CHANGELOG.md -DPACKAGE=quorvin
          -DVERSION=${PROJECT_VERSION} -DREVISION=${QUORVIN_DEBIAN_REVISION}
          "-DMAINTAINER=${QUORVIN_PACKAGE_MAINTAINER}" -DOUTPUT=${QUORVIN_DEBIAN_CHANGELOG}
          -P ${CMAKE_CURRENT_LIST_DIR}/debian-changelog.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${CMAKE_CURRENT_LIST_DIR}/debian-changelog.cmake
          ${CMAKE_CURRENT_LIST_DIR}/changelog.cmake
  VERBATIM)
add_custom_target(quorvin_package_docs ALL DEPENDS ${compressed_pages} ${QUORVIN_DEBIAN_CHANGELOG})
install(FILES ${QUORVIN_DEBIAN_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quorvin)

# What lintian is told to pass over, each with its reason.
install(FILES ${PROJECT_SOURCE_DIR}/resources/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME quorvin)

# bash-completion loads a command's completion from here on first use.
install(FILES ${PROJECT_SOURCE_DIR}/resources/completion/quorvin-cli.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME quorvin-cli)
# CMAKE_INSTALL_DOCDIR would be share/doc/Quorvin (the project's name); Debian
# wants the package's name.
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/resources/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quorvin)


set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${QUORVIN_DEBIAN_REVISION})
set(CPACK_PACKAGE_VENDOR Quorvin-Proj)
set(CPACK_PACKAGE_CONTACT ${QUORVIN_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # quorvin_<version>-<revision>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
# The first line is the synopsis; CPack indents the rest as the long description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "adding-machine tape calculator for Japanese-speaking users
Quorvin keeps a calculation as an editable adding-machine tape: every step
is a row with a memo on its left and right, and every change works all
answers out again in 80-bit arithmetic. Rounding rules per command are kept
as named presets; calculations are saved as CP932 comma-separated files.
The package has the window (quorvin) and a batch tool (quorvin-cli).
加算機の記録紙（テープ）のように計算を残していく日本語の電卓です。")
# The libraries the programs link (Qt, and Xlib and XTest for Num Lock) come
# from dpkg-shlibdeps; Qt's xcb platform plugin is in libqt6gui6. These are
# loaded at run time or only by name, so it cannot see them: Qt's Japanese
# texts for its own dialogs, and the fonts the tape's font names are mapped to.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-translations-l10n, fonts-ipafont-gothic, fonts-ipafont-mincho")
include(CPack)
