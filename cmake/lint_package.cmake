# Run by cpack once the package is made: lintian's every tag is shown, and an
# error or a warning fails the packaging. Without lintian the package is left
# unchecked, with a note.
find_program(FERROW_LINTIAN lintian)
if(NOT FERROW_LINTIAN)
  message(STATUS "lintian is not installed: ${CPACK_PACKAGE_FILES} is not checked")
  return()
endif()
execute_process(
  COMMAND ${FERROW_LINTIAN} -I --pedantic --fail-on error,warning
    ${CPACK_PACKAGE_FILES}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lintian finds errors or warnings in ${CPACK_PACKAGE_FILES}")
endif()
