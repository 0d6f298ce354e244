# tavrelo_debug_info: debug information in every build, so that a crash
# address from a user's report can be read back to a function, a file and a
# line. tavrelo_options links it.
#
# -g in Release too: GCC and clang generate the same code with or without
# it; only the sections added differ. The packages ship the program without
# them: the .deb's binary is split by CPack into a -dbgsym package
# (dist/CMakeLists.txt), the Windows programs by tavrelo_split_debug()
# below.
#
# The paths written into the debug information and into __FILE__ are made
# relative to the build folder, where the compiler runs: the build folder
# itself becomes "." (the compilation folder of every unit, and the files
# the build generates) and the source folder its path from there, ".." for
# the presets' build/ and build-*/. Two clones at different paths then give
# the same bytes, and a debugger or addr2line run in the build folder finds
# the sources. GCC tries the map given last first, which matters as the
# build folder lies inside the source folder.
add_library(tavrelo_debug_info INTERFACE)
file(RELATIVE_PATH tavrelo_source_from_build ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
# "../" for a parent folder: without the slash, or "./app" would read
# "..//app".
string(REGEX REPLACE "/$" "" tavrelo_source_from_build "${tavrelo_source_from_build}")
if(tavrelo_source_from_build STREQUAL "")
  set(tavrelo_source_from_build .)
endif()
# The paths as given and as resolved are both mapped: the compiler's working
# folder is the resolved one. C and C++ only: windres takes no such option.
file(REAL_PATH "${PROJECT_SOURCE_DIR}" tavrelo_source_real)
file(REAL_PATH "${PROJECT_BINARY_DIR}" tavrelo_binary_real)
set(tavrelo_prefix_maps)
foreach(map IN ITEMS "${PROJECT_SOURCE_DIR}=${tavrelo_source_from_build}" "${tavrelo_source_real}=${tavrelo_source_from_build}"
                     "${PROJECT_BINARY_DIR}=." "${tavrelo_binary_real}=.")
  if(NOT map IN_LIST tavrelo_prefix_maps)
    list(APPEND tavrelo_prefix_maps "${map}")
  endif()
endforeach()
# Not for WebAssembly: the page's module is linked without its debug
# information, which the objects would only carry to be dropped.
if(NOT EMSCRIPTEN)
  target_compile_options(tavrelo_debug_info INTERFACE $<$<CONFIG:Release,MinSizeRel>:-g>)
endif()
foreach(map IN LISTS tavrelo_prefix_maps)
  target_compile_options(tavrelo_debug_info INTERFACE "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${map}>")
endforeach()

# tavrelo_split_debug(TARGET): after each link, the program's debug
# information and symbols go to TARGET_FILE.debug beside it, and the program
# itself is stripped of everything a run does not need, keeping a link to
# that file (its name and CRC, .gnu_debuglink): gdb, addr2line and the like
# read the .debug file against a crash address of the shipped program.
# For PE programs, whose build ID binutils does not write by default.
function(tavrelo_split_debug target)
  if(NOT CMAKE_OBJCOPY)
    message(FATAL_ERROR "tavrelo_split_debug needs objcopy (CMAKE_OBJCOPY)")
  endif()
  # objcopy writes a PE file anew, with the clock in its header's time stamp
  # unless SOURCE_DATE_EPOCH names the build's own (cmake/reproducible.cmake).
  set(objcopy ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${TAVRELO_EPOCH} ${CMAKE_OBJCOPY})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${objcopy} --only-keep-debug $<TARGET_FILE_NAME:${target}> $<TARGET_FILE_NAME:${target}>.debug
    COMMAND ${objcopy} --strip-all --add-gnu-debuglink=$<TARGET_FILE_NAME:${target}>.debug
            $<TARGET_FILE_NAME:${target}>
    WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
    COMMENT "Debug information of ${target} apart: $<TARGET_FILE_NAME:${target}>.debug"
    VERBATIM)
endfunction()
