# The libraries besides Qt, for the Windows build: zlib from MinGW's sysroot
# (Debian's libz-mingw-w64-dev), libqrencode from the Qt for Windows prefix,
# both linked statically, and nlohmann's JSON, which is headers only: the
# build machine's copy (Debian's nlohmann-json3-dev), seen through a folder of
# its own so that no other header of /usr/include reaches the cross compiler.

set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)

find_library(RUDOZU_QRENCODE_LIBRARY NAMES libqrencode.a qrencode REQUIRED)
find_path(RUDOZU_QRENCODE_INCLUDE_DIR qrencode.h REQUIRED)
add_library(Rudozu::qrencode STATIC IMPORTED)
set_target_properties(Rudozu::qrencode PROPERTIES
    IMPORTED_LOCATION ${RUDOZU_QRENCODE_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${RUDOZU_QRENCODE_INCLUDE_DIR}
    # It locks with POSIX threads (winpthread).
    INTERFACE_LINK_LIBRARIES pthread)

set(RUDOZU_NLOHMANN_SOURCE /usr/include/nlohmann CACHE PATH
    "nlohmann's JSON headers of the build machine")
if(NOT EXISTS ${RUDOZU_NLOHMANN_SOURCE}/json.hpp)
    message(FATAL_ERROR "nlohmann/json.hpp not found in ${RUDOZU_NLOHMANN_SOURCE}"
        " (Debian: nlohmann-json3-dev)")
endif()
set(nlohmann_include ${CMAKE_BINARY_DIR}/third-party-include)
file(MAKE_DIRECTORY ${nlohmann_include})
file(CREATE_LINK ${RUDOZU_NLOHMANN_SOURCE} ${nlohmann_include}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${nlohmann_include})

# What the program folder's check reads its programs' imports with.
find_program(RUDOZU_MINGW_OBJDUMP x86_64-w64-mingw32-objdump REQUIRED)
