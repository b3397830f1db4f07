// The planner format: a table whose rows give the leading unit, both
// villages, the send second as day, month and time without a year, and the
// link with the troops.
#include "rozpiska/parse.h"
#include "rozpiska/skaner.h"
#include "wspolne/tekst.h"

namespace tykacz {

using namespace skaner;

namespace {

// "d.m h:m:s", every field of one or two digits, the first such place.
std::optional<Chwila> czasPlanera(std::string_view t, int rok) {
    for (std::size_t poz = 0; poz < t.size(); ++poz) {
        if (!cyfraAscii(t[poz])) continue;
        const std::size_t dzien = poleCyfr(t, poz, 1, 2);
        if (dzien == BRAK || !znakNa(t, dzien, '.')) continue;
        const std::size_t miesiac = poleCyfr(t, dzien + 1, 1, 2);
        if (miesiac == BRAK) continue;
        const std::size_t godzinaOd = pominBiale(t, miesiac);
        if (godzinaOd == miesiac) continue;
        const std::size_t godzina = poleCyfr(t, godzinaOd, 1, 2);
        if (godzina == BRAK || !znakNa(t, godzina, ':')) continue;
        const std::size_t minuta = poleCyfr(t, godzina + 1, 1, 2);
        if (minuta == BRAK || !znakNa(t, minuta, ':')) continue;
        const std::size_t sekunda = poleCyfrNaKoncu(t, minuta + 1, 1, 2);
        if (sekunda == BRAK) continue;
        const auto pole = [&](std::size_t od, std::size_t do_) { return wartoscCyfr(t.substr(od, do_ - od)); };
        return chwilaLokalna(rok, pole(dzien + 1, miesiac), pole(poz, dzien), pole(godzinaOd, godzina),
                             pole(godzina + 1, minuta), pole(minuta + 1, sekunda));
    }
    return std::nullopt;
}

}  // namespace

std::vector<Rozkaz> parsujPlaner(std::string_view tekst, const OpcjeParsowania& opcje) {
    std::vector<Rozkaz> rozkazy;
    for (const std::string& wiersz : wierszeTabeli(tekst)) {
        const auto k = komorki(wiersz);
        if (k.size() < 5) continue;
        const auto link = tekstUrl(k[4]);
        const auto czas = czasPlanera(k[3], opcje.rok);
        if (!link || !czas) continue;

        Rozkaz r;
        r.nr = static_cast<double>(rozkazy.size() + 1);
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

}  // namespace tykacz
