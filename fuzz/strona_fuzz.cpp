// libFuzzer target: the page controller in a document of the page's own
// markup, driven by a random sequence of pastes, clicks, keys, clock steps and
// jumps, storage failures and reloads. After every step the plan must hold:
// numbers 1..n, every order in exactly one tab; across the loop's ticks no mark
// disappears and no order rings twice for one state.
//
// Input: the text to paste, a NUL, then the steps, one byte each (some take
// the next byte as their argument). Seeds: korpus_strona/, a sample schedule
// with a few steps behind it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/ui/atrapa_srodowiska.h"
#include "silnik/dzwonienie.h"
#include "ui/alarmy.h"
#include "ui/plan.h"
#include "ui/strona.h"

using namespace tykacz;
using namespace tykacz::rozpiska;
using namespace tykacz::silnik;

namespace {

// 15 December 2026, 22:38 in Warsaw: the sample schedules' orders lie around it.
constexpr Chwila START = 1'797'370'680'000;

const testy::AtrapaSrodowiska& dokument() {
    static const auto d = testy::AtrapaSrodowiska::zeZnacznikow(TYKACZ_KATALOG_ZRODEL "/narzedzia/tykacz/index.html");
    return d;
}

bool maSladNazwy(const Rozkaz& r, const std::string& stan) {
    const auto& l = slady(r);
    return std::find(l.begin(), l.end(), stan) != l.end();
}

[[noreturn]] void blad(const std::string& co) {
    std::cerr << "naruszenie: " << co << std::endl;
    std::abort();
}

void sprawdzPlan(const std::vector<Rozkaz>& rozkazy) {
    std::set<NrRozkazu> numery;
    for (const Rozkaz& r : rozkazy) {
        if (!r.nr) blad("an order has no number");
        numery.insert(*r.nr);
    }
    if (numery.size() != rozkazy.size()) blad("a number repeats");
    NrRozkazu oczekiwany = 1;
    for (const NrRozkazu nr : numery)
        if (nr != oczekiwany++) blad("numbers are not 1..n");
    const ui::Zakladki z = ui::podzielNaZakladki(rozkazy);
    if (z.plan.size() + z.zrealizowane.size() != rozkazy.size()) blad("an order is in no tab or in two");
}

struct Przebieg {
    testy::AtrapaSrodowiska s = dokument();
    std::unique_ptr<ui::Strona> strona;

    Przebieg() {
        s.zegar = START;
        s.host = true;
        uruchom();
    }
    void uruchom() {
        strona = std::make_unique<ui::Strona>(s);
        strona->uruchom();
    }
    // A restart: what storage kept comes back in a fresh document.
    void odswiez() {
        strona.reset();
        s.timery.clear();
        s.obsluga = nullptr;
        s.elementy = dokument().elementy;
        uruchom();
    }
    void wklej(const std::string& tekst, const char* przycisk) {
        if (!s.maElement("wejscie")) return;
        s.elementy.at("wejscie").wartosc = tekst;
        s.zdarzenie("click", przycisk);
    }
    // The loop's ticks over `ms`, a second at a time (at most 64 ticks; a
    // longer move is a jump of the wall clock before the last of them).
    void uplyw(Chwila ms) {
        const auto przed = strona->stan().rozkazy;
        const std::size_t zdarzenPrzed = s.zdarzeniaDokumentu.size();
        const int tykniec = static_cast<int>(std::min<Chwila>(std::max<Chwila>(std::llabs(ms) / 1000, 1), 64));
        s.zegar += ms - (tykniec - 1) * 1000;
        for (int i = 0; i < tykniec; ++i) {
            if (i > 0) s.zegar += 1000;
            strona->tik();
        }
        const auto& po = strona->stan().rozkazy;
        if (po.size() != przed.size()) blad("a tick changed the number of orders");
        std::set<std::pair<double, std::string>> zadzwonione;
        for (std::size_t i = zdarzenPrzed; i < s.zdarzeniaDokumentu.size(); ++i) {
            const auto& [nazwa, szczegoly] = s.zdarzeniaDokumentu[i];
            if (nazwa != ui::ZDARZENIE_ALARMU) continue;
            const double nr = szczegoly["rozkaz"]["nr"].get<double>();
            const std::string stan = szczegoly["stan"].get<std::string>();
            if (!zadzwonione.insert({nr, stan}).second) blad("an order rang twice for one state in a tick");
            for (const Rozkaz& r : przed)
                if (r.nr == nr && maSladNazwy(r, stan)) blad("an order rang again for a state it had rung");
        }
        for (std::size_t i = 0; i < po.size(); ++i) {
            for (const std::string& slad : slady(przed[i]))
                if (!maSladNazwy(po[i], slad)) blad("a tick took a ringing mark away");
        }
    }
};

// A click on a button of an order's details, as the list routes it.
void akcjaRozkazu(testy::AtrapaSrodowiska& s, const char* akcja, int nr) {
    ui::Zdarzenie z;
    z.rodzaj = "click";
    ui::ElementZdarzenia przycisk;
    przycisk.tag = "BUTTON";
    przycisk.atrybuty = {{"data-akcja", akcja}};
    ui::ElementZdarzenia panel;
    panel.tag = "DIV";
    panel.klasy = {"szczegoly"};
    panel.atrybuty = {{"class", "szczegoly"}, {"data-nr", std::to_string(nr)}};
    z.droga = {przycisk, panel};
    if (s.maElement("lista")) z.droga.push_back(s.elementDrogi("lista"));
    if (s.obsluga) s.obsluga(z);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dane, std::size_t rozmiar) {
    const std::string wejscie(reinterpret_cast<const char*>(dane), rozmiar);
    const std::size_t nul = wejscie.find('\0');
    const std::string tekst = wejscie.substr(0, nul);
    const std::string kroki = nul == std::string::npos ? std::string("\x00", 1) : wejscie.substr(nul + 1);

    Przebieg p;
    static const char* const AKCJE[] = {"zrobione", "cofnij", "priorytet", "usun", "edytuj", "anuluj"};
    static const char* const KLAWISZE[] = {"ArrowDown", "ArrowUp", "Enter", " ", "Escape", "Delete", "z", "Home"};
    for (std::size_t i = 0; i < kroki.size() && i < 256; ++i) {
        const auto krok = static_cast<std::uint8_t>(kroki[i]);
        const auto arg = static_cast<std::uint8_t>(i + 1 < kroki.size() ? kroki[i + 1] : 0);
        switch (krok % 10) {
            case 0: p.wklej(tekst, "wczytaj"); break;
            case 1: p.wklej(tekst.substr(0, tekst.size() * arg / 256), "dodaj"); ++i; break;
            case 2: {  // a click anywhere the document has an id
                auto it = p.s.elementy.begin();
                std::advance(it, arg % p.s.elementy.size());
                const std::string id = it->first;
                p.s.zdarzenie("click", id);
                ++i;
                break;
            }
            case 3: {
                const auto& rozkazy = p.strona->stan().rozkazy;
                const int nr = rozkazy.empty() ? 1 : rozkazy[arg % rozkazy.size()].nr.value_or(1);
                akcjaRozkazu(p.s, AKCJE[(arg / 16) % 6], nr);
                ++i;
                break;
            }
            case 4: p.s.zdarzenie("keydown", "", "", KLAWISZE[arg % 8]); ++i; break;
            case 5: p.uplyw(1000 * (1 + arg % 16)); ++i; break;
            case 6: p.uplyw((static_cast<Chwila>(arg) - 128) * 60'000); ++i; break;  // a jump of up to two hours either way
            case 7: p.s.zapisZawodzi = !p.s.zapisZawodzi; break;
            case 8: p.odswiez(); break;
            case 9: p.s.uplywCzasu(); break;
        }
        sprawdzPlan(p.strona->stan().rozkazy);
    }
    return 0;
}
