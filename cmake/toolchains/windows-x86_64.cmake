# 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64), run under
# Wine by ctest (tools/wine_run.sh).
#
# The posix thread model: the win32 one of gcc 12 has no std::thread. Its
# winpthreads library, libgcc and libstdc++ are linked statically, so that a
# program imports only the DLLs that Windows itself ships (checked by
# tests/windows/exe_imports.sh) and runs from a folder or an archive without
# MinGW's DLLs beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)
set(CMAKE_AR ${triplet}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${triplet}-ranlib CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Each program ctest runs gets the Wine prefix of the run (WINEPREFIX), or a
# temporary one of its own.
get_filename_component(wine_run ${CMAKE_CURRENT_LIST_DIR}/../../tools/wine_run.sh ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${wine_run})
