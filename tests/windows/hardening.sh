#!/usr/bin/env bash
# The protections of both Windows programs, read from the files:
# - the PE header's DllCharacteristics: ASLR (DYNAMIC_BASE, and
#   HIGH_ENTROPY_VA on 64-bit), DEP (NX_COMPAT) and TERMINAL_SERVICE_AWARE;
# - the stack protector: the guard and its failure handler linked in
#   statically (no DLL of MinGW's: exe_imports), and the program's code
#   calling the handler, as functions with arrays on the stack do;
# - the debug information apart: the shipped program has no symbols and
#   names its .debug file (.gnu_debuglink, with that file's CRC), and the
#   .debug file reads an address of the program back to a function, a
#   source file and a line, as a crash address from a user would be read.
# Usage: hardening.sh OBJDUMP NM ADDR2LINE PROGRAM64 PROGRAM32
set -euo pipefail
[ $# -eq 5 ] || { echo "usage: hardening.sh OBJDUMP NM ADDR2LINE PROGRAM64 PROGRAM32" >&2; exit 2; }
objdump=$1 nm=$2 addr2line=$3 program64=$4 program32=$5

status=0
fail() { echo "hardening: FAIL: $*"; status=1; }

for row in "$program64|HIGH_ENTROPY_VA DYNAMIC_BASE NX_COMPAT TERMINAL_SERVICE_AWARE" \
           "$program32|DYNAMIC_BASE NX_COMPAT TERMINAL_SERVICE_AWARE"; do
    exe=${row%%|*} wanted=${row#*|}
    name="$(basename "$(dirname "$exe")")/$(basename "$exe") ($("$objdump" -f "$exe" | sed -n 's/.*file format //p'))"
    debug=$exe.debug
    header=$("$objdump" -p "$exe")
    # The flags' names follow the DllCharacteristics line, one to a line.
    flags=$(awk '/^DllCharacteristics/ { on = 1; print; next } on && /^\t\t/ { print; next } { on = 0 }' <<<"$header" \
            | tr -s ' \t\n' ' ')
    for flag in $wanted; do
        [[ " $flags " == *" $flag "* ]] || fail "$name lacks $flag: $flags"
    done

    [ -f "$debug" ] || { fail "$name has no $(basename "$debug") beside it"; continue; }
    symbols=$("$nm" "$exe" 2>&1 || true)
    [[ "$symbols" == *"no symbols"* ]] || fail "$name is not stripped"
    link=$("$objdump" -s -j .gnu_debuglink "$exe" 2>/dev/null | grep -c "$(basename "$debug" | cut -c1-10)" || true)
    [ "$link" -ge 1 ] || fail "$name has no .gnu_debuglink to $(basename "$debug")"

    # 32-bit symbols carry a leading underscore.
    debug_symbols=$("$nm" "$debug")
    guard=$(awk '$3 ~ /^_?__stack_chk_guard$/ { print $3 }' <<<"$debug_symbols")
    handler=$(awk '$3 ~ /^_?__stack_chk_fail$/ { print $1 }' <<<"$debug_symbols")
    calls=0
    [ -n "$guard" ] && [ -n "$handler" ] || fail "$name has no stack protector (guard '$guard', handler '$handler')"
    if [ -n "$handler" ]; then
        calls=$("$objdump" -d "$exe" | grep -Eci "call +(0x)?0*${handler#"${handler%%[!0]*}"}\b" || true)
        [ "$calls" -ge 10 ] || fail "$name: only $calls calls of the stack protector's handler"
    fi

    entry=$(awk '$3 ~ /^_?wWinMain(@16)?$/ { print $1; exit }' <<<"$debug_symbols")
    where=$("$addr2line" -f -C -e "$debug" "0x$entry" | tr '\n' ' ')
    [[ "$where" =~ wWinMain.*windows/main\.cpp:[1-9][0-9]* ]] || fail "$name: wWinMain at 0x$entry reads as '$where'"
    [ $status -eq 0 ] && echo "hardening: ok: $name: $flags; $calls calls of $guard's failure handler; wWinMain at 0x$entry is $where"
done
exit $status
