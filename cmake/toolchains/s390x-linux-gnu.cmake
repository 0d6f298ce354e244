# s390x Linux (64-bit, big-endian) with Debian's cross compiler
# (g++-s390x-linux-gnu): the core and its checks only, run under qemu-user
# (the cross-s390x preset, tools/cross_check.sh).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(CMAKE_C_COMPILER s390x-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER s390x-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE s390x-linux-gnu)
# -L names the cross C library's root for the loader.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-s390x -L /usr/s390x-linux-gnu)
