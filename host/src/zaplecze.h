// Everything a backend hands to the neutral host, in one place: the window
// and web view (Platforma), the tray, notifications and their identity, the
// page's dialogs, the user's folders and the HTTP client. A backend is one
// folder (src/linux, src/windows) that defines zapleczeSystemu(); the build
// compiles exactly one of them (host/CMakeLists.txt).
#pragma once

#include "dzwonki/czuwanie.h"
#include "pulpit/dialogi.h"
#include "siec/klient_http.h"
#include "platforma.h"
#include "pulpit/powiadomienia.h"
#include "start/profil.h"
#include "pulpit/zasobnik.h"

#include <functional>
#include <memory>
#include <string_view>

namespace tykacz::host {

struct Zaplecze {
    // The window, its web view and the event loop.
    std::function<std::unique_ptr<Platforma>()> platforma;
    // Desktop notifications; `poWyborze` runs on the main thread when the
    // user clicks one or one of its buttons.
    std::function<std::unique_ptr<Powiadomienia>(Platforma&, const KonfiguracjaAplikacji&, PoWyborze poWyborze)>
        powiadomienia;
    // Registers the name and icon the desktop shows notifications under,
    // the same at every start; throws std::runtime_error. Missing: none.
    std::function<void(const KonfiguracjaAplikacji&)> tozsamosc;
    // The tray icon; `klikniecie` on a left click, `wybor` with the menu item
    // chosen, both on the main thread. Throws BladUruchomienia. Missing: no tray.
    std::function<std::unique_ptr<Zasobnik>(Platforma&, const OpisZasobnika&, std::function<void()> klikniecie,
                                            std::function<void(PozycjaZasobnika pozycja)> wybor)>
        zasobnik;
    // The page's dialogs as the window's own. Missing: only test answers.
    std::function<std::unique_ptr<Dialogi>()> dialogi;
    // The user's folders. Missing: no profile of our own and no cache file.
    std::function<FolderyUzytkownika()> foldery;
    // Keeping the computer awake (czuwanie.h); `sen` runs on the main thread
    // with true before the system sleeps and false after it woke. Missing:
    // the system is never asked.
    std::function<std::unique_ptr<Czuwanie>(Platforma&, std::function<void(bool zasypia)> sen)> czuwanie;
    // Writes (true) or removes (false) the program's start at login, the
    // program started with the tray switch, or with none only looks;
    // whether it is there now. Throws std::runtime_error. Missing: none.
    std::function<bool(std::optional<bool> wlaczony)> autostart;
    // The HTTP client under the world data fetch and the push.
    std::function<std::shared_ptr<const KlientHttp>(const UstawieniaKlientaHttp&)> klientHttp;
};

// The backend of this build.
Zaplecze zapleczeSystemu();

}  // namespace tykacz::host
