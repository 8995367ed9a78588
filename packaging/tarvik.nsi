; Tarvik's setup for Windows: one user's install, no administrator rights.
;
;   makensis -DVERSION=1.11 "-DVERSION_TEXT=1.11 Beta" -DFILES=DIR -DPICTURE=BMP \
;     -DOUTFILE=SETUP.exe tarvik.nsi
;
; FILES is the folder that holds tarvik.exe, tarvik-dump.exe, README.txt and
; LICENSE.txt, PICTURE the side picture of the welcome and finish pages
; (packaging/CMakeLists.txt makes both and builds the setup, target
; tarvik-setup). Its pages: a welcome, Tarvik's licence (LICENSE), the
; folder, the install and its end; the uninstaller's: what it removes, the
; removal and its end. The setup installs them into
; %LOCALAPPDATA%\Programs\Tarvik (or the folder chosen), associates .rpl
; with Tarvik under HKCU\Software\Classes, adds "Open in Tarvik" to folders'
; context menu, a Start menu shortcut and an entry in the list of installed
; programs. Its uninstaller removes all of it again, and the .rpl
; association only where it still names Tarvik. /S installs or uninstalls
; silently; /D=FOLDER (last on the command line) installs there.
;
; No file's date is stored (SetDateSave off) and nothing else of the build
; goes in: the same files give the same setup.

!ifndef VERSION | VERSION_TEXT | FILES | PICTURE | OUTFILE
  !error "define VERSION, VERSION_TEXT, FILES, PICTURE and OUTFILE (see the head of tarvik.nsi)"
!endif

Unicode true
ManifestDPIAware true
SetCompressor /SOLID lzma
SetDateSave off
RequestExecutionLevel user

!define PUBLISHER "The Tarvik developers"
!define PROGID "Tarvik.Replay"
!define CLASSES "Software\Classes"
!define FOLDER_VERB "${CLASSES}\Directory\shell\Tarvik"
!define APPLICATION "${CLASSES}\Applications\tarvik.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarvik"
!define SHCNE_ASSOCCHANGED 0x08000000
!define SHCNF_IDLIST 0

Name "Tarvik ${VERSION_TEXT}"
; The footer of every page, in place of the NSIS version.
BrandingText "Tarvik ${VERSION_TEXT}, by the Tarvik developers"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Tarvik"
; An update goes where the version before it is.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1033 "ProductName" "Tarvik"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION_TEXT}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION_TEXT}"
VIAddVersionKey /LANG=1033 "FileDescription" "Tarvik ${VERSION_TEXT} setup"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (c) 2026 ${PUBLISHER}, MIT licence"

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define MUI_ICON "..\resources\tarvik.ico"
!define MUI_UNICON "..\resources\tarvik.ico"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${PICTURE}"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${PICTURE}"

; Modern UI gives each page the subcaption " ", which the window's title
; then ends in: each page sets the title again as it shows.
!macro PageTitle FUNCTION CAPTION
  Function ${FUNCTION}
    SendMessage $HWNDPARENT ${WM_SETTEXT} 0 "STR:${CAPTION}"
  FunctionEnd
!macroend
!insertmacro PageTitle SetupTitle "$(^SetupCaption)"
!insertmacro PageTitle un.UninstallTitle "$(^UninstallCaption)"
!define SETUP_PAGE "!define MUI_PAGE_CUSTOMFUNCTION_SHOW SetupTitle"
!define UNINSTALL_PAGE "!define MUI_PAGE_CUSTOMFUNCTION_SHOW un.UninstallTitle"

!define MUI_WELCOMEPAGE_TEXT "This installs Tarvik ${VERSION_TEXT}, the viewer of the replay files \
  (.rpl) of the car-racing game, and tarvik-dump, which prints them at the command prompt.$\r$\n$\r$\n\
  It installs for you alone and needs no administrator rights. A Tarvik installed before is \
  replaced.$\r$\n$\r$\n$_CLICK"
${SETUP_PAGE}
!insertmacro MUI_PAGE_WELCOME
; MIT's licence asks for no consent: Next goes on.
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "Tarvik is free software under this licence. LICENSE.txt in \
  Tarvik's folder holds it too, with the licences of the code built into the programs."
${SETUP_PAGE}
!insertmacro MUI_PAGE_LICENSE "..\LICENSE"
${SETUP_PAGE}
!insertmacro MUI_PAGE_DIRECTORY
${SETUP_PAGE}
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\tarvik.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start Tarvik"
${SETUP_PAGE}
!insertmacro MUI_PAGE_FINISH
${UNINSTALL_PAGE}
!insertmacro MUI_UNPAGE_CONFIRM
${UNINSTALL_PAGE}
!insertmacro MUI_UNPAGE_INSTFILES
${UNINSTALL_PAGE}
!insertmacro MUI_UNPAGE_FINISH
!insertmacro MUI_LANGUAGE "English"

; Tells the shell that associations changed, so that Explorer shows the
; icon and the verbs at once.
!macro NotifyShell
  System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i ${SHCNF_IDLIST}, p 0, p 0)'
!macroend

Section "Tarvik"
  ; A Tarvik installed before (older, or this version again) is removed
  ; first by its own uninstaller, in its folder (_?= keeps it from copying
  ; itself away, so that ExecWait waits for it): one version stays, with one
  ; entry, wherever either was installed.
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} ${FileExists} "$0\uninstall.exe"
    ExecWait '"$0\uninstall.exe" /S _?=$0'
    Delete "$0\uninstall.exe"
    RMDir "$0"
  ${EndIf}

  SetOutPath "$INSTDIR"
  File "${FILES}/tarvik.exe"
  File "${FILES}/tarvik-dump.exe"
  File "${FILES}/README.txt"
  File "${FILES}/LICENSE.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; Tarvik's own ProgID for replays: name, icon and how to open one.
  WriteRegStr HKCU "${CLASSES}\${PROGID}" "" "Tarvik replay"
  WriteRegStr HKCU "${CLASSES}\${PROGID}\DefaultIcon" "" "$INSTDIR\tarvik.exe,0"
  WriteRegStr HKCU "${CLASSES}\${PROGID}\shell\open\command" "" '"$INSTDIR\tarvik.exe" "%1"'
  ; .rpl lists it among the programs that open it; it becomes the default
  ; only when no program holds .rpl yet, for this user (HKCU) or for all
  ; (HKCR shows the machine's classes too).
  WriteRegNone HKCU "${CLASSES}\.rpl\OpenWithProgids" "${PROGID}"
  ReadRegStr $0 HKCU "${CLASSES}\.rpl" ""
  ReadRegStr $1 HKCR ".rpl" ""
  ${If} $0 == ""
  ${AndIf} $1 == ""
    WriteRegStr HKCU "${CLASSES}\.rpl" "" "${PROGID}"
  ${EndIf}

  ; "Open with" offers tarvik.exe for replays.
  WriteRegStr HKCU "${APPLICATION}" "FriendlyAppName" "Tarvik"
  WriteRegStr HKCU "${APPLICATION}\DefaultIcon" "" "$INSTDIR\tarvik.exe,0"
  WriteRegStr HKCU "${APPLICATION}\SupportedTypes" ".rpl" ""
  WriteRegStr HKCU "${APPLICATION}\shell\open\command" "" '"$INSTDIR\tarvik.exe" "%1"'

  ; A folder's context menu: "Open in Tarvik" opens its list of replays.
  WriteRegStr HKCU "${FOLDER_VERB}" "" "Open in Tarvik"
  WriteRegStr HKCU "${FOLDER_VERB}" "Icon" "$INSTDIR\tarvik.exe,0"
  WriteRegStr HKCU "${FOLDER_VERB}\command" "" '"$INSTDIR\tarvik.exe" "%1"'

  CreateShortcut "$SMPROGRAMS\Tarvik.lnk" "$INSTDIR\tarvik.exe" "" "$INSTDIR\tarvik.exe" 0 \
    SW_SHOWNORMAL "" "View the replays of the racing game"

  ; The entry in the list of installed programs.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Tarvik"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION_TEXT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tarvik.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0

  !insertmacro NotifyShell
SectionEnd

Section "Uninstall"
  Delete "$INSTDIR\tarvik.exe"
  Delete "$INSTDIR\tarvik-dump.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  ; Only when empty: files the user put there stay. The setup may have been
  ; the first to make %LOCALAPPDATA%\Programs; it goes too when empty.
  RMDir "$INSTDIR"
  RMDir "$LOCALAPPDATA\Programs"
  Delete "$SMPROGRAMS\Tarvik.lnk"

  DeleteRegKey HKCU "${CLASSES}\${PROGID}"
  DeleteRegKey HKCU "${APPLICATION}"
  DeleteRegKey HKCU "${FOLDER_VERB}"
  ; .rpl: Tarvik's entry among its programs, and its default only while it
  ; still names Tarvik; another program's association stays as it is. The
  ; keys go only when nothing else is left in them.
  DeleteRegValue HKCU "${CLASSES}\.rpl\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty HKCU "${CLASSES}\.rpl\OpenWithProgids"
  ReadRegStr $0 HKCU "${CLASSES}\.rpl" ""
  ${If} $0 == "${PROGID}"
    DeleteRegValue HKCU "${CLASSES}\.rpl" ""
  ${EndIf}
  DeleteRegKey /ifempty HKCU "${CLASSES}\.rpl"
  ; The parents the keys above may have been the first in.
  DeleteRegKey /ifempty HKCU "${CLASSES}\Directory\shell"
  DeleteRegKey /ifempty HKCU "${CLASSES}\Directory"
  DeleteRegKey /ifempty HKCU "${CLASSES}\Applications"

  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  !insertmacro NotifyShell

  ; Run from its entry, the uninstaller runs from a copy of itself in a
  ; folder of its own in %TEMP% (~nsu*.tmp), and NSIS has Windows delete
  ; the copy at its next start. The folder goes then too, after the copy;
  ; nothing asks for that start. (Run in place, as an update runs it with
  ; _?=, it is not in such a folder.)
  ${GetParent} "$EXEDIR" $0
  ${GetFileName} "$EXEDIR" $1
  StrCpy $1 $1 4
  ${If} $0 == $TEMP
  ${AndIf} $1 == "~nsu"
    Delete /REBOOTOK "$EXEPATH"
    RMDir /REBOOTOK "$EXEDIR"
    SetRebootFlag false
  ${EndIf}
SectionEnd
