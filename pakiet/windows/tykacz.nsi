; The Windows installer of Tykacz Wojowia: per user, without administrator
; rights, into %LOCALAPPDATA%\Programs\Tykacz Wojowia.
;
;   makensis -DWERSJA=0.1.0 -DTYKACZ=tykacz.exe -DTYKACZ_CLI=tykacz-cli.exe \
;            -DIKONA=tykacz.ico -DOBRAZ=tykacz_instalator.bmp -DZRODLA=<source> \
;            -DWYJSCIE=setup.exe tykacz.nsi
;
; skrypty/pakiet-windows passes these. Switches of the built installer:
; /S (silent), /PULPIT (silent, with the desktop shortcut), /D=<folder>;
; of the uninstaller: /S (keeps the player's data).

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include nsDialogs.nsh

!macro WYMAGANE ZMIENNA
  !ifndef ${ZMIENNA}
    !error "${ZMIENNA} is not defined: build the installer with skrypty/pakiet-windows"
  !endif
!macroend
!insertmacro WYMAGANE WERSJA
!insertmacro WYMAGANE TYKACZ
!insertmacro WYMAGANE TYKACZ_CLI
!insertmacro WYMAGANE IKONA
!insertmacro WYMAGANE OBRAZ
!insertmacro WYMAGANE ZRODLA
!insertmacro WYMAGANE WYJSCIE

!define PRODUKT "Tykacz Wojowia"
!define ID_APLIKACJI "pl.wojowia.tykacz"
!define WYDAWCA "Tykacz Wojowia"
!define KLUCZ_ODINSTALOWANIA "Software\Microsoft\Windows\CurrentVersion\Uninstall\${ID_APLIKACJI}"
!define KLUCZ_TOZSAMOSCI "Software\Classes\AppUserModelId\${ID_APLIKACJI}"
; The toast activator's class the program registers beside its identity (zasady_windows.h).
!define KLUCZ_AKTYWATORA "Software\Classes\CLSID\{E03081EE-0396-42DC-8F1A-B02CD0C49618}"
!define SKROT "${PRODUKT}.lnk"
!define DEINSTALATOR "odinstaluj.exe"
; The start at login, as the program's own setting writes it (zasady_windows.cpp).
!define KLUCZ_URUCHAMIANIA "Software\Microsoft\Windows\CurrentVersion\Run"
!define NAZWA_URUCHAMIANIA "Tykacz Wojowia"
; What the running program is known by: the mutex of its single instance
; and its main window's class; the window ends the program on WM_APP + 3.
!define MUTEKS_TYKACZA "Local\${ID_APLIKACJI}"
!define KLASA_OKNA "TykaczWojowiaOkno"
!define WM_ZAKONCZ 0x8003

Name "${PRODUKT}"
OutFile "${WYJSCIE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\${PRODUKT}"
InstallDirRegKey HKCU "${KLUCZ_ODINSTALOWANIA}" "InstallLocation"
BrandingText "${PRODUKT} ${WERSJA}"

VIProductVersion "${WERSJA}.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUKT}"
VIAddVersionKey /LANG=0 "ProductVersion" "${WERSJA}"
VIAddVersionKey /LANG=0 "FileVersion" "${WERSJA}"
VIAddVersionKey /LANG=0 "FileDescription" "Instalator programu ${PRODUKT}"
VIAddVersionKey /LANG=0 "CompanyName" "${WYDAWCA}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright (c) 2026 Tykacz Wojowia contributors, licencja MIT"

!define MUI_ICON "${IKONA}"
!define MUI_UNICON "${IKONA}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
; The finish page's text says whether the runtime was found (SprawdzRuntime).
Var TekstKonca
!define MUI_WELCOMEFINISHPAGE_BITMAP "${OBRAZ}"
!define MUI_FINISHPAGE_TEXT "$TekstKonca"
!define MUI_FINISHPAGE_RUN "$INSTDIR\tykacz.exe"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\CZYTAJMNIE.txt"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Pokaż plik CZYTAJMNIE"
!define MUI_PAGE_CUSTOMFUNCTION_SHOW PokazAutostart
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE ZapiszAutostart

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${ZRODLA}/LICENSE"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!define MUI_PAGE_CUSTOMFUNCTION_PRE SprawdzRuntime
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Polish"

; The program needs Microsoft Edge WebView2 Runtime (Windows 10 and 11 mostly
; have it). The installed program answers whether it would find it, by the
; same lookup as at its start; when it would not, the player is offered
; Microsoft's Evergreen Bootstrapper (a small online installer, from the
; address Microsoft documents) or its download page. A silent install shows
; no finish page and asks nothing.
!define ADRES_BOOTSTRAPPERA "https://go.microsoft.com/fwlink/p/?LinkId=2124703"
!define STRONA_RUNTIME "https://developer.microsoft.com/microsoft-edge/webview2/"

Function SprawdzRuntime
  StrCpy $TekstKonca "Program ${PRODUKT} jest zainstalowany na tym komputerze."
  ExecWait '"$INSTDIR\tykacz.exe" --sprawdz-runtime' $0
  ${If} $0 = 0
    Return
  ${EndIf}
  MessageBox MB_YESNOCANCEL|MB_ICONEXCLAMATION|MB_DEFBUTTON2 \
    "Na tym komputerze brak środowiska Microsoft Edge WebView2 Runtime, bez którego ${PRODUKT} nie działa.$\n$\nTak: pobierz i uruchom instalator Microsoftu (Evergreen Bootstrapper).$\nNie: otwórz stronę pobierania.$\nAnuluj: później." \
    /SD IDCANCEL IDYES pobierz IDNO strona
  Goto brak
  strona:
  ExecShell "open" "${STRONA_RUNTIME}"
  Goto brak
  pobierz:
  System::Call 'urlmon::URLDownloadToFileW(p 0, w "${ADRES_BOOTSTRAPPERA}", w "$TEMP\MicrosoftEdgeWebview2Setup.exe", i 0, p 0) i .r1'
  ${If} $1 <> 0
    MessageBox MB_OK|MB_ICONEXCLAMATION "Nie udało się pobrać instalatora WebView2. Można go pobrać ze strony ${STRONA_RUNTIME}"
    Goto brak
  ${EndIf}
  ExecWait '"$TEMP\MicrosoftEdgeWebview2Setup.exe"'
  Delete "$TEMP\MicrosoftEdgeWebview2Setup.exe"
  ExecWait '"$INSTDIR\tykacz.exe" --sprawdz-runtime' $0
  ${If} $0 = 0
    Return
  ${EndIf}
  brak:
  StrCpy $TekstKonca "Program ${PRODUKT} jest zainstalowany, ale do działania potrzebuje środowiska Microsoft Edge WebView2 Runtime: ${STRONA_RUNTIME}"
FunctionEnd

; The running program holds its files: it is asked to end (it saves as it
; goes, so nothing is lost) and awaited. $R9 is 1 when it was running.
!macro ZAMKNIJ_TYKACZA PREFIKS
Function ${PREFIKS}DzialaTykacz
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${MUTEKS_TYKACZA}") p .r0'
  ${If} $0 P<> 0
    System::Call 'kernel32::CloseHandle(p r0)'
    StrCpy $0 1
  ${EndIf}
FunctionEnd

Function ${PREFIKS}ZamknijTykacza
  StrCpy $R9 0
  Call ${PREFIKS}DzialaTykacz
  ${If} $0 = 0
    Return
  ${EndIf}
  StrCpy $R9 1
  MessageBox MB_OKCANCEL|MB_ICONINFORMATION \
    "${PRODUKT} jest uruchomiony. Trzeba go zamknąć, zanim pliki programu zostaną zmienione.$\n$\nZapisane rozpiski zostaną. Zamknąć go teraz?" \
    /SD IDOK IDOK zamknij
  Abort "${PRODUKT} jest uruchomiony."
  zamknij:
  DetailPrint "Zamykanie programu ${PRODUKT}..."
  StrCpy $1 0
  ${Do}
    FindWindow $2 "${KLASA_OKNA}"
    ${If} $2 P<> 0
      System::Call 'user32::PostMessageW(p r2, i ${WM_ZAKONCZ}, p 0, p 0)'
    ${EndIf}
    Sleep 200
    Call ${PREFIKS}DzialaTykacz
    ${If} $0 = 0
      Return
    ${EndIf}
    IntOp $1 $1 + 1
    ${If} $1 >= 75
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
        "Nie udało się zamknąć programu ${PRODUKT}. Zakończ go z menu jego ikony w obszarze powiadomień i spróbuj ponownie." \
        /SD IDCANCEL IDRETRY ponow
      Abort "Nie udało się zamknąć programu ${PRODUKT}."
      ponow:
      StrCpy $1 0
    ${EndIf}
  ${Loop}
FunctionEnd
!macroend
!insertmacro ZAMKNIJ_TYKACZA ""
!insertmacro ZAMKNIJ_TYKACZA "un."

; A shortcut to tykacz.exe carrying the program's AppUserModelID
; (System.AppUserModel.ID, {9F4C2855-9F79-4B39-A8D0-E1D42DE1D5F3} 5), under
; which Windows groups its window and shows its notifications: the link is
; loaded through IPersistFile, the id set through its IPropertyStore and the
; link saved. $0: the shortcut's path.
Function UtworzSkrot
  CreateShortCut "$0" "$INSTDIR\tykacz.exe" "" "$INSTDIR\tykacz.exe" 0 SW_SHOWNORMAL "" "Budzik do rozpisek Wojowia"
  ; CLSID_ShellLink, IID_IShellLinkW
  System::Call 'ole32::CoCreateInstance(g "{00021401-0000-0000-C000-000000000046}", p 0, i 1, g "{000214F9-0000-0000-C000-000000000046}", *p .r1) i .r9'
  ${If} $9 <> 0
    DetailPrint "Skrót bez identyfikatora aplikacji: CoCreateInstance $9"
    Return
  ${EndIf}
  ; IUnknown::QueryInterface (slot 0) for IPersistFile; its Load is slot 5, Save slot 6.
  System::Call '$1->0(g "{0000010B-0000-0000-C000-000000000046}", *p .r2) i .r9'
  ${If} $9 = 0
    System::Call '$2->5(w r0, i 2) i .r9'
    ${If} $9 = 0
      ; IPropertyStore: SetValue is slot 6, Commit slot 7.
      System::Call '$1->0(g "{886D8EEB-8CF2-4446-8D02-CDBA1DBDCF99}", *p .r3) i .r9'
      ${If} $9 = 0
        System::Call '*(&g16 "{9F4C2855-9F79-4B39-A8D0-E1D42DE1D5F3}", i 5) p .r4'
        System::Call '*(&w64 "${ID_APLIKACJI}") p .r5'
        ; PROPVARIANT of type VT_LPWSTR (31): the type, three reserved words, the pointer.
        System::Call '*(&i2 31, &i2 0, &i2 0, &i2 0, p r5, p 0) p .r6'
        System::Call '$3->6(p r4, p r6) i .r9'
        ${If} $9 = 0
          System::Call '$3->7() i .r9'
        ${EndIf}
        System::Free $6
        System::Free $5
        System::Free $4
        System::Call '$3->2()'
      ${EndIf}
      ${If} $9 = 0
        System::Call '$2->6(p 0, i 1) i .r9'
      ${EndIf}
    ${EndIf}
    System::Call '$2->2()'
  ${EndIf}
  System::Call '$1->2()'
  ${If} $9 <> 0
    DetailPrint "Skrót bez identyfikatora aplikacji: $9"
  ${EndIf}
FunctionEnd

Section "${PRODUKT}" SEKCJA_PROGRAM
  SectionIn RO
  Call ZamknijTykacza

  SetOutPath "$INSTDIR"
  File "/oname=tykacz.exe" "${TYKACZ}"
  File "/oname=tykacz-cli.exe" "${TYKACZ_CLI}"
  File "/oname=CZYTAJMNIE.txt" "${ZRODLA}/pakiet/windows/czytajmnie.txt"
  File "/oname=LICENSE.txt" "${ZRODLA}/LICENSE"
  File "/oname=licencje.txt" "${ZRODLA}/pakiet/windows/licencje.txt"
  WriteUninstaller "$INSTDIR\${DEINSTALATOR}"

  StrCpy $0 "$SMPROGRAMS\${SKROT}"
  Call UtworzSkrot

  WriteRegStr HKCU "${KLUCZ_ODINSTALOWANIA}" "DisplayName" "${PRODUKT}"
  WriteRegStr HKCU "${KLUCZ_ODINSTALOWANIA}" "DisplayVersion" "${WERSJA}"
  WriteRegStr HKCU "${KLUCZ_ODINSTALOWANIA}" "Publisher" "${WYDAWCA}"
  WriteRegStr HKCU "${KLUCZ_ODINSTALOWANIA}" "DisplayIcon" "$INSTDIR\tykacz.exe,0"
  WriteRegStr HKCU "${KLUCZ_ODINSTALOWANIA}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${KLUCZ_ODINSTALOWANIA}" "UninstallString" '"$INSTDIR\${DEINSTALATOR}"'
  WriteRegStr HKCU "${KLUCZ_ODINSTALOWANIA}" "QuietUninstallString" '"$INSTDIR\${DEINSTALATOR}" /S'
  ; A silent install has no last page: the choice is written here.
  ${If} ${Silent}
    Call UstawAutostart
  ${EndIf}
  WriteRegDWORD HKCU "${KLUCZ_ODINSTALOWANIA}" "NoModify" 1
  WriteRegDWORD HKCU "${KLUCZ_ODINSTALOWANIA}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${KLUCZ_ODINSTALOWANIA}" "EstimatedSize" $0

  ; The alarms were ringing before: they ring again with the new version.
  ${If} $R9 = 1
    Exec '"$INSTDIR\tykacz.exe"'
  ${EndIf}
SectionEnd

; 1: the program starts in the tray at login (the last page's box, or /AUTOSTART
; when silent); its default is what is there already, so an upgrade keeps it.
Var Autostart
Var PoleAutostartu

Function UstawAutostart
  ${If} $Autostart = 1
    WriteRegStr HKCU "${KLUCZ_URUCHAMIANIA}" "${NAZWA_URUCHAMIANIA}" '"$INSTDIR\tykacz.exe" --w-zasobniku'
  ${Else}
    DeleteRegValue HKCU "${KLUCZ_URUCHAMIANIA}" "${NAZWA_URUCHAMIANIA}"
  ${EndIf}
FunctionEnd

Function PokazAutostart
  ${NSD_CreateCheckbox} 120u 150u 195u 10u "Uruchamiaj po zalogowaniu (w zasobniku)"
  Pop $PoleAutostartu
  SetCtlColors $PoleAutostartu "" "ffffff"
  ${If} $Autostart = 1
    ${NSD_Check} $PoleAutostartu
  ${EndIf}
FunctionEnd

Function ZapiszAutostart
  ${NSD_GetState} $PoleAutostartu $0
  StrCpy $Autostart 0
  ${If} $0 = ${BST_CHECKED}
    StrCpy $Autostart 1
  ${EndIf}
  Call UstawAutostart
FunctionEnd

Section /o "Skrót na pulpicie" SEKCJA_PULPIT
  StrCpy $0 "$DESKTOP\${SKROT}"
  Call UtworzSkrot
SectionEnd

Function .onInit
  SetShellVarContext current
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/PULPIT" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SEKCJA_PULPIT}
  ${EndIf}
  StrCpy $Autostart 0
  ReadRegStr $1 HKCU "${KLUCZ_URUCHAMIANIA}" "${NAZWA_URUCHAMIANIA}"
  ${If} $1 != ""
    StrCpy $Autostart 1
  ${EndIf}
  ClearErrors
  ${GetOptions} $0 "/AUTOSTART" $1
  ${IfNot} ${Errors}
    StrCpy $Autostart 1
  ${EndIf}
FunctionEnd

Section "un.${PRODUKT}" SEKCJA_UN_PROGRAM
  SectionIn RO
  Call un.ZamknijTykacza

  Delete "$SMPROGRAMS\${SKROT}"
  Delete "$DESKTOP\${SKROT}"
  Delete "$INSTDIR\tykacz.exe"
  Delete "$INSTDIR\tykacz-cli.exe"
  Delete "$INSTDIR\CZYTAJMNIE.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\licencje.txt"
  Delete "$INSTDIR\${DEINSTALATOR}"
  ; Only when empty: nothing the player put there is removed.
  RMDir "$INSTDIR"

  DeleteRegKey HKCU "${KLUCZ_ODINSTALOWANIA}"
  DeleteRegKey HKCU "${KLUCZ_TOZSAMOSCI}"
  DeleteRegKey HKCU "${KLUCZ_AKTYWATORA}"
  DeleteRegValue HKCU "${KLUCZ_URUCHAMIANIA}" "${NAZWA_URUCHAMIANIA}"
SectionEnd

; The web view's profile with the schedules and the alarms' progress.
Section /o "un.Usuń też zapisane rozpiski" SEKCJA_UN_DANE
  RMDir /r "$LOCALAPPDATA\${PRODUKT}"
SectionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd
