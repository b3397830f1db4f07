/*
 * Samples the game server's clock by timing a series of GETs and pairing each `Date` header with
 * the local times around it. The samples go to the core's estimator together, and its result can
 * then be turned into JSON for the page.
 */
#include "siec/zegar_gry.h"

#include "ui/protokol_mostu.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace tykacz::host {

std::shared_ptr<const Pobieranie> pobieranieDoPomiaru(const Pobieranie& pobieranie,
                                                      const UstawieniaPomiaruZegara& ustawienia) {
    UstawieniaPobierania u = pobieranie.ustawienia();
    u.limitCzasuMs = ustawienia.limitCzasuMs;
    // One value bounds both the received and the unpacked bytes, so a small gzip body cannot grow
    // past it.
    u.limitCiala = u.limitRozpakowanych = ustawienia.limitCiala;
    return std::make_shared<const Pobieranie>(std::move(u), pobieranie.klient());
}

Chwila zegarKomputera() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::optional<swiat::OcenaZegara> zmierzZegarGry(const Pobieranie& pobieranie, const std::string& adres,
                                                const UstawieniaPomiaruZegara& ustawienia,
                                                const std::function<Chwila()>& zegar) {
    std::vector<swiat::ProbkaZegara> probki;
    for (int i = 0; i < ustawienia.probki; ++i) {
        // Pauses only between requests: 5 samples at 1200 ms wait 4.8 s in all, plus the requests
        // themselves.
        if (i > 0) std::this_thread::sleep_for(ustawienia.odstep);
        // The two readings bracket the whole request, redirects included, so a slow answer widens
        // the interval handed to the estimator.
        const Chwila wyslano = zegar();
        const auto wynik = pobieranie.pobierz(adres, {});
        const Chwila odebrano = zegar();
        if (!wynik.udany()) continue;
        const auto& naglowki = wynik.wartosc->naglowki;
        // An exact lower-case match is enough because `pobierz` returns header names in lower
        // case.
        const auto data = std::find_if(naglowki.begin(), naglowki.end(), [](const auto& n) { return n.first == "date"; });
        if (data != naglowki.end()) probki.push_back({wyslano, odebrano, data->second});
    }
    return swiat::ocenZegar(probki);
}

nlohmann::json ocenaDoJson(const std::optional<swiat::OcenaZegara>& ocena) {
    if (!ocena) return nullptr;
    return {{std::string(protokol::ARG_PRZESUNIECIE), ocena->przesuniecie},
            {std::string(protokol::ARG_NIEPEWNOSC), ocena->niepewnosc},
            {std::string(protokol::ARG_PROBKI), ocena->probki}};
}

}  // namespace tykacz::host
