#!/usr/bin/env bash
# The leak check at exit of the sanitizer build (exit_leak_check.cpp) as the
# probe meets it: its own leak fails it, a library's is named and leaves the
# exit code alone, and a library closed before exit stays mapped, so that
# what it holds is not taken for a leak.
# Usage: exit_leak_check.sh LEAK_PROBE LINKED_LIBRARY CLOSED_LIBRARY
# (the same library twice: the one the probe links cannot be unloaded).
set -uo pipefail
probe=$1
library=$2
closed=$3
failed=0

run() {  # MODE WANTED_STATUS [ARG]
    output=$("$probe" "$1" "${3-}" 2>&1)
    status=$?
    if [ "$status" -ne "$2" ]; then
        echo "FAIL $1: exit code $status, want $2"
        echo "$output" | sed 's/^/     /'
        failed=1
        return 1
    fi
}

expect_line() {  # MODE PATTERN
    if ! grep -Eq -- "$2" <<<"$output"; then
        echo "FAIL $1: no line matching '$2' in:"
        echo "$output" | sed 's/^/     /'
        failed=1
    fi
}

if run own 1; then
    expect_line own "in dropOwn.*leak_probe.cpp"
    expect_line own "the program's own memory leaked"
fi
name=$(basename "$library")
for mode in library status; do
    want=0; [ "$mode" = status ] && want=3
    if run "$mode" "$want"; then
        expect_line "$mode" "kept until exit by system libraries, not the program's: ${name//./\\.} \(48 bytes\)"
        if grep -q "ERROR: LeakSanitizer" <<<"$output"; then
            echo "FAIL $mode: the library's leak was reported as the program's"; failed=1
        fi
    fi
done
if run unloaded 0 "$closed"; then
    if grep -q LeakSanitizer <<<"$output"; then
        echo "FAIL unloaded: memory of a closed library was reported:"
        echo "$output" | sed 's/^/     /'
        failed=1
    fi
fi
[ "$failed" -eq 0 ] && echo "exit_leak_check: all passed"
exit "$failed"
