# Writes the NSIS include that names the program folder's files for the
# installer (dist/windows/installer.nsi): DELETE_INSTALLED_FILES, what its
# uninstaller removes (each file, then each folder deepest first, only if
# empty: a folder the user chose may hold other things), and
# FOLDER_SIZE_KB, the size "Apps & features" shows. Each file's size and
# time are listed too, and the include is rewritten only when they change,
# so that the installer is made again only then.
#
#   cmake -DFOLDER=<program folder> -DOUTPUT=<file.nsh> -P windows-installer-files.cmake
cmake_minimum_required(VERSION 3.25)

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${FOLDER} ${FOLDER}/*)
if(NOT files)
    message(FATAL_ERROR "windows-installer-files: ${FOLDER} is empty")
endif()
list(SORT files)

set(bytes 0)
set(listing "")
set(deletes "")
set(folders "")
foreach(file IN LISTS files)
    file(SIZE ${FOLDER}/${file} size)
    file(TIMESTAMP ${FOLDER}/${file} time "%Y-%m-%dT%H:%M:%S" UTC)
    math(EXPR bytes "${bytes} + ${size}")
    string(APPEND listing "; ${size} ${time} ${file}\n")
    string(REPLACE "/" "\\" windows_name "${file}")
    string(APPEND deletes "    Delete \"$INSTDIR\\${windows_name}\"\n")
    get_filename_component(folder ${file} DIRECTORY)
    while(folder)
        list(APPEND folders ${folder})
        get_filename_component(folder ${folder} DIRECTORY)
    endwhile()
endforeach()
list(REMOVE_DUPLICATES folders)
# Deepest first: a path sorts after its parent, so the reverse order has
# every folder before the one that holds it.
list(SORT folders)
list(REVERSE folders)
set(rmdirs "")
foreach(folder IN LISTS folders)
    string(REPLACE "/" "\\" windows_name "${folder}")
    string(APPEND rmdirs "    RMDir \"$INSTDIR\\${windows_name}\"\n")
endforeach()
math(EXPR kilobytes "(${bytes} + 1023) / 1024")

file(WRITE ${OUTPUT}.new
"; The program folder's files, written by cmake/windows-installer-files.cmake.
${listing}
!define FOLDER_SIZE_KB ${kilobytes}

!macro DELETE_INSTALLED_FILES
${deletes}${rmdirs}!macroend
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
