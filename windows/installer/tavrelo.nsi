; The per-user installer of tavrelo.exe, made by makensis (windows/CMakeLists.txt
; passes STUB, VERSION, VERSION_QUAD, PROGRAM64, PROGRAM32, ICON and OUTFILE).
; Installs into the user's own programs folder without asking for elevation,
; adds a Start-menu entry and registers its uninstaller with Windows. /S
; installs and uninstalls silently.
; One installer for every Windows, carrying both programs: it installs the
; 64-bit one on 64-bit Windows and the 32-bit one on 32-bit Windows, so that
; a user need not know which Windows they have. Shipped with the x86-unicode
; stub, a 32-bit program, which both run. With STUB amd64-unicode the same
; script makes a 64-bit installer, the copy the tests run: the build
; machine's Wine is 64-bit only and refuses to start a 32-bit file. There
; ${RunningX64} is true as the script is compiled; a test copy made with
; AS_32BIT_WINDOWS defined takes the 32-bit Windows' way on any Windows, so
; that the tests install the 32-bit program too.
Target ${STUB}
SetCompressor /SOLID lzma
; No build machine's file times in the installer, so that every build of one
; commit gives the same bytes: the installed files get the time they are
; installed at.
SetDateSave off
RequestExecutionLevel user
ManifestDPIAware true

!include "MUI2.nsh"
!include "x64.nsh"
!include "FileFunc.nsh"

!ifdef AS_32BIT_WINDOWS
  !define ON_64BIT_WINDOWS `0 = 1`
!else
  !define ON_64BIT_WINDOWS `${RunningX64}`
!endif

!define APP_ID "Tavrelo"
!define APP_NAME "Расчет НДС"
!define PUBLISHER "Tavrelo"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP_ID}"

Name "${APP_NAME}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Tavrelo"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails nevershow

VIProductVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=1049 "ProductName" "${APP_NAME}"
VIAddVersionKey /LANG=1049 "FileDescription" "${APP_NAME}: установка"
VIAddVersionKey /LANG=1049 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "© 2026 Tavrelo"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\tavrelo.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

; The uninstall key under HKCU is one key in both registry views; the 64-bit
; view is named on 64-bit Windows anyway, so that the installer, the
; uninstaller and Windows' own list of programs read the very key a 64-bit
; program does. The folders ($LOCALAPPDATA, the Start menu) are the same for
; both programs.
Function .onInit
  ${If} ${ON_64BIT_WINDOWS}
    SetRegView 64
  ${EndIf}
FunctionEnd

Function un.onInit
  ${If} ${ON_64BIT_WINDOWS}
    SetRegView 64
  ${EndIf}
FunctionEnd

Section "Install"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  ${If} ${ON_64BIT_WINDOWS}
    File "/oname=tavrelo.exe" "${PROGRAM64}"
  ${Else}
    File "/oname=tavrelo.exe" "${PROGRAM32}"
  ${EndIf}
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${APP_NAME}.lnk" "$INSTDIR\tavrelo.exe"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP_NAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tavrelo.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; In KiB, as Windows lists it: what this Windows got (the section itself
  ; holds both programs).
  ${GetSize} "$INSTDIR" "/S=0K /G=0" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\${APP_NAME}.lnk"
  Delete "$INSTDIR\tavrelo.exe"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
