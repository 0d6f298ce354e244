#!/usr/bin/env bash
# Runs a command against a real X server and a desktop's accessibility
# stack: an Xvfb of its own on the first free display, a private session bus,
# and on it the AT-SPI bus launcher of at-spi2-core, with Qt told that a
# screen reader listens, so that Qt's AT-SPI bridge comes up as it does under
# Orca. All of them end with the command, whose exit code is returned.
# Usage: xvfb_run.sh [--screen WxH] COMMAND [ARG...]
set -euo pipefail

screen=1280x1024
if [ "${1:-}" = "--screen" ]; then
    screen=$2
    shift 2
fi

display=90
while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; do
    display=$((display + 1))
done
export DISPLAY=":${display}"
Xvfb "$DISPLAY" -screen 0 "${screen}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
bus=
launcher=
cleanup() {
    # The launcher leads a process group with the accessibility bus it
    # started.
    [ -n "$launcher" ] && kill -- "-$launcher" 2>/dev/null || true
    [ -n "$bus" ] && kill "$bus" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
}
trap cleanup EXIT

for _ in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done
xdpyinfo >/dev/null 2>&1 || { echo "FAIL: Xvfb did not start" >&2; exit 1; }

# The bus prints its address and its process id once it listens.
exec {info}< <(dbus-daemon --session --nofork --nopidfile --print-address=1 --print-pid=1 2>/dev/null)
read -r -u "$info" address
read -r -u "$info" bus
export DBUS_SESSION_BUS_ADDRESS=$address
setsid /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
launcher=$!
registered() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}
for _ in $(seq 100); do
    registered && break
    sleep 0.05
done
registered || { echo "FAIL: the AT-SPI bus did not come up" >&2; exit 1; }
# Orca would switch the desktop's screen-reader setting on; this says the same
# to Qt alone.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export QT_QPA_PLATFORM=xcb

set +e
"$@"
status=$?
set -e
exit "$status"
