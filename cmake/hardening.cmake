# tavrelo_hardening: the protections every program of the project is built
# with, named once. tavrelo_options links it, so every target gets them.
#
# On Linux: what Debian's dpkg-buildflags gives with hardening=+all, at the
# strongest level the tools here offer.
#   -fstack-protector-strong       a canary in every function with an array
#                                  or an address-taken local
#   -D_FORTIFY_SOURCE=3 (else 2)   glibc's checked memcpy, memset, snprintf...
#                                  where the compiler knows the size; 3 also
#                                  where it knows it only at run time
#                                  (__builtin_dynamic_object_size: GCC 12,
#                                  clang 9). It needs an optimised build.
#   -fstack-clash-protection       large frames are probed page by page, so
#                                  the stack cannot jump the guard page
#   -fcf-protection (x86 only)     ENDBR landing pads and the shadow-stack
#                                  mark (Intel CET). The linker keeps the
#                                  mark only if every object has it: glibc's
#                                  crt1.o of Debian 12 has none, so there
#                                  the program carries the landing pads but
#                                  no IBT/SHSTK note.
#   -Wformat -Werror=format-security
#   -pie, -Wl,-z,relro,-z,now      the relocations read-only after start,
#                                  every symbol bound at start (no lazy PLT)
#   -Wl,-z,noexecstack             stated, though it is the default
#
# On Windows (MinGW-w64): a stack protector as on Linux, its runtime (libssp)
# linked statically like the rest, and the PE flags that the loader acts on:
# ASLR (--dynamicbase, --high-entropy-va on x64), DEP (--nxcompat) and
# Terminal Server awareness (--tsaware). binutils 2.40 sets the first three
# by default; they are stated so that an older or other linker cannot drop
# them.
#
# Off (TAVRELO_HARDENING=OFF) for the sanitizer and fuzzing builds, where the
# sanitizers check the same faults more thoroughly and _FORTIFY_SOURCE's
# wrappers hide calls from AddressSanitizer's interceptors. _FORTIFY_SOURCE
# is left out of unoptimised (Debug) builds, where glibc refuses it.
#
# Off for WebAssembly too: the browser's sandbox checks every memory access
# and call, Emscripten's libc has no fortified calls, and its clang rejects
# the stack-clash and control-flow options for wasm32.
#
# The core's floating-point flags (tavrelo_exact_fp) are untouched: none of
# these changes how a value is computed.

set(tavrelo_hardening_default ON)
if(TAVRELO_FUZZ OR CMAKE_CXX_FLAGS MATCHES "-fsanitize=" OR EMSCRIPTEN)
  set(tavrelo_hardening_default OFF)
endif()
option(TAVRELO_HARDENING "Build with stack protector, fortified glibc calls, full RELRO and the like"
       ${tavrelo_hardening_default})

add_library(tavrelo_hardening INTERFACE)
if(NOT TAVRELO_HARDENING)
  return()
endif()

include(CheckCXXSourceCompiles)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86|x86|X86)$")
  set(tavrelo_x86 TRUE)
else()
  set(tavrelo_x86 FALSE)
endif()

if(WIN32)
  # -fstack-protector-strong at the link too: the driver then adds libssp,
  # which -static takes from libssp.a (no libssp-0.dll to ship).
  target_compile_options(tavrelo_hardening INTERFACE -fstack-protector-strong)
  target_link_options(tavrelo_hardening INTERFACE -fstack-protector-strong
                      LINKER:--dynamicbase LINKER:--nxcompat LINKER:--tsaware)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    target_link_options(tavrelo_hardening INTERFACE LINKER:--high-entropy-va)
  endif()
  return()
endif()

# Level 3 where the compiler has the dynamic object size; glibc older than
# 2.34 reads 3 as 2.
check_cxx_source_compiles("
  #include <cstddef>
  int main(int argc, char **) { char b[8]; return static_cast<int>(__builtin_dynamic_object_size(b + argc, 0)); }"
  TAVRELO_HAVE_DYNAMIC_OBJECT_SIZE)
if(TAVRELO_HAVE_DYNAMIC_OBJECT_SIZE)
  set(tavrelo_fortify 3)
else()
  set(tavrelo_fortify 2)
endif()
# Some compilers (Ubuntu's GCC) define it already: undefined first, so that
# the level is this one and not a redefinition warning.
target_compile_options(tavrelo_hardening INTERFACE
  "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=${tavrelo_fortify}>"
  -fstack-protector-strong -fstack-clash-protection
  -Wformat -Werror=format-security)
if(tavrelo_x86)
  target_compile_options(tavrelo_hardening INTERFACE -fcf-protection)
endif()
target_link_options(tavrelo_hardening INTERFACE LINKER:-z,relro LINKER:-z,now LINKER:-z,noexecstack)

# PIE: Debian's GCC and clang compile position-independent code by default
# (as dpkg-buildflags counts on), which the static libraries need to be
# linked into a PIE; -fPIC, which CMAKE_POSITION_INDEPENDENT_CODE would give
# them, lets every global function be interposed and keeps GCC from inlining
# it. The link asks for a PIE explicitly: with a compiler that defaults to
# fixed addresses it then fails rather than quietly making none.
target_link_options(tavrelo_hardening INTERFACE $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-pie>)
