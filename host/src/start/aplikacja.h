// The host's start-up: what it registers with the platform, in which order,
// and the rule that closing the window only hides it.
#pragma once

#include "dzwonki/dzwonki.h"
#include "most/tabela_polecen.h"
#include "zaplecze.h"

#include <memory>
#include <optional>

namespace tykacz::host {

// The keeper of the page's rings: when the page does not answer it notifies,
// raises a loud one, pushes and writes the tray's tooltip itself; it
// reloads a hung page. `zegar` is the wall clock in ms.
std::unique_ptr<StrazDzwonkow> utworzStrazDzwonkow(Platforma& platforma, Rozszerzenia& rozszerzenia,
                                                   StrazDzwonkow::Zegar zegar);

// A notification answered: the notification itself brings the main window
// back; one of the page's buttons goes to the page as its event.
void wybranoZPowiadomienia(Platforma& platforma, const std::string& przycisk);

// A start in the tray (--w-zasobniku) leaves the window hidden while a tray
// shows the icon; when none does within a few seconds, the window shows.
void pokazBezZasobnika(Platforma& platforma, const Zasobnik* zasobnik, int proby = 50);

// The page the window gets: the embedded one, or the test page named in the
// settings (with its hash from <file>.sha256). Throws BladUruchomienia.
ZasobyStrony przygotujStrone(const KonfiguracjaAplikacji& konfiguracja, const UstawieniaUruchomienia& ustawienia);

// The world data fetch of this build's scope over `klient`, and the cache
// file in the profile of the user's folders (none without them).
std::unique_ptr<DaneSwiataHosta> przygotujDaneSwiata(const UstawieniaUruchomienia& ustawienia,
                                                     std::shared_ptr<const KlientHttp> klient,
                                                     const std::optional<FolderyUzytkownika>& foldery);

// The world data fetch's HTTP client with the run's test settings. Throws
// BladUruchomienia for a test server that is not on loopback.
std::shared_ptr<const KlientHttp> przygotujKlientaHttp(const UstawieniaUruchomienia& ustawienia,
                                                       const Zaplecze& zaplecze);

// Registers everything with the platform (made by zaplecze.platforma) and
// runs it; returns the exit status. Throws BladUruchomienia.
int uruchomTykacza(Platforma& platforma, const UstawieniaUruchomienia& ustawienia, const Zaplecze& zaplecze);

}  // namespace tykacz::host
