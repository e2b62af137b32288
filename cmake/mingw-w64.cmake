# Cross-compiles for 64-bit Windows with MinGW-w64 (POSIX threads) and runs
# what it builds through Wine.
#
# With RUDOZU_QT_WINDOWS_PREFIX (a cache variable or the environment) naming
# Qt for Windows (scripts/build-qt-windows.sh makes it), the whole program is
# built against it; CMake then finds Qt, QCoro and libqrencode there and
# every other library in MinGW's own sysroot, never on the build machine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_AR /usr/bin/${triple}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB /usr/bin/${triple}-ranlib CACHE FILEPATH "")

if(NOT RUDOZU_QT_WINDOWS_PREFIX AND DEFINED ENV{RUDOZU_QT_WINDOWS_PREFIX})
    set(RUDOZU_QT_WINDOWS_PREFIX $ENV{RUDOZU_QT_WINDOWS_PREFIX} CACHE PATH "Qt for Windows")
endif()
# try_compile projects read this file again and see the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES RUDOZU_QT_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
if(RUDOZU_QT_WINDOWS_PREFIX)
    list(APPEND CMAKE_FIND_ROOT_PATH ${RUDOZU_QT_WINDOWS_PREFIX})
    list(APPEND CMAKE_PREFIX_PATH ${RUDOZU_QT_WINDOWS_PREFIX})
    # Qt's build tools (moc, rcc, qmlcachegen...) are the build machine's.
    set(QT_HOST_PATH /usr CACHE PATH "")
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The build machine's pkg-config knows only Linux libraries.
set(PKG_CONFIG_EXECUTABLE "" CACHE FILEPATH "" FORCE)

find_program(WINE_PROGRAM NAMES wine wine64)
if(WINE_PROGRAM)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE_PROGRAM})
endif()
