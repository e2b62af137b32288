# The Debian package: `cpack -G DEB` in the build folder (see the README).
#
# The shared libraries the program links are found by dpkg-shlibdeps; what it
# loads at run time without linking is listed by hand: the QML modules that
# its views import, the GStreamer plugins that play the MP3 alert and the
# icon font of its buttons.

set(RUDOZU_RUNTIME_DEPENDS
    qml6-module-qtqml
    qml6-module-qtqml-models
    qml6-module-qtqml-workerscript
    qml6-module-qtquick
    qml6-module-qtquick-controls
    qml6-module-qtquick-templates
    qml6-module-qtquick-layouts
    qml6-module-qtquick-window
    qml6-module-qtquick-dialogs
    qml6-module-qtquick-shapes
    qml6-module-qt-labs-folderlistmodel
    gstreamer1.0-plugins-base
    gstreamer1.0-plugins-good
    fonts-material-design-icons-iconfont)
list(JOIN RUDOZU_RUNTIME_DEPENDS ", " RUDOZU_RUNTIME_DEPENDS_TEXT)

# The documents every Debian package carries.
set(RUDOZU_DOC_DIR ${CMAKE_BINARY_DIR}/dist/doc)
file(WRITE ${RUDOZU_DOC_DIR}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: rudozu

Files: *
Copyright: 2026 Rudozu developers
License: proprietary
 All rights reserved.
")
file(WRITE ${RUDOZU_DOC_DIR}/changelog
"rudozu (${PROJECT_VERSION}) unstable; urgency=medium

  * One instance per session; paste and drop to import; Debian package.

 -- ${RUDOZU_MAINTAINER}  Tue, 15 Dec 2026 12:00:00 +0000
")
add_custom_command(OUTPUT ${RUDOZU_DOC_DIR}/changelog.gz
    COMMAND gzip -n -9 -c ${RUDOZU_DOC_DIR}/changelog > ${RUDOZU_DOC_DIR}/changelog.gz
    DEPENDS ${RUDOZU_DOC_DIR}/changelog)
add_custom_target(package_docs ALL DEPENDS ${RUDOZU_DOC_DIR}/changelog.gz)
install(FILES ${RUDOZU_DOC_DIR}/copyright ${RUDOZU_DOC_DIR}/changelog.gz
    DESTINATION share/doc/rudozu)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rudozu)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "${RUDOZU_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${RUDOZU_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${RUDOZU_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps reads the private library's needs as well.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/data)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${RUDOZU_RUNTIME_DEPENDS_TEXT}")
# The toolkit's own texts in the user's language; the desktop's file chooser
# (the portal and a back end, which desktops bring along).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-noto-cjk, qt6-translations-l10n, xdg-desktop-portal, xdg-desktop-portal-gtk | xdg-desktop-portal-backend")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "chained countdown timers")
set(CPACK_PACKAGE_DESCRIPTION
"Rudozu runs a named list of countdown timers one after another. When a
timer finishes, the next one starts by itself, or waits for you when the
finished one has its Pause flag set. Lists are saved with a short history,
shared as text, a link or a QR code, and imported back.")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
