# Sourced by the test scripts: waiting for an event, with a deadline.
#
# A wait ends as soon as its event is seen, so its deadline costs time only
# when something is already wrong: deadlines are set for a slow machine whose
# two cores other builds keep busy, and TAVRELO_TEST_TIMEOUT_SCALE (default 1)
# stretches all of them at once, for a slower machine still.
#
# wait_until SECONDS COMMAND [ARG...]
#   runs COMMAND every tenth of a second until it succeeds; returns 1 if it
#   has not by SECONDS (times the scale).

# SECONDS times the scale, rounded up to a whole second.
wait_deadline() {
    awk -v s="$1" -v k="${TAVRELO_TEST_TIMEOUT_SCALE:-1}" 'BEGIN { d = s * k; printf "%d", (d == int(d)) ? d : int(d) + 1 }'
}

wait_until() {
    local end=$((EPOCHSECONDS + $(wait_deadline "$1")))
    shift
    until "$@"; do
        [ "$EPOCHSECONDS" -lt "$end" ] || return 1
        sleep 0.1
    done
}
