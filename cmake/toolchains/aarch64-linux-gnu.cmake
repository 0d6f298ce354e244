# arm64 Linux with Debian's cross compiler (g++-aarch64-linux-gnu). Serves
# both the core alone (the cross-arm64 preset, tools/cross_check.sh) and the
# whole Qt program against Debian's multiarch packages (qt6-base-dev:arm64,
# tools/arm64_gui.sh), whose moc and uic are the build machine's own.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_PREFIX_PATH /usr/lib/aarch64-linux-gnu/cmake)
# Qt's tools run on the build machine.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
# ctest runs the programs under qemu-user. -L names the cross C library's
# root for the loader; a library not found there (Qt from the multiarch
# packages) is looked up in the machine's own /usr/lib/aarch64-linux-gnu,
# since qemu falls back to the real path.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu)
