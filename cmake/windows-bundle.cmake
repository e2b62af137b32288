# The Windows program folder (build-windows/rudozu/, as a user unpacks it) and
# its zip: rudozu.exe and data/ (the application library, the alert, the icon
# font), Qt's libraries, the platform plug-in and the QML modules the views
# import beside it, and MinGW's runtime. cmake/windows-deploy.py finds what
# the programs import; the folder needs no qt.conf (Qt finds plugins/ and
# qml/ beside Qt6Core.dll).

find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(RUDOZU_MINGW_STRIP x86_64-w64-mingw32-strip REQUIRED)
set(RUDOZU_MINGW_RUNTIME_DIRS /usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib
    CACHE STRING "Where MinGW's runtime DLLs lie")
set(RUDOZU_ICON_FONT
    /usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf
    CACHE FILEPATH "The Material Icons font (Debian: fonts-material-design-icons-iconfont)")

# What the views import, and what those import in turn (the Material style
# draws on the Basic one); Qt Quick's own dialogs are not among them: on
# Windows the file dialogs are Windows' own.
set(RUDOZU_WINDOWS_QML_MODULES
    QtQml QtQml/Models QtQml/WorkerScript
    QtQuick QtQuick/Window QtQuick/Layouts QtQuick/Shapes QtQuick/Templates
    QtQuick/Controls QtQuick/Controls/impl
    QtQuick/Controls/Basic QtQuick/Controls/Basic/impl
    QtQuick/Controls/Material QtQuick/Controls/Material/impl)

add_custom_target(windows_folder ALL
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/windows-deploy.py
            ${RUDOZU_WINDOWS_DIR} ${RUDOZU_QT_WINDOWS_PREFIX}
            ${RUDOZU_MINGW_OBJDUMP} ${RUDOZU_MINGW_STRIP} ${RUDOZU_MINGW_RUNTIME_DIRS}
            --qml ${RUDOZU_WINDOWS_QML_MODULES} --font ${RUDOZU_ICON_FONT}
    DEPENDS rudozu app
    COMMENT "Filling the Windows program folder"
    VERBATIM)

add_custom_target(windows_zip ALL
    COMMAND ${CMAKE_COMMAND} -E rm -f ${RUDOZU_WINDOWS_ZIP}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${RUDOZU_WINDOWS_ZIP} --format=zip .
    WORKING_DIRECTORY ${RUDOZU_WINDOWS_DIR}
    DEPENDS windows_folder
    COMMENT "Writing ${RUDOZU_WINDOWS_ZIP}"
    VERBATIM)
