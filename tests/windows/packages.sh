#!/usr/bin/env bash
# What the Windows downloads hold, read without running them (the 32-bit
# files cannot run on this machine's 64-bit-only Wine):
# - the installer is a 32-bit program (PE i386), which 32-bit and 64-bit
#   Windows alike can start, and it carries both programs as built: the
#   64-bit one and the 32-bit one (7-Zip reads NSIS installers);
# - each program is built for its processor, its manifest names that
#   processor, and each portable archive holds
#   Tavrelo/tavrelo.exe as built for it.
# Which of the two the installer installs is tests/windows/installer.sh's.
# Usage: packages.sh OBJDUMP SEVEN_ZIP SETUP_EXE PROGRAM64 PORTABLE64_ZIP PROGRAM32 PORTABLE32_ZIP
set -euo pipefail
[ $# -eq 7 ] || { echo "usage: packages.sh OBJDUMP SEVEN_ZIP SETUP PROGRAM64 ZIP64 PROGRAM32 ZIP32" >&2; exit 2; }
objdump=$1 sevenzip=$2 setup=$3 program64=$4 zip64=$5 program32=$6 zip32=$7

status=0
fail() { echo "packages: FAIL: $*"; status=1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

format() { "$objdump" -f "$1" 2>/dev/null | sed -n 's/.*file format //p'; }
for row in "$setup|pei-i386" "$program64|pei-x86-64" "$program32|pei-i386"; do
    file=${row%|*} want=${row#*|}
    got=$(format "$file")
    [ "$got" = "$want" ] || fail "$(basename "$file") is \"$got\", want $want"
done

# The processor the manifest names for the program itself must be the one
# it is built for: Windows refuses to start a program whose manifest does
# not match it. The manifest is stored as plain text among the resources.
for row in "$program64|amd64" "$program32|x86"; do
    file=${row%|*} want=${row#*|}
    got=$(grep -ao 'name="Tavrelo.Tavrelo"[^>]*processorArchitecture="[^"]*"' "$file" | sed 's/.*processorArchitecture="//; s/"$//')
    [ "$got" = "$want" ] || fail "$(basename "$file") ($(format "$file")): its manifest says \"$got\", want $want"
done

# Every file the installer carries, unpacked; the two programs are both
# named tavrelo.exe in it, so 7-Zip is told to rename the second, not to
# overwrite it.
if "$sevenzip" x -y -aou -o"$work/setup" "$setup" >"$work/7z.log" 2>&1; then
    for row in "$program64|64-bit" "$program32|32-bit"; do
        found=
        while IFS= read -r -d '' file; do
            cmp -s "$file" "${row%|*}" && found=$file
        done < <(find "$work/setup" -type f -print0)
        [ -n "$found" ] || fail "the installer does not carry the $(basename "${row%|*}") of the ${row#*|} build"
    done
else
    cat "$work/7z.log"
    fail "$sevenzip cannot unpack $setup"
fi

for row in "$zip64|$program64" "$zip32|$program32"; do
    zip=${row%|*} program=${row#*|}
    listing=$(unzip -Z1 "$zip" 2>/dev/null | tr '\n' ' ')
    [ "$listing" = "Tavrelo/ Tavrelo/tavrelo.exe " ] || fail "$(basename "$zip") holds: $listing"
    unzip -p "$zip" Tavrelo/tavrelo.exe >"$work/from_zip.exe" 2>/dev/null
    cmp -s "$work/from_zip.exe" "$program" || fail "$(basename "$zip") holds no tavrelo.exe as built"
done

if [ $status -eq 0 ]; then
    echo "packages: ok: $(basename "$setup") ($(format "$setup"), $(stat -c %s "$setup") bytes) carries both programs"
    for row in "64-bit program|$program64" "32-bit program|$program32" "64-bit archive|$zip64" \
               "32-bit archive|$zip32"; do
        echo "  ${row%%|*}: $(stat -c %s "${row#*|}") bytes"
    done
fi
exit $status
