#!/usr/bin/env bash
# Builds the whole test suite a second time, in build-asan/, with
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs it with ctest.
# Any report fails the run: UBSan stops at the first finding, and ASan and
# LeakSanitizer exit non-zero.
#
# Memory that system libraries under Qt keep for the life of the process is
# suppressed by tools/lsan.supp, which names those libraries only: a leak
# through the project's own code is always reported.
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
