; Quindelo's installer for 64-bit Windows, in German; silent with /S, and so
; is its uninstaller. scripts/build-windows.sh passes VERSION, EXE, ICON,
; LICENSE, README and OUTFILE.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quindelo"
; Every version of Quindelo so far has this window title, whatever its folder.
!define WINDOW_TITLE "Quindelo (V2.0)"

Name "Quindelo ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Quindelo"
BrandingText "Quindelo ${VERSION}"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1031 "ProductName" "Quindelo"
VIAddVersionKey /LANG=1031 "FileDescription" "Quindelo ${VERSION} Setup"
VIAddVersionKey /LANG=1031 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "LegalCopyright" "MIT License"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "German"

; A file in use is never skipped: the only way past it is to cancel, so that
; no installation reports success with the old program left in place.
AllowSkipFiles off

; While Quindelo runs its program file cannot be replaced or removed: ask for
; it to be closed first. Silent (/S), or cancelled, this ends with exit code 2
; before anything is changed.
!macro REFUSE_WHILE_RUNNING un
    Function ${un}RefuseWhileRunning
        again:
        FindWindow $0 "" "${WINDOW_TITLE}"
        IntCmp $0 0 done
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
            "Quindelo läuft noch. Bitte schließen Sie Quindelo und klicken Sie auf Wiederholen." \
            /SD IDCANCEL IDRETRY again
        SetErrorLevel 2
        Quit
        done:
    FunctionEnd
!macroend
!insertmacro REFUSE_WHILE_RUNNING ""
!insertmacro REFUSE_WHILE_RUNNING "un."

Function .onInit
    Call RefuseWhileRunning
FunctionEnd

Function un.onInit
    ${un.GetParameters} $0
    ClearErrors
    ${un.GetOptions} $0 "/cleanup" $1
    IfErrors 0 cleanup
    Call un.RefuseWhileRunning
    Return
    ; The copy that the uninstaller below starts when it cannot delete
    ; itself: it waits until the uninstaller has ended (up to 30 s), then
    ; removes it and the folder.
    cleanup:
    StrCpy $1 0
    retry:
    Delete "$INSTDIR\uninstall.exe"
    IfFileExists "$INSTDIR\uninstall.exe" 0 cleaned
    IntOp $1 $1 + 1
    IntCmp $1 300 cleaned
    Sleep 100
    Goto retry
    cleaned:
    RMDir "$INSTDIR"
    Delete /REBOOTOK "$EXEPATH"
    Quit
FunctionEnd

Section
    ; It may have been started while the pages were open.
    Call RefuseWhileRunning
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    File "${EXE}"
    File "/oname=LICENSE.txt" "${LICENSE}"
    File "/oname=README.md" "${README}"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortCut "$SMPROGRAMS\Quindelo.lnk" "$INSTDIR\quindelo.exe"

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Quindelo"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Quindelo project"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quindelo.exe,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    ; With _?= the uninstaller runs where it is instead of handing over to a
    ; copy of itself and ending at once, so that its caller gets its exit code.
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" _?=$INSTDIR'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    IntFmt $0 "0x%08X" $0
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section "Uninstall"
    Call un.RefuseWhileRunning
    SetShellVarContext all
    ; The program first: if anything still holds it, nothing else goes.
    ClearErrors
    Delete "$INSTDIR\quindelo.exe"
    IfErrors 0 removed
        MessageBox MB_OK|MB_ICONSTOP "$INSTDIR\quindelo.exe ist noch in Gebrauch und wurde nicht entfernt." /SD IDOK
        SetErrorLevel 2
        Quit
    removed:
    Delete "$SMPROGRAMS\Quindelo.lnk"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\README.md"
    Delete "$INSTDIR\uninstall.exe"
    ; Run where it is (_?=), the uninstaller cannot delete itself: a copy of
    ; it in the temporary folder does that once this one has ended.
    IfFileExists "$INSTDIR\uninstall.exe" 0 gone
        GetTempFileName $0
        CopyFiles /SILENT "$EXEPATH" $0
        Exec '"$0" /S /cleanup _?=$INSTDIR'
    gone:
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
