# Run by CPack on the files it is about to package: strips the programs
# with the options dh_strip uses, so that no symbols and no unneeded
# section (.comment, .note) are shipped.
find_program(STRIP_TOOL NAMES strip REQUIRED)
file(GLOB_RECURSE programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/*")
if(NOT programs)
  message(FATAL_ERROR "strip_package: no programs under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(program ${programs})
  execute_process(
    COMMAND ${STRIP_TOOL} --remove-section=.comment --remove-section=.note --strip-unneeded
            ${program}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "strip_package: strip failed on ${program}")
  endif()
endforeach()
