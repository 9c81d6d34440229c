; The per-user Windows installer, built by scripts/installer.sh:
;   makensis -DIDENTITY_NSH=<generated identity.nsh> -DEXECUTABLE=<stepwright.exe>
;            -DLOADER=<WebView2Loader.dll> -DOUTFILE=<setup.exe> flowkiln.nsi
; Installs into %LOCALAPPDATA%\Programs\<product> without administrator rights,
; over an earlier installation in place. The uninstaller removes what the
; installer made; the user's profile (drafts, sign-in) only when asked.
Unicode true
Target amd64-unicode  ; the application is x86-64 only, and so is Wine's loader here

!include "${IDENTITY_NSH}"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "MUI2.nsh"
!include "Sections.nsh"

!define EXE_NAME "${PACKAGE_NAME}.exe"
!define LOADER_NAME "WebView2Loader.dll"
!define UNINSTALLER_NAME "uninstall.exe"
; The deep-link scheme of the sign-in e-mails, as the Linux desktop entry registers it.
!define URL_SCHEME "stepwright"
!define SCHEME_KEY "Software\Classes\${URL_SCHEME}"
!define APPS_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${IDENTIFIER}"
; Where the application keeps its profile: drafts and the web view's data.
!define PROFILE_DIR "$LOCALAPPDATA\${IDENTIFIER}"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT_NAME}.lnk"

Name "${PRODUCT_NAME}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT_NAME}"
; An upgrade goes where the earlier version is.
InstallDirRegKey HKCU "${APPS_KEY}" "InstallLocation"
SetCompressor /SOLID lzma
ManifestDPIAware true
BrandingText "${PRODUCT_NAME} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT_NAME}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "${PRODUCT_NAME} ${VERSION} setup"
VIAddVersionKey "FileVersion" "${VERSION}"

!define MUI_FINISHPAGE_RUN "$INSTDIR\${EXE_NAME}"
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  SetShellVarContext current
FunctionEnd

Section "Install"
  SetOutPath "$INSTDIR"
  File "/oname=${EXE_NAME}" "${EXECUTABLE}"
  File "/oname=${LOADER_NAME}" "${LOADER}"
  WriteUninstaller "$INSTDIR\${UNINSTALLER_NAME}"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\${EXE_NAME}" "" "$INSTDIR\${EXE_NAME}" 0

  ; The link scheme starts the installed program with the link as its one argument.
  WriteRegStr HKCU "${SCHEME_KEY}" "" "URL:${PRODUCT_NAME} link"
  WriteRegStr HKCU "${SCHEME_KEY}" "URL Protocol" ""
  WriteRegStr HKCU "${SCHEME_KEY}\DefaultIcon" "" '"$INSTDIR\${EXE_NAME}",0'
  WriteRegStr HKCU "${SCHEME_KEY}\shell\open\command" "" '"$INSTDIR\${EXE_NAME}" "%1"'

  ; The entry under Apps (Settings) and Programs and Features.
  WriteRegStr HKCU "${APPS_KEY}" "DisplayName" "${PRODUCT_NAME}"
  WriteRegStr HKCU "${APPS_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${APPS_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${APPS_KEY}" "Comments" "${DESCRIPTION}"
  WriteRegStr HKCU "${APPS_KEY}" "URLInfoAbout" "${PRODUCT_SITE_URL}"
  WriteRegStr HKCU "${APPS_KEY}" "DisplayIcon" '"$INSTDIR\${EXE_NAME}",0'
  WriteRegStr HKCU "${APPS_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${APPS_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER_NAME}"'
  WriteRegStr HKCU "${APPS_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER_NAME}" /S'
  WriteRegDWORD HKCU "${APPS_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${APPS_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${APPS_KEY}" "EstimatedSize" $0
SectionEnd

; The uninstaller: the program always; the profile only when its box is
; ticked, or with /PURGE on the command line (for a silent uninstall).
Section "un.${PRODUCT_NAME}" SectionProgram
  SectionIn RO
  ; Each file by name, and the folder only once empty: nothing the user put
  ; beside them is taken.
  Delete "$INSTDIR\${EXE_NAME}"
  Delete "$INSTDIR\${LOADER_NAME}"
  Delete "$INSTDIR\${UNINSTALLER_NAME}"
  RMDir "$INSTDIR"
  Delete "${SHORTCUT}"
  DeleteRegKey HKCU "${SCHEME_KEY}"
  DeleteRegKey HKCU "${APPS_KEY}"
SectionEnd

Section /o "un.Drafts and sign-in" SectionProfile
  ; Never the folder above it, should the system not say where it is.
  ${If} "$LOCALAPPDATA" != ""
    RMDir /r "${PROFILE_DIR}"
  ${EndIf}
SectionEnd

Function un.onInit
  SetShellVarContext current
  ${un.GetParameters} $R0
  ClearErrors
  ${un.GetOptions} $R0 "/PURGE" $R1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SectionProfile}
  ${EndIf}
FunctionEnd
