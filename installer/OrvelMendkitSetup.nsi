; The installer and uninstaller of Orvel Mendkit. Built by the build with
; makensis, which passes:
;   VERSION       the four-part file version (1.4.6.65)
;   VERSION_TEXT  the version as the programs show it (1.46.65)
;   STAGE         the staged program folder
;   HELPER        the set-up helper (task and services)
;   ICON          the program's icon
;   OUTFILE       where the installer goes
;
; What it sets up, and the uninstaller takes away again:
;   - the program folder in Program Files (the 32-bit one on 64-bit Windows);
;   - the task "\Orvelsoft\AidSkipUAC", through which the main program
;     starts elevated without a prompt (registered by the helper);
;   - the reply-check service, through the service program's own
;     "/install /silent" and "/uninstall /silent";
;   - the record HKLM\SOFTWARE\Orvelsoft\OrvelMendkit (32-bit view), whose
;     "Data Path" the service reads;
;   - the Start-menu shortcut, an optional desktop shortcut, and the entry in
;     "Add or remove programs".
; The user's data folder stays on an update; the uninstaller asks before it
; removes it, and a silent uninstall keeps it.

Unicode true
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define PRODUCT "Orvel Mendkit"
!define PUBLISHER "Orvelsoft"
!define PRODUCT_KEY "SOFTWARE\Orvelsoft\OrvelMendkit"
!define MAKER_KEY "SOFTWARE\Orvelsoft"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\OrvelMendkit"
!define MAIN_EXE "OrvelMendkit.exe"
!define SERVICE_EXE "OrvelMendkitChcker.exe"
!define SERVICE "OrvelMendkitTip"
; The notification service the main program sets up for the assistance site.
!define NOTIFY_SERVICE "oasnotify"
!define NOTIFY_EXE "Dockwatch.exe"
!define HELPER_EXE "SetupHelper.exe"
!define UNINSTALLER "Uninstall.exe"
!define SHORTCUT_FOLDER "$SMPROGRAMS\Orvel Mendkit"
; The data folder the main program makes in the user's application data.
!define DATA_FOLDER_NAME "Orvel Mendkit"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\Orvel Mendkit"
InstallDirRegKey HKLM "${PRODUCT_KEY}" "Install Path"
BrandingText "${PRODUCT} ${VERSION_TEXT}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION_TEXT}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_SMALLDESC
; The details of what was done stay on screen until the user goes on.
!define MUI_FINISHPAGE_NOAUTOCLOSE
!define MUI_UNFINISHPAGE_NOAUTOCLOSE

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The nine languages of the programs; the first is the default. Each page
; speaks the language of the user's Windows when it is one of them.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "French"
!insertmacro MUI_LANGUAGE "German"
!insertmacro MUI_LANGUAGE "Italian"
!insertmacro MUI_LANGUAGE "Japanese"
!insertmacro MUI_LANGUAGE "PortugueseBR"
!insertmacro MUI_LANGUAGE "Russian"
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "Spanish"
!include "languages\English.nsh"
!include "languages\French.nsh"
!include "languages\German.nsh"
!include "languages\Italian.nsh"
!include "languages\Japanese.nsh"
!include "languages\PortugueseBR.nsh"
!include "languages\Russian.nsh"
!include "languages\SimpChinese.nsh"
!include "languages\Spanish.nsh"

; Puts the helper into the plug-ins folder, which goes with the installer.
!macro ExtractHelper
  InitPluginsDir
  SetOutPath "$PLUGINSDIR"
  File "/oname=${HELPER_EXE}" "${HELPER}"
!macroend

; Runs the helper with COMMAND; the exit code goes to $0 ("error" when it
; could not start).
!macro RunHelper COMMAND
  ClearErrors
  ExecWait '"$PLUGINSDIR\${HELPER_EXE}" ${COMMAND}' $0
  ${If} ${Errors}
    StrCpy $0 "error"
  ${EndIf}
!macroend

; Closes a running main program, whose files could not be replaced or
; removed otherwise: its window takes WM_CLOSE as from its close button, and
; the program ends (saving the user's settings) within a few seconds.
!define MAIN_WINDOW_CLASS "TFrmOMKMain"
!macro CloseMainProgram
  FindWindow $1 "${MAIN_WINDOW_CLASS}"
  StrCpy $2 0
  ${While} $1 <> 0
    ${If} $2 >= 50
      ${ExitWhile}
    ${EndIf}
    SendMessage $1 ${WM_CLOSE} 0 0 /TIMEOUT=2000
    Sleep 100
    IntOp $2 $2 + 1
    FindWindow $1 "${MAIN_WINDOW_CLASS}"
  ${EndWhile}
!macroend

; Stops and removes the reply-check service: through its own program while
; that is there, and by name when the program folder was deleted by hand.
!macro RemoveReplyService
  ${If} ${FileExists} "$INSTDIR\${SERVICE_EXE}"
    ExecWait '"$INSTDIR\${SERVICE_EXE}" /uninstall /silent'
  ${EndIf}
  !insertmacro RunHelper 'remove-service ${SERVICE}'
!macroend

Section "!$(SecProgram)" SecProgram
  SectionIn RO
  !insertmacro ExtractHelper
  !insertmacro CloseMainProgram
  ; A running service of an older version holds its program file.
  !insertmacro RemoveReplyService

  SetOverwrite on
  SetOutPath "$INSTDIR"
  File "${STAGE}/${MAIN_EXE}"
  File "${STAGE}/${SERVICE_EXE}"
  File "${STAGE}/Aidmate.exe"
  File "${STAGE}/Tipflare.exe"
  SetOutPath "$INSTDIR\Languages"
  File "${STAGE}/Languages/*.ini"
  SetOutPath "$INSTDIR\issues"
  File /r "${STAGE}/issues/*"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  ; The record the programs read. "Data Path" is the data folder the main
  ; program will choose for the installing user (it writes it again at every
  ; start); an update keeps the one already there.
  SetRegView 32
  SetShellVarContext current
  ReadRegStr $1 HKLM "${PRODUCT_KEY}" "Data Path"
  ${If} $1 == ""
    WriteRegStr HKLM "${PRODUCT_KEY}" "Data Path" "$APPDATA\${DATA_FOLDER_NAME}\"
  ${EndIf}
  WriteRegStr HKLM "${PRODUCT_KEY}" "Install Path" "$INSTDIR"
  WriteRegStr HKLM "${PRODUCT_KEY}" "Version" "${VERSION_TEXT}"

  !insertmacro RunHelper 'register-task "$INSTDIR\${MAIN_EXE}"'
  ${If} $0 != 0
    DetailPrint "$(TaskFailed)"
  ${EndIf}

  ClearErrors
  ExecWait '"$INSTDIR\${SERVICE_EXE}" /install /silent' $0
  ${If} ${Errors}
  ${OrIf} $0 != 0
    DetailPrint "$(ServiceFailed)"
  ${Else}
    !insertmacro RunHelper 'start-service ${SERVICE}'
  ${EndIf}

  SetShellVarContext all
  CreateDirectory "${SHORTCUT_FOLDER}"
  CreateShortcut "${SHORTCUT_FOLDER}\${PRODUCT}.lnk" "$INSTDIR\${MAIN_EXE}" "" "$INSTDIR\${MAIN_EXE}" 0
  CreateShortcut "${SHORTCUT_FOLDER}\$(UninstallLink).lnk" "$INSTDIR\${UNINSTALLER}"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION_TEXT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${MAIN_EXE},0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $1 $2 $3
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $1
SectionEnd

Section "$(SecDesktop)" SecDesktop
  SetShellVarContext all
  CreateShortcut "$DESKTOP\${PRODUCT}.lnk" "$INSTDIR\${MAIN_EXE}" "" "$INSTDIR\${MAIN_EXE}" 0
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecProgram} "$(DescProgram)"
  !insertmacro MUI_DESCRIPTION_TEXT ${SecDesktop} "$(DescDesktop)"
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Section "Uninstall"
  SetRegView 32
  !insertmacro ExtractHelper
  !insertmacro CloseMainProgram
  !insertmacro RemoveReplyService
  ; Only the notification service this product's main program set up.
  !insertmacro RunHelper 'remove-service ${NOTIFY_SERVICE} "$INSTDIR\${NOTIFY_EXE}"'
  !insertmacro RunHelper 'remove-task'

  ; What the set-up put there and what the programs write beside themselves;
  ; whatever else the user keeps there stays, and with it the folder.
  Delete "$INSTDIR\${MAIN_EXE}"
  Delete "$INSTDIR\${SERVICE_EXE}"
  Delete "$INSTDIR\Aidmate.exe"
  Delete "$INSTDIR\Tipflare.exe"
  Delete "$INSTDIR\assist.ini"
  Delete "$INSTDIR\Servers.ini"
  Delete "$INSTDIR\OrvelMendkitChcker.log"
  Delete "$INSTDIR\OrvelMendkitChcker.log.old"
  RMDir /r "$INSTDIR\Languages"
  RMDir /r "$INSTDIR\issues"
  RMDir /r "$INSTDIR\UpdateInfo"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"

  SetShellVarContext all
  Delete "${SHORTCUT_FOLDER}\${PRODUCT}.lnk"
  Delete "${SHORTCUT_FOLDER}\$(UninstallLink).lnk"
  RMDir "${SHORTCUT_FOLDER}"
  Delete "$DESKTOP\${PRODUCT}.lnk"

  Call un.OfferDataFolderRemoval

  DeleteRegKey HKLM "${PRODUCT_KEY}"
  DeleteRegKey /ifempty HKLM "${MAKER_KEY}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd

; Asks whether to remove the user's data folder (questions, settings,
; screenshots); a silent uninstall keeps it. Only a folder of the name the
; main program gives it is removed, never the program folder itself.
Function un.OfferDataFolderRemoval
  ReadRegStr $1 HKLM "${PRODUCT_KEY}" "Data Path"
  ${If} $1 == ""
  ${OrIfNot} ${FileExists} "$1*.*"
    Return
  ${EndIf}
  StrCpy $2 $1 "" -15
  ${If} $2 != "\${DATA_FOLDER_NAME}\"
    Return
  ${EndIf}
  MessageBox MB_YESNO|MB_ICONQUESTION "$(RemoveData)$\r$\n$\r$\n$1" /SD IDNO IDNO keep
  RMDir /r "$1"
  keep:
FunctionEnd
