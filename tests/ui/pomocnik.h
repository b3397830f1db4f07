#pragma once
// The shared set-up of the page's tests: the document of the page's own
// markup, the sample schedules, the common instants, a paste, and a page
// started from a stored session.

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/ui/atrapa_srodowiska.h"
#include "ui/strona.h"

namespace tykacz::testy {

// 15 December 2026, 22:38:00 in Warsaw; the sample table's fake (order 3)
// goes at 22:41:03, so with a minute of lead time it rings at 22:40:03.
inline constexpr Chwila PRZED_FEJKIEM = 1'797'370'680'000;
inline constexpr Chwila ALARM_FEJKA = PRZED_FEJKIEM + 123'000;
inline constexpr Chwila PO_FEJKU = PRZED_FEJKIEM + 184'000;

// The document of the page's markup.
inline AtrapaSrodowiska dokumentStrony() {
    return AtrapaSrodowiska::zeZnacznikow(std::string(TYKACZ_KATALOG_TESTOW) + "/../narzedzia/tykacz/index.html");
}

// A sample schedule from przyklady/.
inline std::string przyklad(const char* nazwa) {
    std::ifstream plik(std::string(TYKACZ_KATALOG_TESTOW) + "/../przyklady/" + nazwa);
    std::stringstream bufor;
    bufor << plik.rdbuf();
    return bufor.str();
}

// The sample table's first two rows alone.
inline std::string dwaPierwsze() {
    const std::string t = przyklad("tabela.txt");
    const auto trzeci = t.find("[*]3");
    return t.substr(0, trzeci) + "[/table]\n";
}

// The text typed into the paste box and the button clicked.
inline void wklej(AtrapaSrodowiska& s, const std::string& tekst, const char* przycisk) {
    s.elementy.at("wejscie").wartosc = tekst;
    s.zdarzenie("click", przycisk);
}

// What a restart leaves of a page: its storage; the timers are gone and the
// document is the page's markup afresh.
inline void poRestarcie(AtrapaSrodowiska& s) {
    s.timery.clear();
    s.elementy = dokumentStrony().elementy;
}

// A page started in `s` as the page starts itself: events wired, the
// session restored, the loop running.
inline std::unique_ptr<ui::Strona> uruchom(AtrapaSrodowiska& s) {
    auto strona = std::make_unique<ui::Strona>(s);
    strona->uruchom();
    return strona;
}

// A page started from a stored session that holds `sesja` (a JSON object).
inline std::unique_ptr<ui::Strona> uruchomZSesja(AtrapaSrodowiska& s, const nlohmann::json& sesja) {
    s.magazyn["rozpiska:sesja"] = sesja.dump();
    return uruchom(s);
}

// A page in the document of its markup at PRZED_FEJKIEM, started, with the
// sample table pasted when asked.
struct StronaTestowa {
    AtrapaSrodowiska s = dokumentStrony();
    std::unique_ptr<ui::Strona> strona;

    explicit StronaTestowa(bool zTabela = false, bool host = false) {
        s.host = host;
        s.zegar = PRZED_FEJKIEM;
        strona = uruchom(s);
        if (zTabela) wklej(s, przyklad("tabela.txt"), "wczytaj");
    }
    const ui::StanStrony& stan() const { return strona->stan(); }
};

}  // namespace tykacz::testy
