# What `cmake --install` puts beside the two programs (desktop entry, icons,
# documents), and the Debian package CPack makes of it (scripts/package.sh).
# The paths follow GNUInstallDirs, so `--prefix /usr` gives Debian's layout.

set(QUORVIN_APP_ID quorvin) # the desktop entry's and the icon's name

install(FILES ${PROJECT_SOURCE_DIR}/resources/${QUORVIN_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/${size}/${QUORVIN_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/${QUORVIN_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# CMAKE_INSTALL_DOCDIR would be share/doc/Quorvin (the project's name); Debian
# wants the package's name.
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/resources/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quorvin)

set(QUORVIN_PACKAGE_MAINTAINER "Quorvin-Proj <maintainers@quorvin.invalid>"
    CACHE STRING "The Debian package's Maintainer field")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Quorvin-Proj)
set(CPACK_PACKAGE_CONTACT ${QUORVIN_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # quorvin_<version>_<arch>.deb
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
