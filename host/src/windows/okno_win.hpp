// What the Windows backend's parts share: the main window's class and
// messages, the foreground switch, the missing runtime's failure.
#pragma once

#include "platforma.hpp"

#include <windows.h>

#include <filesystem>

namespace tykacz::host {

// The main window's class: a second start finds the first window by it.
inline constexpr const wchar_t* KLASA_GLOWNEGO_OKNA = L"TykaczWojowiaOkno";
// Sent by a second start to the first window: bring it back.
inline constexpr UINT WM_POKAZ_PIERWSZE = WM_APP + 2;

// No WebView2 runtime to load: start-up fails and the user is told where it comes from.
class BrakRuntimeWebView2 : public BladUruchomienia {
public:
    using BladUruchomienia::BladUruchomienia;
};

// The profile folder: the web view's data and the log, %LOCALAPPDATA%\Tykacz
// Wojowia unless the run names another (TYKACZ_PROFIL).
std::filesystem::path folderProfilu(const UstawieniaUruchomienia& ustawienia);

// Brings the window to the foreground past the foreground lock.
void wysunNaPierwszyPlan(HWND hwnd);

}  // namespace tykacz::host
