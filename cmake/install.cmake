# What `cmake --install` puts beside the program: the command on the PATH,
# the desktop entry, the AppStream metainfo and the icons, named after the
# application id as desktops expect.

# bin/rudozu -> ../lib/rudozu/rudozu (relative, so the tree can move).
install(CODE "
    set(bindir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(MAKE_DIRECTORY \"\${bindir}\")
    file(REMOVE \"\${bindir}/rudozu\")
    file(CREATE_LINK ../${RUDOZU_INSTALL_APPDIR}/rudozu \"\${bindir}/rudozu\" SYMBOLIC)
    message(STATUS \"Installing: \${bindir}/rudozu -> ../${RUDOZU_INSTALL_APPDIR}/rudozu\")
")

# Qt's X11 windows carry WM_CLASS "rudozu", "rudozu"; docks match the class.
set(RUDOZU_WM_CLASS rudozu)
set(RUDOZU_DIST_DIR ${CMAKE_BINARY_DIR}/dist)
configure_file(dist/rudozu.desktop.in ${RUDOZU_DIST_DIR}/${RUDOZU_APP_ID}.desktop @ONLY)
configure_file(dist/rudozu.metainfo.xml.in ${RUDOZU_DIST_DIR}/${RUDOZU_APP_ID}.metainfo.xml @ONLY)
install(FILES ${RUDOZU_DIST_DIR}/${RUDOZU_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${RUDOZU_DIST_DIR}/${RUDOZU_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# The icon: the drawing itself, and the sizes that some docks and menus want
# as pictures.
install(FILES dist/rudozu.svg DESTINATION share/icons/hicolor/scalable/apps
    RENAME ${RUDOZU_APP_ID}.svg)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(icon_pngs)
foreach(size 48 128)
    set(png ${RUDOZU_DIST_DIR}/icons/${size}/${RUDOZU_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${RUDOZU_DIST_DIR}/icons/${size}
        COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${CMAKE_SOURCE_DIR}/dist/rudozu.svg
        DEPENDS ${CMAKE_SOURCE_DIR}/dist/rudozu.svg
        COMMENT "Drawing the ${size} px icon")
    list(APPEND icon_pngs ${png})
    install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(icons ALL DEPENDS ${icon_pngs})

# The manual page of the command.
set(man_page ${RUDOZU_DIST_DIR}/rudozu.1.gz)
add_custom_command(OUTPUT ${man_page}
    COMMAND gzip -n -9 -c ${CMAKE_SOURCE_DIR}/dist/rudozu.1 > ${man_page}
    DEPENDS ${CMAKE_SOURCE_DIR}/dist/rudozu.1)
add_custom_target(man_page ALL DEPENDS ${man_page})
install(FILES ${man_page} DESTINATION share/man/man1)
