// The planner format: a table whose rows give the leading unit, both
// villages, the send second as day, month and time without a year, and the
// link with the troops.
#include "rozpiska/parse.h"
#include "rozpiska/skaner.h"
#include "wspolne/tekst.h"

namespace tykacz::rozpiska {

using namespace skaner;

namespace {

// "d.m h:m:s" without a year, every field of one or two digits.
std::optional<Chwila> czasPlanera(std::string_view t, const OpcjeParsowania& opcje) {
    const auto p = pierwszyTermin(t, {'.', false, 1});
    if (!p) return std::nullopt;
    const auto wRoku = [&](long long rok) {
        return chwilaLokalna(rok, p->miesiac, p->dzien, p->godzina, p->minuta, p->sekunda);
    };
    if (!opcje.teraz) return wRoku(opcje.rok);
    const long long biezacy = polaLokalne(*opcje.teraz).rok;
    Chwila najblizsza = wRoku(biezacy);
    for (long long rok : {biezacy - 1, biezacy + 1}) {
        const Chwila t = wRoku(rok);
        const auto odleglosc = [&](Chwila c) { return c > *opcje.teraz ? c - *opcje.teraz : *opcje.teraz - c; };
        if (odleglosc(t) < odleglosc(najblizsza)) najblizsza = t;
    }
    return najblizsza;
}

}  // namespace

std::vector<Rozkaz> parsujPlaner(std::string_view tekst, const OpcjeParsowania& opcje) {
    std::vector<Rozkaz> rozkazy;
    for (const std::string& wiersz : wierszeTabeli(tekst)) {
        const auto k = komorki(wiersz);
        if (k.size() < 5) continue;
        const auto link = tekstUrl(k[4]);
        const auto czas = czasPlanera(k[3], opcje);
        if (!link || !czas) continue;

        Rozkaz r;
        r.nr = static_cast<NrRozkazu>(rozkazy.size() + 1);
        const std::string jednostka(przytnij(bezTagow(k[0])));
        // The planner names an order by its leading unit, which says more
        // than a guessed attack type.
        r.typ = jednostka.empty() ? "rozkaz" : jednostka;
        r.url = link->url;
        r.oknoOd = r.oknoDo = r.czasStrzalu = *czas;
        r.zrodlo = koordynaty(k[1]);
        r.cel = koordynaty(k[2]);
        rozkazy.push_back(std::move(r));
    }
    return posortujPoStarcie(std::move(rozkazy));
}

}  // namespace tykacz::rozpiska
