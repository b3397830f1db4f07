// What the Windows backend's parts share: the main window's class and
// messages, the foreground switch, the missing runtime's failure.
#pragma once

#include "zaplecze.h"

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>

namespace tykacz::host {

// The main window's class: a second start finds the first window by it.
inline constexpr const wchar_t* KLASA_GLOWNEGO_OKNA = L"TykaczWojowiaOkno";
// Sent by a second start to the first window: bring it back.
inline constexpr UINT WM_POKAZ_PIERWSZE = WM_APP + 2;
// Sent by the installer and uninstaller: end the program, as the tray's "Zakończ" does.
inline constexpr UINT WM_ZAKONCZ = WM_APP + 3;

// No WebView2 runtime to load: start-up fails and the user is told where it comes from.
class BrakRuntimeWebView2 : public BladUruchomienia {
public:
    using BladUruchomienia::BladUruchomienia;
};

// The backend's parts (zapleczeSystemu() hands them over, zaplecze.h).
std::unique_ptr<Platforma> utworzPlatforme();
std::unique_ptr<Powiadomienia> utworzPowiadomienia(Platforma& platforma, const KonfiguracjaAplikacji& konfiguracja,
                                                   PoWyborze poWyborze);
void zarejestrujTozsamosc(const KonfiguracjaAplikacji& konfiguracja);
std::unique_ptr<Zasobnik> utworzZasobnik(Platforma& platforma, const OpisZasobnika& opis, std::function<void()> klikniecie,
                                         std::function<void(PozycjaZasobnika pozycja)> wybor);
std::unique_ptr<Dialogi> utworzDialogi();
FolderyUzytkownika folderyUzytkownika();
std::shared_ptr<const KlientHttp> utworzKlientaHttp(const UstawieniaKlientaHttp& ustawienia);
std::unique_ptr<Czuwanie> utworzCzuwanie(Platforma& platforma, std::function<void(bool zasypia)> sen);
bool ustawAutostart(std::optional<bool> wlaczony);  // the Run value
// The main window's WM_POWERBROADCAST: suspend and the automatic resume reach keeping awake.
void zmianaZasilania(WPARAM zdarzenie);

// The runtime's DLL as EdgeUpdate and its installer leave it: the client key's
// "pv" and "location", the client state's "EBWebView", the default folder.
std::optional<std::wstring> znajdzRuntime();

// The Win32 window behind the host's window.
HWND uchwytOkna(Okno& okno);

// Brings the window to the foreground past the foreground lock.
void wysunNaPierwszyPlan(HWND hwnd);

}  // namespace tykacz::host
