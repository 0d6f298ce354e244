# Run by cpack after it has made the packages (CPACK_POST_BUILD_SCRIPTS).
# CPack's -dbgsym package (CPACK_DEBIAN_DEBUGINFO_PACKAGE) has two faults
# that lintian reports as errors: its md5sums name the debug file by its
# absolute path in CPack's staging folder, and it has no copyright file or
# changelog. Each .ddeb is unpacked, given the md5sums of its files, the
# link /usr/share/doc/NAME-dbgsym -> NAME to the documentation of the
# package it depends on (= its version), and its debug files with the mode
# Debian gives them (0644: nothing runs them),
# and packed again with dpkg-deb, which takes the file times from
# SOURCE_DATE_EPOCH when it is set, as CPack does.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.ddeb$")
    continue()
  endif()
  set(root ${CPACK_TOPLEVEL_DIRECTORY}/dbgsym_fixup)
  file(REMOVE_RECURSE ${root})
  execute_process(COMMAND dpkg-deb -R ${package} ${root} COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND dpkg-deb -f ${package} Package
                  OUTPUT_VARIABLE name OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB_RECURSE debug_files LIST_DIRECTORIES false ${root}/usr/lib/debug/*)
  file(CHMOD ${debug_files} FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  # A debug package holds nothing but debug files: its documentation is the
  # package's it depends on, by a link as Debian's dh_strip makes it.
  string(REGEX REPLACE "-dbgsym$" "" main_name "${name}")
  file(MAKE_DIRECTORY ${root}/usr/share/doc)
  file(CREATE_LINK ${main_name} ${root}/usr/share/doc/${name} SYMBOLIC)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${root} ${root}/usr/*)
  list(SORT files)
  set(md5sums "")
  foreach(file IN LISTS files)
    if(IS_SYMLINK ${root}/${file})
      continue()
    endif()
    file(MD5 ${root}/${file} sum)
    string(APPEND md5sums "${sum}  ${file}\n")
  endforeach()
  file(WRITE ${root}/DEBIAN/md5sums "${md5sums}")
  execute_process(COMMAND dpkg-deb --root-owner-group -Zgzip --build ${root} ${package}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${root})
endforeach()
