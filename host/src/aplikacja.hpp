// The host's start-up: what it registers with the platform, in which order,
// and the rule that closing the window only hides it.
#pragma once

#include "dialogi.hpp"
#include "platforma.hpp"
#include "polecenia.hpp"
#include "powiadomienia.hpp"
#include "zasobnik.hpp"

#include <filesystem>
#include <memory>

namespace tykacz::host {

// What the commands reach besides the window; either may be missing (a
// command then does its checks and nothing else).
struct Rozszerzenia {
    std::unique_ptr<Powiadomienia> powiadomienia;
    std::unique_ptr<Zasobnik> zasobnik;
};

// The commands the page may call.
Polecenia utworzPolecenia(Platforma& platforma, Rozszerzenia& rozszerzenia);

// The page the window gets: the embedded one, or the test page named in the
// settings (with its hash from <file>.sha256). Throws BladUruchomienia.
ZasobyStrony przygotujStrone(const KonfiguracjaAplikacji& konfiguracja, const UstawieniaUruchomienia& ustawienia);

// How the backend of this build makes the extensions (main gives its own,
// so the neutral part links without a backend).
struct Zaplecze {
    std::function<std::unique_ptr<Powiadomienia>(Platforma&, const KonfiguracjaAplikacji&, std::function<void()>)>
        powiadomienia;
    std::function<void(const KonfiguracjaAplikacji&)> tozsamosc;
    std::function<std::unique_ptr<Zasobnik>(Platforma&, const OpisZasobnika&, std::function<void()>,
                                            std::function<void(std::string_view)>)>
        zasobnik;
    // The page's dialogs as the window's own; missing: only test answers.
    std::function<std::unique_ptr<Dialogi>()> dialogi;
    // Where the world data cache file lives; missing: no cache file.
    std::function<std::filesystem::path(const KonfiguracjaAplikacji&, const UstawieniaUruchomienia&)> plikCacheDanych;
};

struct DaneSwiataHosta;

// The world data fetch of this build's scope with the run's test settings,
// and the cache file where the backend keeps it. Throws BladUruchomienia for
// a test server that is not on loopback.
std::unique_ptr<DaneSwiataHosta> przygotujDaneSwiata(const UstawieniaUruchomienia& ustawienia,
                                                     const Zaplecze& zaplecze);

// Registers everything with the platform and runs it; returns the exit
// status. Throws BladUruchomienia.
int uruchomTykacza(Platforma& platforma, const UstawieniaUruchomienia& ustawienia, const Zaplecze& zaplecze);

}  // namespace tykacz::host
