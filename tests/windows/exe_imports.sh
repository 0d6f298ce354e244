#!/usr/bin/env bash
# Every program the Windows build makes (every .exe under the build folder:
# the 64-bit programs, the 32-bit program of its win32/ build and the
# installer) must start on a bare Windows 7 SP1 and later:
# - the DLLs its import table names must all be ones that Windows itself
#   ships. A MinGW runtime DLL (libstdc++-6.dll, libgcc_s_seh-1.dll,
#   libwinpthread-1.dll) there means a program that starts under Wine on the
#   build machine, where the DLL lies beside the compiler, and nowhere else;
#   the toolchain files link these runtimes statically;
# - no function it imports by name may be one that Windows 7 SP1 lacks:
#   Windows refuses to start a program whose import it cannot find ("entry
#   point not found"), before any of its code runs.
#
# Where the list of such functions comes from: Wine's DLLs, the only ones
# here, export what Windows 10 has, and no Windows 7 DLL is at hand, so the
# list below is a deny-list drawn from Microsoft's API reference, whose page
# for each function names its "minimum supported client": the functions of
# the allowed DLLs that Windows 8, 8.1 or 10 added and that a Win32 program,
# the C and C++ runtimes or winpthreads might call (DPI and pointer input,
# precise time, thread names and the like). It cannot know a function left
# out of it: the headers' Windows 7 level (_WIN32_WINNT 0x0601 in
# windows/CMakeLists.txt) keeps the program's own code from calling newer
# functions at all; this list catches what comes in from elsewhere (the
# runtimes linked statically, a build with other settings).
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

# Functions of those DLLs that Windows 7 SP1 lacks, by the Windows that added
# them. Whatever the DLL: a name is refused wherever it is imported from.
newer=(
    # Windows 8: kernel32
    GetSystemTimePreciseAsFileTime CreateFile2 CopyFile2 GetCurrentThreadStackLimits
    PrefetchVirtualMemory GetThreadInformation SetThreadInformation
    GetProcessInformation SetProcessInformation GetOverlappedResultEx
    CreateFileMappingFromApp MapViewOfFileFromApp GetFirmwareType
    InitializeSynchronizationBarrier EnterSynchronizationBarrier DeleteSynchronizationBarrier
    WaitOnAddress WakeByAddressSingle WakeByAddressAll
    GetProcessMitigationPolicy SetProcessMitigationPolicy
    GetCurrentPackageId GetCurrentPackageFullName GetCurrentPackageFamilyName GetPackageFullName
    # Windows 8 in Windows 7 only with update KB2533623, which a bare SP1 lacks
    SetDefaultDllDirectories AddDllDirectory RemoveDllDirectory
    # Windows 8: user32 (pointer input, touch, rotation)
    EnableMouseInPointer IsMouseInPointerEnabled GetPointerType GetPointerInfo
    GetPointerFrameInfo GetPointerTouchInfo GetPointerPenInfo GetPointerDevices
    InitializeTouchInjection InjectTouchInput RegisterPointerInputTarget
    GetCurrentInputMessageSource IsImmersiveProcess SkipPointerFrameMessages
    GetDisplayAutoRotationPreferences SetDisplayAutoRotationPreferences
    RegisterTouchHitTestingWindow EvaluateProximityToRect PackTouchHitTestingProximityEvaluation
    # Windows 8: advapi32, dwmapi
    EventSetInformation DwmShowContact DwmTetherContact DwmRenderGesture
    # Windows 8.1: per-monitor DPI, memory
    LogicalToPhysicalPointForPerMonitorDPI PhysicalToLogicalPointForPerMonitorDPI
    GetPointerInputTransform DiscardVirtualMemory OfferVirtualMemory ReclaimVirtualMemory
    GetDpiForMonitor SetProcessDpiAwareness GetProcessDpiAwareness GetScaleFactorForMonitor
    # Windows 10 (1607 and later): DPI per window and per thread
    GetDpiForWindow GetDpiForSystem AdjustWindowRectExForDpi SystemParametersInfoForDpi
    GetSystemMetricsForDpi EnableNonClientDpiScaling
    SetThreadDpiAwarenessContext GetThreadDpiAwarenessContext GetWindowDpiAwarenessContext
    AreDpiAwarenessContextsEqual GetAwarenessFromDpiAwarenessContext IsValidDpiAwarenessContext
    SetProcessDpiAwarenessContext GetDpiFromDpiAwarenessContext SetThreadDpiHostingBehavior
    GetSystemDpiForProcess GetDpiAwarenessContextForProcess
    SetDialogDpiChangeBehavior GetDialogDpiChangeBehavior
    SetDialogControlDpiChangeBehavior GetDialogControlDpiChangeBehavior
    OpenThemeDataForDpi
    # Windows 10: threads, processors, memory, the WOW64 layer
    SetThreadDescription GetThreadDescription GetSystemCpuSetInformation
    SetThreadSelectedCpuSets GetProcessDefaultCpuSets VirtualAlloc2 MapViewOfFile3
    IsWow64Process2 IsWow64GuestMachineSupported
)

# CMake's own compiler probes under CMakeFiles/ are not the project's.
mapfile -t programs < <(find "$build" -name CMakeFiles -prune -o -name '*.exe' -type f -print | sort)
if [ ${#programs[@]} -eq 0 ]; then
    echo "FAIL: no .exe under $build" >&2
    exit 1
fi

status=0
for exe in "${programs[@]}"; do
    name=${exe#"$build"/}
    if ! dump=$("$objdump" -p "$exe"); then
        echo "FAIL $name: $objdump cannot read it"
        status=1
        continue
    fi
    mapfile -t dlls < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$dump" | tr 'A-Z' 'a-z' | sort -u)
    if [ ${#dlls[@]} -eq 0 ]; then
        echo "FAIL $name: no import table read"
        status=1
        continue
    fi
    foreign=()
    for dll in "${dlls[@]}"; do
        [[ " ${allowed[*]} " == *" $dll "* ]] || foreign+=("$dll")
    done
    # Each DLL's imports follow its "DLL Name:" line, one to a line that
    # begins with its address and ends with its name: "<address> <hint>
    # <name>" in binutils 2.40 (Debian 12), "<address> <none> <hex hint>
    # <name>" in 2.44 (Debian 13). An import by ordinal has no name: its
    # line ends in a number or "<none>".
    mapfile -t functions < <(awk '/^[[:space:]]*DLL Name:/ { dll = tolower($3); next }
                                  /^$/ { dll = ""; next }
                                  dll != "" && NF >= 3 && $1 ~ /^[0-9a-f]+$/ && $NF !~ /^(<.*>|[0-9a-f]+)$/ { print dll ":" $NF }' \
                                  <<<"$dump" | sort -u)
    if [ ${#functions[@]} -eq 0 ]; then
        echo "FAIL $name: no imported function read"
        status=1
        continue
    fi
    missing=()
    for entry in "${functions[@]}"; do
        [[ " ${newer[*]} " == *" ${entry#*:} "* ]] && missing+=("$entry")
    done
    if [ ${#foreign[@]} -gt 0 ]; then
        echo "FAIL $name imports DLLs that Windows does not ship: ${foreign[*]}"
        status=1
    fi
    if [ ${#missing[@]} -gt 0 ]; then
        echo "FAIL $name imports functions that Windows 7 SP1 lacks: ${missing[*]}"
        status=1
    fi
    if [ ${#foreign[@]} -eq 0 ] && [ ${#missing[@]} -eq 0 ]; then
        echo "ok   $name ($($objdump -f "$exe" | sed -n 's/.*file format //p')): ${#functions[@]} functions of ${dlls[*]}"
    fi
done
exit "$status"
