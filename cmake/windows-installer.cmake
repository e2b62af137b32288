# The per-user Windows installer, rudozu-<version>-setup.exe beside the zip:
# the program folder packed by NSIS (dist/windows/installer.nsi; Debian's
# nsis package). It is made again only when the folder's files change
# (cmake/windows-installer-files.cmake lists them, with their sizes and
# times).

find_program(RUDOZU_MAKENSIS makensis REQUIRED)
set(RUDOZU_WINDOWS_INSTALLER_COMPRESSOR "zlib" CACHE STRING
    "NSIS compressor of the Windows installer: zlib (17 MB, 4 s) or \"/SOLID lzma\" (12 MB, 14 s)")

set(installer_files ${CMAKE_BINARY_DIR}/installer/files.nsh)
set(installer_script ${CMAKE_SOURCE_DIR}/dist/windows/installer.nsi)

# The picture beside the finish page, from the program's icon.
set(installer_bitmap ${CMAKE_BINARY_DIR}/installer/finish.bmp)
add_custom_command(OUTPUT ${installer_bitmap}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/dist/windows/make_installer_bitmap.py
            ${RSVG_CONVERT} ${CMAKE_SOURCE_DIR}/dist/rudozu.svg ${installer_bitmap}
    DEPENDS ${CMAKE_SOURCE_DIR}/dist/windows/make_installer_bitmap.py
            ${CMAKE_SOURCE_DIR}/host/win32/make_icon.py ${CMAKE_SOURCE_DIR}/dist/rudozu.svg
    COMMENT "Finish page's picture from dist/rudozu.svg"
    VERBATIM)

add_custom_target(windows_installer_files ALL
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${RUDOZU_WINDOWS_DIR} -DOUTPUT=${installer_files}
            -P ${CMAKE_SOURCE_DIR}/cmake/windows-installer-files.cmake
    BYPRODUCTS ${installer_files}
    DEPENDS windows_folder
    VERBATIM)

add_custom_command(OUTPUT ${RUDOZU_WINDOWS_INSTALLER}
    COMMAND ${RUDOZU_MAKENSIS} -V2 -INPUTCHARSET UTF8
            "-XSetCompressor ${RUDOZU_WINDOWS_INSTALLER_COMPRESSOR}"
            -DVERSION=${PROJECT_VERSION}
            -DVERSION_QUAD=${PROJECT_VERSION}.${RUDOZU_BUILD_NUMBER}
            -DPUBLISHER=${RUDOZU_COMPANY_NAME}
            -DHOMEPAGE=${RUDOZU_HOMEPAGE}
            -DAUMID=${RUDOZU_WINDOWS_AUMID}
            -DSOURCE=${RUDOZU_WINDOWS_DIR}
            -DFILES=${installer_files}
            -DICON=${CMAKE_BINARY_DIR}/host/win32/rudozu.ico
            -DBITMAP=${installer_bitmap}
            -DOUTFILE=${RUDOZU_WINDOWS_INSTALLER}
            ${installer_script}
    DEPENDS ${installer_files} ${installer_script} ${installer_bitmap} windows_installer_files
    COMMENT "Writing ${RUDOZU_WINDOWS_INSTALLER}"
    VERBATIM)
add_custom_target(windows_installer ALL DEPENDS ${RUDOZU_WINDOWS_INSTALLER})
