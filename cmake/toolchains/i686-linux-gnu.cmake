# 32-bit x86 Linux with Debian's cross compiler (g++-i686-linux-gnu): the
# core and its checks only, run under qemu-user (the cross-i686 preset,
# tools/cross_check.sh). It stands in for the 32-bit Windows program's core,
# which this machine cannot run: the same processor, the same GCC and the
# same core flags (tavrelo_exact_fp).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
# -L names the cross C library's root for the loader.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-i386 -L /usr/i686-linux-gnu)
