# Read by cpack for each generator (CPACK_PROJECT_CONFIG_FILE). The DEB
# generator strips the program itself once it has split off the debug
# information for the -dbgsym package, and finds nothing to split in a
# stripped one; the RPM has no debug package (CPack's needs rpm's debugedit
# and the sources copied in) and ships the program stripped.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_STRIP_FILES OFF)
else()
  set(CPACK_STRIP_FILES ON)
endif()
