# The same bytes from the same commit, wherever and whenever it is built:
# the program, the .deb and .rpm, both Windows programs, their archives and
# the installer (tools/reproducible.sh builds everything twice and compares).
# Two things would otherwise vary between builds: the clock, which the tools
# stamp into what they write, and the folders the source and the build are
# in, which the compiler writes into debug information and __FILE__.
#
# TAVRELO_SOURCE_DATE_EPOCH is the one time every tool is given instead of
# its clock, in seconds since 1970 (UTC). It is, first found:
#   -DTAVRELO_SOURCE_DATE_EPOCH=..., as the 64-bit Windows build hands it to
#     its nested 32-bit one;
#   $SOURCE_DATE_EPOCH, as distributions' package builders set it;
#   the commit's time (git log -1 --format=%ct) when the source is a git
#     checkout of its own;
#   the release date (TAVRELO_RELEASE_DATE), midnight UTC, for a source
#     without its history (an unpacked archive, a machine without git).
# So a build needs no variable to be reproducible. The commit is read at
# configure time; a new commit or a checkout makes the next build configure
# again (CMAKE_CONFIGURE_DEPENDS below).
set(TAVRELO_SOURCE_DATE_EPOCH "" CACHE STRING
    "Seconds since 1970 stamped on what the build makes; empty: \$SOURCE_DATE_EPOCH, else the commit's time")

# Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's
# days_from_civil), for years from 1970 on.
function(tavrelo_days_from_civil year month day out)
  if(month LESS_EQUAL 2)
    math(EXPR year "${year} - 1")
    math(EXPR shifted_month "${month} + 9")
  else()
    math(EXPR shifted_month "${month} - 3")
  endif()
  math(EXPR era "${year} / 400")
  math(EXPR year_of_era "${year} - ${era} * 400")
  math(EXPR day_of_year "(153 * ${shifted_month} + 2) / 5 + ${day} - 1")
  math(EXPR day_of_era "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
  math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
  set(${out} ${days} PARENT_SCOPE)
endfunction()

set(tavrelo_epoch_source)
if(NOT TAVRELO_SOURCE_DATE_EPOCH STREQUAL "")
  set(tavrelo_epoch ${TAVRELO_SOURCE_DATE_EPOCH})
  set(tavrelo_epoch_source "TAVRELO_SOURCE_DATE_EPOCH")
elseif(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(tavrelo_epoch $ENV{SOURCE_DATE_EPOCH})
  set(tavrelo_epoch_source "\$SOURCE_DATE_EPOCH")
else()
  find_package(Git QUIET)
  if(GIT_FOUND)
    # Only the project's own repository: an unpacked archive may lie inside
    # some other one (a home folder kept in git), whose commits are not its.
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    RESULT_VARIABLE git_status OUTPUT_VARIABLE git_top ERROR_QUIET
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(git_status EQUAL 0)
      file(REAL_PATH "${git_top}" git_top)
      file(REAL_PATH "${PROJECT_SOURCE_DIR}" source_real)
    endif()
    if(git_status EQUAL 0 AND git_top STREQUAL source_real)
      execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                      RESULT_VARIABLE git_status OUTPUT_VARIABLE commit_time ERROR_QUIET
                      OUTPUT_STRIP_TRAILING_WHITESPACE)
      if(git_status EQUAL 0 AND commit_time MATCHES "^[0-9]+$")
        set(tavrelo_epoch ${commit_time})
        set(tavrelo_epoch_source "the commit")
        # HEAD moves on a commit, a checkout or a reset; its log records
        # each, HEAD itself a change of branch.
        foreach(git_file HEAD logs/HEAD)
          execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --path-format=absolute --git-path ${git_file}
                          WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                          OUTPUT_VARIABLE git_path ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
          if(git_path AND EXISTS "${git_path}")
            set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${git_path}")
          endif()
        endforeach()
      endif()
    endif()
  endif()
  if(NOT tavrelo_epoch_source)
    if(NOT TAVRELO_RELEASE_DATE MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
      message(FATAL_ERROR "No git history and no release date (TAVRELO_RELEASE_DATE '${TAVRELO_RELEASE_DATE}'): "
                          "set SOURCE_DATE_EPOCH to the time the source was released")
    endif()
    set(year ${CMAKE_MATCH_1})
    # Leading zeros off: math() would take "08" for octal. Kept first: each
    # string(REGEX) sets CMAKE_MATCH_n anew.
    set(month ${CMAKE_MATCH_2})
    set(day ${CMAKE_MATCH_3})
    string(REGEX REPLACE "^0" "" month "${month}")
    string(REGEX REPLACE "^0" "" day "${day}")
    tavrelo_days_from_civil(${year} ${month} ${day} days)
    math(EXPR tavrelo_epoch "${days} * 86400")
    set(tavrelo_epoch_source "the release date")
  endif()
endif()
if(NOT tavrelo_epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "The build time stamp '${tavrelo_epoch}' (from ${tavrelo_epoch_source}) is no number of seconds")
endif()
set(TAVRELO_EPOCH ${tavrelo_epoch})
message(STATUS "Build time stamp ${TAVRELO_EPOCH}, from ${tavrelo_epoch_source}")

# Paths as the compiler writes them (__FILE__, debug information) are made
# relative to the build folder by cmake/debug_symbols.cmake: debug
# information is hashed into the build ID, which stays in a stripped program,
# so an absolute path there would change even the packaged binary.

# The PE header's time stamp (and so its checksum): binutils' linker for
# Windows writes the clock unless SOURCE_DATE_EPOCH names the time.
if(WIN32)
  set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${TAVRELO_EPOCH})
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${TAVRELO_EPOCH})
endif()
