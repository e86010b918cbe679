; The Windows installer of Vurmalo, in Hungarian, made by scripts/windows/package with makensis.
;
; By default it installs for the account that runs it, without administrator rights: into
; %LOCALAPPDATA%\Programs\Vurmalo, with its Start-menu entry and its "Apps" entry under
; HKEY_CURRENT_USER. For every account of the PC (a choice on its first page, or /AllUsers on the
; command line, which a silent install (/S) takes) it installs into Program Files under
; HKEY_LOCAL_MACHINE, and may make a top list that every account shares (the page's box, or
; /SharedList): the folder %ProgramData%\Vurmalo, which the Users group may change, recorded as
; SharedListFolder under HKEY_LOCAL_MACHINE\Software\Vurmalo for the program. The Start-menu entry
; runs "<install folder>\vurmalo.exe" --start-menu.
;
; The uninstaller removes what the installer put there and nothing else: the player's lists in
; %APPDATA%\Vurmalo and the shared folder stay.
;
; makensis gets from the packaging script:
;   VERSION       the program's version, such as 1.1
;   VERSION_QUAD  the same in four parts for the file's version resource, such as 1.1.0.0
;   SIZE_KB       the installed files' size in KiB, for "Apps"
;   INSTALL_FILES an include of File commands, one per file, in a fixed order
;   REMOVE_FILES  an include that deletes the same files and their folders
;   OUTFILE       the installer to write

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true
ManifestSupportedOS all

!define PRODUCT "Vurmalo"
!define PUBLISHER "Vurmalo"
!define PROGRAM "vurmalo.exe"
!define UNINSTALLER "uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vurmalo"
!define SETTINGS_KEY "Software\Vurmalo"
; Windows' well-known SID of the Users group, the same name in every language of Windows.
!define USERS_SID "*S-1-5-32-545"
; ERROR_ELEVATION_REQUIRED: a silent install for every account was started without the rights.
!define EXIT_NEEDS_ADMIN 740

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
; Set by .onInit, unless /D= names the folder.
InstallDir ""

VIProductVersion "${VERSION_QUAD}"
VIFileVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=1038 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1038 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1038 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1038 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1038 "FileDescription" "${PRODUCT} ${VERSION} telepítő"
VIAddVersionKey /LANG=1038 "LegalCopyright" "MIT"

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include nsDialogs.nsh

; "AllUsers" or "CurrentUser".
Var Mode
; The folder /D= named, which the choice of mode leaves alone.
Var FixedDir
; 1 when the installer makes the shared list folder.
Var SharedList
Var ModePage.Me
Var ModePage.All
Var ModePage.Shared

!define MUI_ABORTWARNING
Page custom ModePage ModePageLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Hungarian"

; IsAdmin: $0 is 1 when the installer runs with administrator rights.
!macro IsAdmin
    UserInfo::GetAccountType
    Pop $0
    ${If} $0 == "Admin"
        StrCpy $0 1
    ${Else}
        StrCpy $0 0
    ${EndIf}
!macroend

Function SetModeFolders
    ${If} $Mode == "AllUsers"
        SetShellVarContext all
        StrCpy $INSTDIR "$PROGRAMFILES64\${PRODUCT}"
    ${Else}
        SetShellVarContext current
        StrCpy $INSTDIR "$LOCALAPPDATA\Programs\${PRODUCT}"
    ${EndIf}
    ${If} $FixedDir != ""
        StrCpy $INSTDIR $FixedDir
    ${EndIf}
FunctionEnd

Function .onInit
    SetRegView 64
    StrCpy $FixedDir $INSTDIR
    ${GetParameters} $R0
    StrCpy $Mode "CurrentUser"
    ClearErrors
    ${GetOptions} $R0 "/AllUsers" $R1
    ${IfNot} ${Errors}
        StrCpy $Mode "AllUsers"
    ${EndIf}
    ; A shared list chosen before stays chosen, unless the teacher unticks it.
    StrCpy $SharedList 0
    ReadRegStr $R1 HKLM "${SETTINGS_KEY}" "SharedListFolder"
    ${If} $R1 != ""
        StrCpy $SharedList 1
    ${EndIf}
    ClearErrors
    ${GetOptions} $R0 "/SharedList" $R1
    ${IfNot} ${Errors}
        StrCpy $SharedList 1
    ${EndIf}
    Call SetModeFolders
    ${If} $Mode == "AllUsers"
        !insertmacro IsAdmin
        ${If} $0 != 1
        ${AndIf} ${Silent}
            SetErrorLevel ${EXIT_NEEDS_ADMIN}
            Quit
        ${EndIf}
    ${EndIf}
FunctionEnd

Function ModePage
    !insertmacro MUI_HEADER_TEXT "Kinek települjön a játék?" \
        "Csak Önnek, vagy a számítógép minden felhasználójának."
    nsDialogs::Create 1018
    Pop $0
    ${NSD_CreateRadioButton} 0 0 100% 12u "Csak nekem (nem kell hozzá rendszergazdai jog)"
    Pop $ModePage.Me
    ${NSD_OnClick} $ModePage.Me ModePageClicked
    ${NSD_CreateRadioButton} 0 18u 100% 12u \
        "A számítógép minden felhasználójának (rendszergazdai jog kell hozzá)"
    Pop $ModePage.All
    ${NSD_OnClick} $ModePage.All ModePageClicked
    ${NSD_CreateCheckbox} 12u 36u -12u 24u \
        "Közös toplista a gép minden fiókjának (a %ProgramData%\Vurmalo mappában); különben mindenki a sajátját vezeti"
    Pop $ModePage.Shared
    ${If} $Mode == "AllUsers"
        ${NSD_Check} $ModePage.All
    ${Else}
        ${NSD_Check} $ModePage.Me
    ${EndIf}
    ${If} $SharedList == 1
        ${NSD_Check} $ModePage.Shared
    ${EndIf}
    Push $ModePage.All
    Call ModePageClicked
    nsDialogs::Show
FunctionEnd

; The shared list is a choice of an install for every account only.
Function ModePageClicked
    Pop $0
    ${NSD_GetState} $ModePage.All $0
    ${If} $0 == ${BST_CHECKED}
        EnableWindow $ModePage.Shared 1
    ${Else}
        EnableWindow $ModePage.Shared 0
    ${EndIf}
FunctionEnd

Function ModePageLeave
    ${NSD_GetState} $ModePage.Shared $SharedList
    ${If} $SharedList != ${BST_CHECKED}
        StrCpy $SharedList 0
    ${Else}
        StrCpy $SharedList 1
    ${EndIf}
    ${NSD_GetState} $ModePage.All $0
    ${If} $0 != ${BST_CHECKED}
        StrCpy $Mode "CurrentUser"
        Call SetModeFolders
        Return
    ${EndIf}
    StrCpy $Mode "AllUsers"
    Call SetModeFolders
    ; Without administrator rights, the installer starts itself again with them (Windows asks
    ; for them) and leaves.
    !insertmacro IsAdmin
    ${If} $0 != 1
        StrCpy $1 "/AllUsers"
        ${If} $SharedList == 1
            StrCpy $1 "$1 /SharedList"
        ${EndIf}
        ExecShell "runas" "$EXEPATH" $1
        Quit
    ${EndIf}
FunctionEnd

Section "Vurmalo"
    SetRegView 64
    !include "${INSTALL_FILES}"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${PROGRAM}" "--start-menu" \
        "$INSTDIR\${PROGRAM}" 0

    ; WriteRegStr takes its root key as written, so each mode has a function of its own.
    ${If} $Mode == "AllUsers"
        Call WriteUninstallKeyMachine
    ${Else}
        Call WriteUninstallKeyUser
    ${EndIf}

    ${If} $Mode == "AllUsers"
    ${AndIf} $SharedList == 1
        Call MakeSharedList
    ${EndIf}
SectionEnd

!macro WriteUninstallKey ROOT
    WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM}"
    WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegDWORD ${ROOT} "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD ${ROOT} "${UNINSTALL_KEY}" "NoRepair" 1
    WriteRegDWORD ${ROOT} "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
!macroend
Function WriteUninstallKeyMachine
    !insertmacro WriteUninstallKey HKLM
FunctionEnd
Function WriteUninstallKeyUser
    !insertmacro WriteUninstallKey HKCU
FunctionEnd

!define SHARED_LIST_FAILED "A közös toplista mappájára ($R1) nem sikerült írási jogot adni a \
felhasználóknak ($0). Minden fiók a saját toplistáját vezeti."
; The list every account shares: %ProgramData%\Vurmalo, which the Users group may change (the
; files made in it too), recorded for the program. A folder whose rights cannot be set is not
; recorded, and each account keeps a list of its own.
Function MakeSharedList
    ReadEnvStr $R1 "ProgramData"
    StrCpy $R1 "$R1\${PRODUCT}"
    CreateDirectory $R1
    nsExec::ExecToLog '"$SYSDIR\icacls.exe" "$R1" /grant ${USERS_SID}:(OI)(CI)M'
    Pop $0
    ${If} $0 != 0
        MessageBox MB_OK|MB_ICONEXCLAMATION "${SHARED_LIST_FAILED}" /SD IDOK
        Return
    ${EndIf}
    WriteRegStr HKLM "${SETTINGS_KEY}" "SharedListFolder" $R1
FunctionEnd

; The uninstaller works as the install did: for every account when the machine's "Apps" entry
; names its folder.
Function un.onInit
    SetRegView 64
    StrCpy $Mode "CurrentUser"
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 == $INSTDIR
        StrCpy $Mode "AllUsers"
        !insertmacro IsAdmin
        ${If} $0 != 1
            ${If} ${Silent}
                SetErrorLevel ${EXIT_NEEDS_ADMIN}
                Quit
            ${EndIf}
            ; The copy of the uninstaller that runs is told where the program is.
            ExecShell "runas" "$EXEPATH" "_?=$INSTDIR"
            Quit
        ${EndIf}
        SetShellVarContext all
    ${Else}
        SetShellVarContext current
    ${EndIf}
FunctionEnd

Section "Uninstall"
    SetRegView 64
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    !include "${REMOVE_FILES}"
    Delete "$INSTDIR\${UNINSTALLER}"
    RMDir "$INSTDIR"
    ${If} $Mode == "AllUsers"
        DeleteRegKey HKLM "${UNINSTALL_KEY}"
        ; The folder of the shared list stays, with the list; only the program's note of it goes.
        DeleteRegValue HKLM "${SETTINGS_KEY}" "SharedListFolder"
        DeleteRegKey /ifempty HKLM "${SETTINGS_KEY}"
    ${Else}
        DeleteRegKey HKCU "${UNINSTALL_KEY}"
    ${EndIf}
SectionEnd
