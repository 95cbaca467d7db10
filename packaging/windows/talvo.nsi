; The Windows installer: talvo.exe with its icon and a Start-menu entry, optionally a
; shortcut in the user's Startup folder ("开机时自动启动", off unless chosen; /AUTOSTART=1 for
; silent installs), and an uninstaller that removes all of it. Built on Linux by makensis:
;   makensis -DEXE=talvo.exe -DCLI=talvo-cli.exe -DICON=talvo.ico -DVERSION=x.y.z -DOUT=setup.exe talvo.nsi
Unicode true
!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "Sections.nsh"

Name "Talvo翻译"
OutFile "${OUT}"
InstallDir "$PROGRAMFILES\Talvo"
InstallDirRegKey HKLM "Software\Talvo" "InstallDir"
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Talvo"

Section "Talvo翻译" SecProgram
  SectionIn RO
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File "/oname=talvo.exe" "${EXE}"
  File "/oname=talvo-cli.exe" "${CLI}"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortCut "$SMPROGRAMS\Talvo翻译.lnk" "$INSTDIR\talvo.exe" "" "$INSTDIR\talvo.exe" 0
  WriteRegStr HKLM "Software\Talvo" "InstallDir" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Talvo翻译"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\talvo.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; A translator in the tray is useful only while it runs.
Section /o "开机时自动启动" SecAutostart
  SetShellVarContext current
  CreateShortCut "$SMSTARTUP\Talvo翻译.lnk" "$INSTDIR\talvo.exe" "" "$INSTDIR\talvo.exe" 0
SectionEnd

Function .onInit
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/AUTOSTART=" $1
  ${IfNot} ${Errors}
  ${AndIf} $1 == "1"
    !insertmacro SelectSection ${SecAutostart}
  ${EndIf}
FunctionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMSTARTUP\Talvo翻译.lnk"
  SetShellVarContext all
  Delete "$SMPROGRAMS\Talvo翻译.lnk"
  Delete "$INSTDIR\talvo.exe"
  Delete "$INSTDIR\talvo-cli.exe"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "Software\Talvo"
SectionEnd
