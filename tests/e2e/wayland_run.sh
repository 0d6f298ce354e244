#!/usr/bin/env bash
# Runs the end-to-end driver against the program on Wayland: a headless sway
# (wlroots' headless backend, software rendering), a private session bus with
# the AT-SPI bus on it, and the program with Qt's wayland platform; keys come
# from wtype through the compositor's virtual keyboard, the clipboard is read
# with wl-paste.
#
# sway refuses to run as root, so as root this runs sway, the driver and the
# program as an unprivileged user (tavrelo-e2e, made on first use). That user
# must not need to reach the build tree, which may sit in a folder only root
# can enter: the program and the driver are copied into a private folder of
# the run that the user owns, and so is the compositor's runtime folder.
#
# Usage: wayland_run.sh PATH_TO_TAVRELO [SCENARIO_SUBSTRING...]
set -euo pipefail

program=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
user=tavrelo-e2e

die() {
    echo "wayland_run.sh: FAIL: $*" >&2
    exit 1
}

# Under /tmp, not $TMPDIR: the user must be able to reach it.
work=$(mktemp -d /tmp/wayland_run.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/home" "$work/runtime"
# The program's file name is its title in the error box: keep it.
cp "$program" "$work/bin/tavrelo"
cp "$here/driver.py" "$here/../waiting.py" "$work/bin/"
chmod 755 "$work" "$work/bin" "$work/bin/tavrelo"
chmod 644 "$work/bin/driver.py" "$work/bin/waiting.py"
chmod 700 "$work/runtime" "$work/home"

as_user=()
if [ "$(id -u)" -eq 0 ]; then
    if ! id -u "$user" >/dev/null 2>&1; then
        # Two runs may both find the user missing; the loser of the race
        # finds it made.
        useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user" 2>/dev/null \
            || id -u "$user" >/dev/null 2>&1 || die "could not make the user $user"
    fi
    chown -R "$user:" "$work/bin" "$work/home" "$work/runtime"
    as_user=(setpriv --reuid="$user" --regid="$user" --init-groups --reset-env)
fi

cat >"$work/bin/sway.conf" <<'EOF'
output HEADLESS-1 resolution 1280x1024
xwayland disable
EOF
chmod 644 "$work/bin/sway.conf"

# What runs as the user: the bus, the compositor, then the driver.
# Waits are for events, each with a deadline: a minute on a loaded machine
# for what takes a fraction of a second (TAVRELO_TEST_TIMEOUT_SCALE, passed
# on below, stretches them).
cat >"$work/bin/session.sh" <<'EOF'
#!/bin/bash
set -euo pipefail
bin=$(dirname "$0")
limit=$(awk -v k="${TAVRELO_TEST_TIMEOUT_SCALE:-1}" 'BEGIN { printf "%d", 60 * k + 0.999 }')
runtime=$XDG_RUNTIME_DIR
pids=()
cleanup() {
    local status=$?
    [ -n "${launcher:-}" ] && kill -- "-$launcher" 2>/dev/null || true
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    exit "$status"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

exec {info}< <(exec dbus-daemon --session --nofork --nopidfile --address="unix:dir=$runtime" \
    --print-address=1 --print-pid=1 2>"$runtime/dbus.log")
read -r -t "$limit" -u "$info" address || true
read -r -t "$limit" -u "$info" bus || true
[ -n "$address" ] && [ -n "$bus" ] || { cat "$runtime/dbus.log" >&2; echo "FAIL: no session bus" >&2; exit 1; }
pids+=("$bus")
export DBUS_SESSION_BUS_ADDRESS=$address
setsid /usr/libexec/at-spi-bus-launcher --launch-immediately >"$runtime/atspi.log" 2>&1 &
launcher=$!
end=$((SECONDS + limit))
until dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
        string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'; do
    [ "$SECONDS" -lt "$end" ] || { cat "$runtime/atspi.log" >&2; echo "FAIL: the AT-SPI bus did not come up" >&2; exit 1; }
    sleep 0.05
done

WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    sway --config "$bin/sway.conf" >"$runtime/sway.log" 2>&1 &
sway=$!
pids+=("$sway")
socket=
end=$((SECONDS + limit))
while [ "$SECONDS" -lt "$end" ]; do
    socket=$(cd "$runtime" && ls wayland-* 2>/dev/null | grep -v '\.lock$' | head -n 1) || true
    [ -n "$socket" ] && break
    kill -0 "$sway" 2>/dev/null || break
    sleep 0.05
done
if [ -z "$socket" ]; then
    tail -n 20 "$runtime/sway.log" >&2
    echo "FAIL: sway did not start" >&2
    exit 1
fi
export WAYLAND_DISPLAY=$socket
export QT_QPA_PLATFORM=wayland
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset DISPLAY
set +e
/usr/bin/python3 "$bin/driver.py" --platform wayland "$bin/tavrelo" "$@"
status=$?
set -e
if ! kill -0 "$sway" 2>/dev/null; then
    tail -n 20 "$runtime/sway.log" >&2
    echo "FAIL: sway exited while the driver ran" >&2
    exit 1
fi
exit "$status"
EOF
chmod 755 "$work/bin/session.sh"

# Sanitizer settings reach the program (tools/sanitize.sh runs this suite
# too), and the scale of the deadlines the driver; a suppressions file that the user may not be able to read is copied
# beside the program.
pass=()
for var in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS TAVRELO_TEST_TIMEOUT_SCALE; do
    value=${!var-}
    [ -n "$value" ] || continue
    if [[ $value =~ suppressions=([^:]+) ]]; then
        file=${BASH_REMATCH[1]}
        copy="$work/bin/$var.supp"
        cp "$file" "$copy"
        chmod 644 "$copy"
        value=${value/"suppressions=$file"/"suppressions=$copy"}
    fi
    pass+=("$var=$value")
done

# Not exec: the trap above must still remove the folder.
set +e
"${as_user[@]}" env HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" PATH=/usr/bin:/bin \
    LANG=C.UTF-8 "${pass[@]}" "$work/bin/session.sh" "$@"
status=$?
set -e
exit "$status"
