; The per-user installer of Rudozu for Windows, made with NSIS (makensis) by
; cmake/windows-installer.cmake. It asks for no administrator rights and
; writes only the user's own folders and HKEY_CURRENT_USER:
;   - the program folder, %LOCALAPPDATA%\Programs\Rudozu by default;
;   - the Start menu's Rudozu.lnk, which carries the program's
;     AppUserModelID (the name Windows groups its windows and notifications
;     under);
;   - the rudozu: URL scheme, HKCU\Software\Classes\rudozu;
;   - the entry of "Apps & features" with the uninstaller.
; The uninstaller removes all of it and leaves the user's preferences
; (%APPDATA%\Rudozu). A running Rudozu is asked to close first (it keeps its
; lists on closing); one that does not close stops the installer before it
; changes anything.
;
; Defines from the build: VERSION (1.1.0), VERSION_QUAD (1.1.0.14), PUBLISHER,
; HOMEPAGE, AUMID, SOURCE (the program folder), FILES (the list of its files,
; cmake/windows-installer-files.cmake), ICON, BITMAP (beside the finish page,
; dist/windows/make_installer_bitmap.py), OUTFILE.

Unicode true
Target amd64-unicode
RequestExecutionLevel user
ManifestDPIAware true
ManifestSupportedOS Win10

!include MUI2.nsh
!include LogicLib.nsh
!include WinMessages.nsh
!include "${FILES}"

!define PRODUCT "Rudozu"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Rudozu"
!define SCHEME_KEY "Software\Classes\rudozu"
!define SHORTCUT "$SMPROGRAMS\Rudozu.lnk"
; What rudozu.exe holds while it runs and the class of its window
; (host/win32/hostprocess.h, host/win32/win32window.h).
!define INSTANCE_MUTEX "Global\Rudozu"
!define WINDOW_CLASS "HOST_WIN32_WINDOW"
; How long a running program is given to close, in quarters of a second.
!define CLOSE_WAIT_STEPS 40

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION_QUAD}"
VIFileVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${BITMAP}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\rudozu.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"

LangString Description ${LANG_ENGLISH} "Run a list of countdown timers one after another"
LangString Description ${LANG_JAPANESE} "タイマーのリストを順番に実行します"
LangString AskToClose ${LANG_ENGLISH} "Rudozu is running. It will be closed before Setup goes on; your lists are kept."
LangString AskToClose ${LANG_JAPANESE} "Rudozu が実行中です。続行する前に Rudozu を閉じます。リストはそのまま残ります。"
LangString AskToCloseToUninstall ${LANG_ENGLISH} "Rudozu is running. It will be closed before it is uninstalled; your lists are kept."
LangString AskToCloseToUninstall ${LANG_JAPANESE} "Rudozu が実行中です。アンインストールする前に Rudozu を閉じます。リストはそのまま残ります。"
LangString StillRunning ${LANG_ENGLISH} "Rudozu is still running. Close it, then choose Retry."
LangString StillRunning ${LANG_JAPANESE} "Rudozu がまだ実行中です。Rudozu を閉じてから「再試行」を選んでください。"
LangString NotClosed ${LANG_ENGLISH} "Rudozu is still running; nothing was changed."
LangString NotClosed ${LANG_JAPANESE} "Rudozu が実行中のため、何も変更していません。"
LangString NoAppUserModelId ${LANG_ENGLISH} "The shortcut has no application identity; Windows may not show Rudozu's notifications."
LangString NoAppUserModelId ${LANG_JAPANESE} "ショートカットにアプリの ID を設定できませんでした。Rudozu の通知が表示されない場合があります。"

Var ClosedProgram

; Closes a running Rudozu, with the user's consent when someone is there to
; give it: WM_CLOSE to its windows, as the window's own close button does,
; then a wait for its single-instance mutex to go. Aborts when it runs on.
; `ask` names the question.
!macro CLOSE_RUNNING_PROGRAM un ask
Function ${un}IsProgramRunning
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${INSTANCE_MUTEX}") p .r0'
    ${If} $0 P<> 0
        System::Call 'kernel32::CloseHandle(p r0)'
        Push 1
    ${Else}
        Push 0
    ${EndIf}
FunctionEnd

Function ${un}CloseRunningProgram
    Push $0
    Push $1
    Push $2
    StrCpy $ClosedProgram 0
    Call ${un}IsProgramRunning
    Pop $0
    ${If} $0 = 1
        MessageBox MB_OKCANCEL|MB_ICONINFORMATION "$(${ask})" /SD IDOK IDOK close
        Abort "$(NotClosed)"
    close:
        ${Do}
            StrCpy $1 0
            ${Do}
                FindWindow $1 "${WINDOW_CLASS}" "" 0 $1
                ${If} $1 P<> 0
                    System::Call 'user32::PostMessageW(p r1, i ${WM_CLOSE}, p 0, p 0)'
                ${EndIf}
            ${LoopUntil} $1 P= 0
            StrCpy $2 0
            ${Do}
                Sleep 250
                IntOp $2 $2 + 1
                Call ${un}IsProgramRunning
                Pop $0
                ${If} $0 = 0
                ${OrIf} $2 >= ${CLOSE_WAIT_STEPS}
                    ${ExitDo}
                ${EndIf}
            ${Loop}
            ${If} $0 = 0
                StrCpy $ClosedProgram 1
                ${Break}
            ${EndIf}
            MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(StillRunning)" /SD IDCANCEL IDRETRY retry
            Abort "$(NotClosed)"
        retry:
        ${Loop}
    ${EndIf}
    Pop $2
    Pop $1
    Pop $0
FunctionEnd
!macroend
!insertmacro CLOSE_RUNNING_PROGRAM "" AskToClose
!insertmacro CLOSE_RUNNING_PROGRAM "un." AskToCloseToUninstall

; The Start menu's shortcut, made through the shell's own IShellLinkW, since
; NSIS's CreateShortcut cannot give it the AppUserModelID
; (PKEY_AppUserModel_ID through the link's IPropertyStore). The numbers are
; the methods' places in the interfaces' tables.
!define CLSID_ShellLink "{00021401-0000-0000-C000-000000000046}"
!define IID_IShellLinkW "{000214F9-0000-0000-C000-000000000046}"
!define IID_IPersistFile "{0000010B-0000-0000-C000-000000000046}"
!define IID_IPropertyStore "{886D8EEB-8CF2-4446-8D02-CDBA1DBDCF99}"
!define FMTID_AppUserModel "{9F4C2855-9F79-4B39-A8D0-E1D42DE1D5F3}"
!define PID_AppUserModel_ID 5
!define VT_LPWSTR 31
Function CreateShortcutWithIdentity
    Push $0
    Push $1
    Push $2
    Push $3
    Push $4
    Push $5
    Push $6
    System::Call 'ole32::CoCreateInstance(g "${CLSID_ShellLink}", p 0, i 1, g "${IID_IShellLinkW}", *p .r1) i .r0'
    ${If} $0 <> 0
        ; No shell link object at all: the shortcut as NSIS makes it.
        CreateShortcut "${SHORTCUT}" "$INSTDIR\rudozu.exe" "" "$INSTDIR\rudozu.exe" 0 SW_SHOWNORMAL "" "$(Description)"
        DetailPrint "$(NoAppUserModelId)"
    ${Else}
        System::Call '$1->20(w "$INSTDIR\rudozu.exe") i'          ; SetPath
        System::Call '$1->9(w "$INSTDIR") i'                       ; SetWorkingDirectory
        System::Call '$1->17(w "$INSTDIR\rudozu.exe", i 0) i'      ; SetIconLocation
        System::Call '$1->7(w "$(Description)") i'                ; SetDescription
        System::Call '$1->0(g "${IID_IPropertyStore}", *p .r2) i .r0'
        StrCpy $5 1
        ${If} $0 = 0
            System::Call '*(&g16 "${FMTID_AppUserModel}", i ${PID_AppUserModel_ID}) p .r3'
            System::Call '*(&w129 "${AUMID}") p .r4'
            ; PROPVARIANT: vt, three reserved words, then the string's address.
            System::Call '*(&i2 ${VT_LPWSTR}, &i2 0, &i2 0, &i2 0, p r4, p 0) p .r6'
            System::Call '$2->6(p r3, p r6) i .r5'                 ; SetValue
            ${If} $5 = 0
                System::Call '$2->7() i .r5'                       ; Commit
            ${EndIf}
            System::Free $6
            System::Free $3
            System::Free $4
            System::Call '$2->2()'                                 ; Release
        ${EndIf}
        ${If} $5 <> 0
            DetailPrint "$(NoAppUserModelId)"
        ${EndIf}
        System::Call '$1->0(g "${IID_IPersistFile}", *p .r2) i .r0'
        ${If} $0 = 0
            System::Call '$2->6(w "${SHORTCUT}", i 1) i .r0'       ; Save
            System::Call '$2->2()'
        ${EndIf}
        System::Call '$1->2()'
        ${If} $0 <> 0
            CreateShortcut "${SHORTCUT}" "$INSTDIR\rudozu.exe" "" "$INSTDIR\rudozu.exe" 0 SW_SHOWNORMAL "" "$(Description)"
            DetailPrint "$(NoAppUserModelId)"
        ${EndIf}
    ${EndIf}
    Pop $6
    Pop $5
    Pop $4
    Pop $3
    Pop $2
    Pop $1
    Pop $0
FunctionEnd

; The user's own Start menu; the language is the user's (English otherwise).
Function .onInit
    SetShellVarContext current
FunctionEnd

Function un.onInit
    SetShellVarContext current
FunctionEnd

Section "Rudozu"
    Call CloseRunningProgram

    ; An earlier installation goes first, through its own uninstaller: it
    ; knows its files, and files that this version no longer has would
    ; otherwise stay behind for good.
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 != ""
    ${AndIf} ${FileExists} "$0\uninstall.exe"
        ExecWait '"$0\uninstall.exe" /S _?=$0'
        Delete "$0\uninstall.exe"
        RMDir "$0"
    ${EndIf}

    SetOutPath "$INSTDIR"
    File /r "${SOURCE}/*"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    Call CreateShortcutWithIdentity

    ; The rudozu: links of the web site's pages, handed to the program as
    ; its argument. Keys left by another registration go first.
    DeleteRegKey HKCU "${SCHEME_KEY}"
    WriteRegStr HKCU "${SCHEME_KEY}" "" "URL:Rudozu"
    WriteRegStr HKCU "${SCHEME_KEY}" "URL Protocol" ""
    WriteRegStr HKCU "${SCHEME_KEY}\DefaultIcon" "" '"$INSTDIR\rudozu.exe",0'
    WriteRegStr HKCU "${SCHEME_KEY}\shell\open\command" "" '"$INSTDIR\rudozu.exe" "%1"'

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\rudozu.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "${HOMEPAGE}"
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${FOLDER_SIZE_KB}
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1

    ; SHCNE_ASSOCCHANGED: the shell reads the scheme and the icons again.
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

    ; A silent update puts back the program it closed.
    ${If} ${Silent}
    ${AndIf} $ClosedProgram = 1
        Exec '"$INSTDIR\rudozu.exe"'
    ${EndIf}
SectionEnd

Section "Uninstall"
    Call un.CloseRunningProgram

    Delete "${SHORTCUT}"
    ; The scheme only while it still opens this copy of the program.
    ReadRegStr $0 HKCU "${SCHEME_KEY}\shell\open\command" ""
    ${If} $0 == '"$INSTDIR\rudozu.exe" "%1"'
        DeleteRegKey HKCU "${SCHEME_KEY}"
    ${EndIf}
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 == "$INSTDIR"
        DeleteRegKey HKCU "${UNINSTALL_KEY}"
    ${EndIf}

    ; Exactly the files that were installed, then the folders they leave
    ; empty: never a folder's whole content.
    !insertmacro DELETE_INSTALLED_FILES
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"

    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
