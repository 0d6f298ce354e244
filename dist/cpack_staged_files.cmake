# Run by cpack on the files it has installed into its staging folder, before
# it packs them (CPACK_PRE_BUILD_SCRIPTS): every file and folder gets the
# build's time, and the modes a package should have, u=rwX,go=rX (0755 for
# folders and programs, 0644 for the rest), not those that the umask of
# whoever built left.
foreach(variable CPACK_TEMPORARY_DIRECTORY CPACK_TAVRELO_EPOCH)
  if(NOT ${variable})
    message(FATAL_ERROR "cpack_staged_files.cmake: ${variable} is not set")
  endif()
endforeach()
execute_process(COMMAND chmod -R u=rwX,go=rX ${CPACK_TEMPORARY_DIRECTORY}
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND find ${CPACK_TEMPORARY_DIRECTORY} -exec touch -h -d @${CPACK_TAVRELO_EPOCH} {} +
                COMMAND_ERROR_IS_FATAL ANY)
