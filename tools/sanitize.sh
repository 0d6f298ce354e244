#!/usr/bin/env bash
# Builds the whole test suite a second time, in build-asan/, with
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs it with ctest.
# Any report fails the run: UBSan stops at the first finding, and ASan and
# LeakSanitizer exit non-zero.
#
# Leaks are judged at exit by every program of this build itself
# (tests/sanitizer/exit_leak_check.cpp): one whose allocator was called from
# the program, or whose stack passes through the program's own sources past
# its entry, fails the program; one made and dropped inside system libraries
# is named by the library and does not, so that a point release of Mesa or
# Qt's platform libraries cannot turn the run red. dlclose() does nothing in
# these programs, so every frame's module is still mapped, and named, when
# the check runs. tools/lsan.supp names the libraries whose leaks were
# suppressed by name before this check existed.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-asan  # the asan preset's folder
cmake --preset asan >/dev/null
cmake --build --preset asan

# intercept_tls_get_addr=0: gcc 12's runtime can mistake a dynamic TLS block
# (Qt's D-Bus and accessibility threads have them) for an old glibc header
# and crash its own leak-check tracer at exit ("Tracer caught signal 11"),
# about one run in ten, without any leak. Leak checking itself stays on.
export ASAN_OPTIONS="detect_leaks=1:intercept_tls_get_addr=0:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
# The .deb test checks the binary's shared-library dependencies, which the
# sanitizer runtimes rightly change here; the normal build runs it.
status=0
ctest --test-dir "$build" --output-on-failure -E '^deb_package$' || status=$?
tools/retries.sh "$build"
exit "$status"
