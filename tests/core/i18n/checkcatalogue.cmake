# Checks that the translation catalogue is current: lupdate run on the
# program's sources into a copy of TS_FILE changes nothing (every text in
# the code is in the catalogue, and the catalogue has no text the code
# dropped), and no entry is unfinished.
#
#   cmake -DLUPDATE=<lupdate> -DSOURCE_DIR=<repository> -DTS_FILE=<.ts>
#         -DWORK_DIR=<scratch folder> -P checkcatalogue.cmake

file(GLOB_RECURSE sources ${SOURCE_DIR}/app/*.cpp ${SOURCE_DIR}/app/*.h ${SOURCE_DIR}/app/*.qml)
list(SORT sources)
get_filename_component(name ${TS_FILE} NAME)
set(copy ${WORK_DIR}/${name})
file(MAKE_DIRECTORY ${WORK_DIR})
file(COPY_FILE ${TS_FILE} ${copy})
# The same options as the update_translations target.
execute_process(COMMAND ${LUPDATE} -locations none -no-obsolete ${sources} -ts ${copy}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "lupdate failed:\n${output}")
endif()
file(READ ${TS_FILE} before)
file(READ ${copy} after)
if(NOT before STREQUAL after)
    execute_process(COMMAND diff -u ${TS_FILE} ${copy} OUTPUT_VARIABLE difference)
    message(FATAL_ERROR "${name} is not current: build the update_translations target and "
        "translate what it adds.\n${difference}")
endif()
string(REGEX MATCHALL "<source>[^<]*</source>[^<]*(<comment>[^<]*</comment>)?[^<]*<translation type=\"unfinished\""
    unfinished "${after}")
if(unfinished)
    string(REPLACE ";" "\n" unfinished "${unfinished}")
    message(FATAL_ERROR "${name} has unfinished entries:\n${unfinished}")
endif()
message(STATUS "${name}: current, every entry translated")
