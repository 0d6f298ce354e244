#!/usr/bin/env bash
# Every program the Windows build makes (every .exe under the build folder)
# must start on a bare Windows: the DLLs its import table names must all be
# ones that Windows itself ships. A MinGW runtime DLL (libstdc++-6.dll,
# libgcc_s_seh-1.dll, libwinpthread-1.dll) there means a program that starts
# under Wine on the build machine, where the DLL lies beside the compiler,
# and nowhere else; the toolchain file links these runtimes statically.
#
# Usage: exe_imports.sh OBJDUMP BUILD_DIR
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: exe_imports.sh OBJDUMP BUILD_DIR" >&2; exit 2; }
objdump=$1 build=$2

# The DLLs of Windows itself, present on every version the program is meant
# for (Windows 7 and later), in lower case. msvcrt.dll is Windows' own C
# runtime, which Debian's MinGW-w64 links against. Left out on purpose:
# shcore.dll and the api-ms-win-* sets (Windows 8.1 and 10 only), and any
# redistributable runtime (msvcp*, vcruntime*, ucrtbase.dll on Windows 7).
allowed=(
    advapi32.dll comctl32.dll comdlg32.dll dwmapi.dll gdi32.dll imm32.dll
    kernel32.dll msimg32.dll msvcrt.dll ntdll.dll ole32.dll oleaut32.dll
    shell32.dll shlwapi.dll user32.dll uxtheme.dll version.dll winmm.dll
    ws2_32.dll
)

# CMake's own compiler probes under CMakeFiles/ are not the project's.
mapfile -t programs < <(find "$build" -name CMakeFiles -prune -o -name '*.exe' -type f -print | sort)
if [ ${#programs[@]} -eq 0 ]; then
    echo "FAIL: no .exe under $build" >&2
    exit 1
fi

status=0
for exe in "${programs[@]}"; do
    if ! dump=$("$objdump" -p "$exe"); then
        echo "FAIL ${exe#"$build"/}: $objdump cannot read it"
        status=1
        continue
    fi
    mapfile -t dlls < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$dump" | tr 'A-Z' 'a-z' | sort -u)
    if [ ${#dlls[@]} -eq 0 ]; then
        echo "FAIL ${exe#"$build"/}: no import table read"
        status=1
        continue
    fi
    foreign=()
    for dll in "${dlls[@]}"; do
        [[ " ${allowed[*]} " == *" $dll "* ]] || foreign+=("$dll")
    done
    if [ ${#foreign[@]} -gt 0 ]; then
        echo "FAIL ${exe#"$build"/} imports DLLs that Windows does not ship: ${foreign[*]}"
        status=1
    else
        echo "ok   ${exe#"$build"/}: ${dlls[*]}"
    fi
done
exit "$status"
