# The web site as it is published (`cmake --build build --target site`):
# web/ with the downloads of this version and the screenshots, in
# build/site/. The downloads are looked for in RUDOZU_SITE_DOWNLOADS, in
# order; what is missing is left out and said so (scripts/make-site.py).

set(RUDOZU_SITE_DOWNLOADS "${CMAKE_BINARY_DIR}" CACHE STRING
    "Folders (a CMake list) in which the site's downloads are looked for")
set(RUDOZU_SITE_SCREENSHOTS "${CMAKE_SOURCE_DIR}/screenshots" CACHE PATH
    "Folder of the screenshots that scripts/screenshots.sh took, for the site")

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(site_from)
foreach(folder IN LISTS RUDOZU_SITE_DOWNLOADS)
    list(APPEND site_from --from ${folder})
endforeach()
add_custom_target(site
    COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/scripts/make-site.py ${CMAKE_BINARY_DIR}/site
        --version ${PROJECT_VERSION} ${site_from} --screenshots ${RUDOZU_SITE_SCREENSHOTS}
    COMMENT "Writing the web site into ${CMAKE_BINARY_DIR}/site"
    VERBATIM)
