// How far this computer's clock is from the game server's: a few light GETs
// of a page of the game through the world data fetch (so within its scope,
// every redirect checked), their `Date` headers read by the core's estimator.
#pragma once

#include "siec/pobieranie.h"

#include "swiat/zegar.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tykacz::host {

struct UstawieniaPomiaruZegara {
    int probki = 5;
    // 1.2 s apart, each answer's second is cut at a phase 0.2 s further on.
    std::chrono::milliseconds odstep{1'200};
    long limitCzasuMs = 5'000;  // per request: a slower answer says little
    std::size_t limitCiala = MB;
};

// The fetch for measuring: the same scope and client, lighter limits.
std::shared_ptr<const Pobieranie> pobieranieDoPomiaru(const Pobieranie& pobieranie,
                                                      const UstawieniaPomiaruZegara& ustawienia);

// The computer's clock, as the page reads it (ms since the epoch).
Chwila zegarKomputera();

// Blocks for the whole series, so never on the main thread. A request that
// fails or has no `Date` is simply not a sample. None without one.
std::optional<swiat::OcenaZegara> zmierzZegarGry(const Pobieranie& pobieranie, const std::string& adres,
                                                const UstawieniaPomiaruZegara& ustawienia,
                                                const std::function<Chwila()>& zegar = zegarKomputera);

// {przesuniecie, niepewnosc, probki} in ms, or null.
nlohmann::json ocenaDoJson(const std::optional<swiat::OcenaZegara>& ocena);

}  // namespace tykacz::host
