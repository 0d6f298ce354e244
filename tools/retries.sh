#!/usr/bin/env bash
# Lists the steps that the tests of a ctest run tried again, each with its
# test: a step is tried again only when it failed for a reason outside the
# program (Wine not starting a helper at all, on a loaded machine), and says
# so on its output with a line "retried: ...". ctest shows a passing test's
# output to nobody; its log of the last run (Testing/Temporary/LastTest.log)
# keeps it, and this reads it there.
# Usage: tools/retries.sh BUILD_DIR
set -euo pipefail
log=$1/Testing/Temporary/LastTest.log
[ -f "$log" ] || exit 0
awk '
    /^[0-9]+\/[0-9]+ Test: / { test = $3 }
    /^ *retried: / { sub(/^ */, ""); lines[++n] = test ": " $0 }
    END {
        if (n == 0) exit
        printf "%d step(s) tried again after a failure outside the program:\n", n
        for (i = 1; i <= n; i++) print "  " lines[i]
    }
' "$log"
