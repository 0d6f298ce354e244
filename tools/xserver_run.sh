#!/usr/bin/env bash
# Runs a command against an X server of its own: an Xvfb that picks a free
# display itself (-displayfd), a private session bus, the AT-SPI bus of
# at-spi2-core with Qt told that a screen reader listens (as under Orca), and
# on request a real reparenting window manager (openbox). Everything it starts
# ends with the command, whose exit code is returned.
#
# Letting Xvfb choose the display is what makes parallel runs safe: the server
# takes its display lock atomically, where a script that looks for a free
# number first and starts the server afterwards races every other such script.
# If the X server or the window manager dies while the command runs, the run
# fails with their log, rather than as a puzzling error of the command.
#
# Usage: xserver_run.sh [--screen WxH] [--wm] [--no-atspi] [--] COMMAND [ARG...]
#   --screen WxH  size of the screen (default 1280x1024, 24 bits)
#   --wm          run openbox and wait until it manages the screen
#   --no-atspi    no AT-SPI bus and no QT_LINUX_ACCESSIBILITY_ALWAYS_ON
# The command sees DISPLAY, DBUS_SESSION_BUS_ADDRESS, a private
# XDG_RUNTIME_DIR and QT_QPA_PLATFORM=xcb; XSERVER_RUN_LOGS names the folder
# that holds the servers' logs for as long as the command runs.
set -euo pipefail
. "$(dirname "$0")/wait_until.sh"

usage() {
    echo "usage: xserver_run.sh [--screen WxH] [--wm] [--no-atspi] [--] COMMAND [ARG...]" >&2
    exit 2
}

screen=1280x1024
wm=
atspi=1
while [ $# -gt 0 ]; do
    case $1 in
        --screen) [ $# -ge 2 ] || usage; screen=$2; shift 2 ;;
        --wm) wm=1; shift ;;
        --no-atspi) atspi=; shift ;;
        --) shift; break ;;
        -*) echo "xserver_run.sh: unknown option $1" >&2; usage ;;
        *) break ;;
    esac
done
[ $# -gt 0 ] || usage

die() {
    echo "xserver_run.sh: FAIL: $*" >&2
    exit 1
}

# Prints the last lines of a log to stderr, headed by its name.
show_log() {
    [ -s "$2" ] || return 0
    echo "--- $1 (last lines) ---" >&2
    tail -n 20 "$2" >&2
}

work=$(mktemp -d "${TMPDIR:-/tmp}/xserver_run.XXXXXX")
xvfb=
wm_pid=
bus=
launcher=
command_pid=
cleanup() {
    local status=$?
    trap - EXIT
    [ -n "$command_pid" ] && kill "$command_pid" 2>/dev/null || true
    # The launcher leads a process group with the accessibility bus it
    # started.
    [ -n "$launcher" ] && kill -- "-$launcher" 2>/dev/null || true
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "$bus" ] && kill "$bus" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# Xvfb writes the display number to the pipe once it accepts connections,
# and closes it unwritten if it fails to start. Without -noreset the server
# resets whenever its last client leaves (xdpyinfo, xprop, a test's helper),
# and a client that connects in that moment is turned away: under ctest -j4
# about one run in twelve failed with "could not connect to display".
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset 3>"$work/displayfd" \
    >"$work/xvfb.log" 2>&1 &
xvfb=$!
display=
read -r -t "$(wait_deadline 120)" display <"$work/displayfd" || true
if ! [[ $display =~ ^[0-9]+$ ]] || ! kill -0 "$xvfb" 2>/dev/null; then
    show_log Xvfb "$work/xvfb.log"
    die "Xvfb did not start (screen ${screen})"
fi
export DISPLAY=":$display"
xdpyinfo >/dev/null 2>&1 || { show_log Xvfb "$work/xvfb.log"; die "no connection to Xvfb on $DISPLAY"; }

unset WAYLAND_DISPLAY
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
export XSERVER_RUN_LOGS="$work"

# The bus prints its address and its process id once it listens.
exec {info}< <(exec dbus-daemon --session --nofork --nopidfile --address="unix:dir=$work" \
    --print-address=1 --print-pid=1 2>"$work/dbus.log")
read -r -t "$(wait_deadline 60)" -u "$info" address || true
read -r -t "$(wait_deadline 60)" -u "$info" bus || true
exec {info}<&-
[ -n "$address" ] && [ -n "$bus" ] || { show_log dbus-daemon "$work/dbus.log"; die "the session bus did not start"; }
export DBUS_SESSION_BUS_ADDRESS=$address

if [ -n "$atspi" ]; then
    setsid /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/atspi.log" 2>&1 &
    launcher=$!
    registered() {
        dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
            org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
    }
    wait_until 60 registered || { show_log at-spi-bus-launcher "$work/atspi.log"; die "the AT-SPI bus did not come up"; }
    # Orca would switch the desktop's screen-reader setting on; this says the
    # same to Qt alone.
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
fi

if [ -n "$wm" ]; then
    openbox --sm-disable >"$work/wm.log" 2>&1 &
    wm_pid=$!
    # A window manager announces itself on the root window once it manages
    # the screen; a window mapped earlier would go unmanaged.
    managed() {
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
    }
    managed_or_gone() {
        managed || ! kill -0 "$wm_pid" 2>/dev/null
    }
    wait_until 60 managed_or_gone || true
    managed || { show_log openbox "$work/wm.log"; die "openbox did not take the screen on $DISPLAY"; }
fi

export QT_QPA_PLATFORM=xcb

exec {stdin}<&0
"$@" <&"$stdin" &
command_pid=$!
watched=("$command_pid" "$xvfb")
[ -n "$wm_pid" ] && watched+=("$wm_pid")
set +e
wait -n -p ended "${watched[@]}"
status=$?
set -e
if [ "$ended" != "$command_pid" ]; then
    if [ "$ended" = "$xvfb" ]; then
        xvfb=
        show_log Xvfb "$work/xvfb.log"
        echo "xserver_run.sh: FAIL: Xvfb on $DISPLAY exited (status $status) while the command ran" >&2
    else
        wm_pid=
        show_log openbox "$work/wm.log"
        echo "xserver_run.sh: FAIL: openbox exited (status $status) while the command ran" >&2
    fi
    exit 1
fi
command_pid=
# A command that fails because the server went away must say so: the
# server may have gone just before the command noticed. A server that still
# answers a question did not go; one that does not is asked no more (a
# passing command needs no look, and a pause would only guess).
if [ "$status" -ne 0 ] && ! xdpyinfo >/dev/null 2>&1; then
    if kill -0 "$xvfb" 2>/dev/null; then
        xvfb_status="still running, not answering"
    else
        set +e
        wait "$xvfb" 2>/dev/null
        xvfb_status="status $?"
        set -e
        xvfb=
    fi
    show_log Xvfb "$work/xvfb.log"
    echo "xserver_run.sh: FAIL: Xvfb on $DISPLAY went away ($xvfb_status) while the command ran" >&2
    exit 1
fi
exit "$status"
