# Runs PROGRAM under WINE with the desktop's DPI (LogPixels) set to DPI, and
# tells it the DPI to expect through RUDOZU_TEST_DPI.
execute_process(
    COMMAND ${WINE} reg add "HKCU\\Control Panel\\Desktop" /v LogPixels /t REG_DWORD /d ${DPI} /f
    OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "could not set LogPixels to ${DPI}")
endif()
set(ENV{RUDOZU_TEST_DPI} ${DPI})
execute_process(COMMAND ${WINE} ${PROGRAM} RESULT_VARIABLE result)
execute_process(
    COMMAND ${WINE} reg add "HKCU\\Control Panel\\Desktop" /v LogPixels /t REG_DWORD /d 96 /f
    OUTPUT_QUIET ERROR_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} at ${DPI} dpi: ${result}")
endif()
