# The web page's module with Debian's Emscripten (3.1.6 on Debian 12, 3.1.69
# on Debian 13): the core, its Qt-free checks run under node (the web preset)
# and the page in web/. Only options that both versions accept.
# Emscripten's own CMake platform file, where em-config says Emscripten is,
# else where Debian puts it.
execute_process(COMMAND em-config EMSCRIPTEN_ROOT OUTPUT_VARIABLE _tavrelo_em_root
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE _tavrelo_em_result)
find_file(TAVRELO_EMSCRIPTEN_PLATFORM Emscripten.cmake
          PATHS "${_tavrelo_em_root}/cmake/Modules/Platform" /usr/share/emscripten/cmake/Modules/Platform
          NO_DEFAULT_PATH)
if(NOT TAVRELO_EMSCRIPTEN_PLATFORM)
  message(FATAL_ERROR "No Emscripten found: install Debian's emscripten (tools/deps.sh WEB_BUILD_PACKAGES)")
endif()

# node runs what the build makes: the checks (ctest) and the page's
# generator. The 3.1.6 loader fetches its .wasm where node has fetch()
# (node 18 and later), which cannot read a file path; without fetch it reads
# the file. Set before Emscripten's own file, which keeps an emulator given.
find_program(TAVRELO_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${TAVRELO_NODE};--no-experimental-fetch" CACHE STRING
    "node, to run what the web build makes")

include("${TAVRELO_EMSCRIPTEN_PLATFORM}")

# emcc's JavaScript optimiser loads Debian's acorn from /usr/share/nodejs,
# which Debian's node searches by itself; another node (NodeSource's) needs
# the folder named.
set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")

# The core reports bad input by throwing (calc::Exception): native
# WebAssembly exceptions, which Chromium (95 and later), Firefox (100),
# Safari (15.2) and node 17 and later run, and which cost nothing until
# something is thrown.
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions")
