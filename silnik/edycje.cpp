/*
 * Applies edits to lists taken by value, so a caller that wants to keep its old list passes a
 * copy. Single-order edits go through zmien and group edits through zmienWiele, which both select
 * by number. Send time, arrival and ringing marks are changed together, because czasPrzelotu falls
 * back on the difference between arrival and send time when no travel time is stored. At loading,
 * zapamietajPrzelot fixes travel times from the given arrivals, then dolaczWyliczonyPrzelot fills
 * in orders that have neither.
 */
#include "silnik/edycje.h"

#include <algorithm>
#include <cmath>

#include "wspolne/czas_iso.h"
#include "silnik/dzwonienie.h"
#include "silnik/punkty.h"
#include "silnik/stany.h"

using namespace tykacz::rozpiska;
using namespace tykacz::dane;

namespace tykacz::silnik {

namespace {

// An instant moved by a number of milliseconds; a fraction of a millisecond
// is dropped, and a travel time from damaged data cannot carry the instant
// past what a date can hold.
Chwila przesun(Chwila t, double ms) {
    // `ms` must not be NaN: clamp would let it through to the integer cast. The callers here pass
    // only finite values.
    const double wynik = std::floor(static_cast<double>(t) + ms);
    const auto granica = static_cast<double>(NAJDALSZA_DATA);
    return static_cast<Chwila>(std::clamp(wynik, -granica, granica));
}

bool wsrod(const Numery& numery, std::optional<NrRozkazu> nr) {
    // An order without a number is never matched, so edits and removal by number pass it over.
    return nr && std::find(numery.begin(), numery.end(), *nr) != numery.end();
}

std::vector<Rozkaz> zmienWiele(std::vector<Rozkaz> rozkazy, const Numery& numery,
                               const std::function<void(Rozkaz&)>& zmiana) {
    // There is no stop at the first match: orders that share a number are all changed.
    for (Rozkaz& r : rozkazy)
        if (wsrod(numery, r.nr)) zmiana(r);
    return rozkazy;
}

void nadajTyp(Rozkaz& r, const std::string& typ) {
    // Only the first relabelling stores the old label; a second one would otherwise overwrite the
    // schedule's label with an edited one.
    if (!r.typOryginalny) r.typOryginalny = r.typ;
    r.typ = typ;
}

Rozkaz recznie(Rozkaz r, Chwila czas) {
    r = przesunieteCzasy(std::move(r), czas);
    r.reczny = true;
    r.rodzaj = Rodzaj::punkt;
    return r;
}

}  // namespace

std::vector<Rozkaz> zmien(std::vector<Rozkaz> rozkazy, NrRozkazu nr, const std::function<void(Rozkaz&)>& zmiana) {
    return zmienWiele(std::move(rozkazy), {nr}, zmiana);
}

std::vector<Rozkaz> odhacz(std::vector<Rozkaz> rozkazy, NrRozkazu nr) {
    return zmien(std::move(rozkazy), nr, [](Rozkaz& r) { r.status = Status::zrobiony; });
}

std::vector<Rozkaz> cofnij(std::vector<Rozkaz> rozkazy, NrRozkazu nr) {
    return zmien(std::move(rozkazy), nr, [](Rozkaz& r) {
        r = wyczyscSladyPoZmianie(std::move(r));
        r.status = Status::oczekuje;
    });
}

std::vector<Rozkaz> ustawTryb(std::vector<Rozkaz> rozkazy, const Numery& numery, TrybAlarmu tryb) {
    return zmienWiele(std::move(rozkazy), numery, [&](Rozkaz& r) { r.trybAlarmu = tryb; });
}

std::vector<Rozkaz> ustawPriorytet(std::vector<Rozkaz> rozkazy, const Numery& numery, bool priorytet) {
    return zmienWiele(std::move(rozkazy), numery, [&](Rozkaz& r) { r.priorytet = priorytet; });
}

std::vector<Rozkaz> ustawTyp(std::vector<Rozkaz> rozkazy, const Numery& numery, const std::string& typ) {
    return zmienWiele(std::move(rozkazy), numery, [&](Rozkaz& r) { nadajTyp(r, typ); });
}

Rozkaz przesunieteCzasy(Rozkaz r, Chwila czas) {
    // Taken before the send time is overwritten. With send time 1000 and arrival 5000, a move to
    // 1500 gives a shift of 500 and an arrival of 5500.
    const Chwila d = czas - r.czasStrzalu;
    r.czasStrzalu = czas;
    r.zadzwonione = std::vector<std::string>{};
    if (r.wejscieOd) {
        r.wejscieOd = *r.wejscieOd + d;
        if (r.wejscieDo) r.wejscieDo = *r.wejscieDo + d;
    }
    return r;
}

WynikEdycji ustawCzasRecznie(std::vector<Rozkaz> rozkazy, NrRozkazu nr, Chwila czas) {
    return {zmien(std::move(rozkazy), nr, [&](Rozkaz& r) { r = recznie(std::move(r), czas); }), std::nullopt};
}

WynikEdycji ustawWejscieRecznie(std::vector<Rozkaz> rozkazy, NrRozkazu nr, Chwila wejscie) {
    const auto it = std::find_if(rozkazy.begin(), rozkazy.end(), [&](const Rozkaz& r) { return r.nr == nr; });
    if (it == rozkazy.end()) return {std::move(rozkazy), std::nullopt};
    // Read before the list is moved into zmien, which leaves `it` unusable.
    const auto przelot = czasPrzelotu(*it);
    if (!przelot) return {std::move(rozkazy), std::string(BRAK_WEJSCIA)};

    return {zmien(std::move(rozkazy), nr,
                  [&](Rozkaz& r) {
                      // The arrival the order had; an order whose travel time
                      // is fixed but that holds no arrival start lands one
                      // travel time after its send time.
                      const Chwila bylo = r.wejscieOd.value_or(przesun(r.czasStrzalu, *przelot));
                      // The arrival end moves by this shift, so the arrival keeps its length. With
                      // arrival 5000 to 6000 and travel time 4000, a new arrival of 5500 gives
                      // send time 1500 and arrival end 6500.
                      const Chwila przesuniecie = wejscie - bylo;
                      r.przelotMs = *przelot;
                      r.czasStrzalu = przesun(wejscie, -*przelot);
                      r.reczny = true;
                      r.rodzaj = Rodzaj::punkt;
                      r.zadzwonione = std::vector<std::string>{};
                      r.wejscieOd = wejscie;
                      if (r.wejscieDo) r.wejscieDo = *r.wejscieDo + przesuniecie;
                  }),
            std::nullopt};
}

std::vector<Rozkaz> zapiszEdycje(std::vector<Rozkaz> rozkazy, NrRozkazu nr, const ZmianyEdycji& zmiany) {
    return zmien(std::move(rozkazy), nr, [&](Rozkaz& r) {
        if (zmiany.rodzaj == Rodzaj::punkt) {
            r = recznie(std::move(r), zmiany.czasStrzalu);
            if (zmiany.trybAlarmu) r.trybAlarmu = *zmiany.trybAlarmu;
        } else {
            const auto przelot = czasPrzelotu(r);
            // A copy with the new bounds, since punktDla reads the window from the order. A window
            // from 0 to 1,000,000 gets its point at 700,000, the default 300,000 before the end;
            // one from 0 to 400,000 is too short for that and gets its middle, 200,000.
            Rozkaz okno = r;
            okno.oknoOd = zmiany.oknoOd;
            okno.oknoDo = zmiany.oknoDo;
            // The window's own point, as a schedule's window gets it; it is
            // not grouped with other orders again.
            const Chwila czas = punktDla(okno);
            if (zmiany.trybAlarmu) r.trybAlarmu = *zmiany.trybAlarmu;
            r = przesunieteCzasy(std::move(r), czas);
            // Stores a travel time that so far was only implied by the arrival, so later edits
            // read a constant.
            if (przelot) r.przelotMs = *przelot;
            r.rodzaj = Rodzaj::okno;
            r.reczny = false;
            r.oknoOd = zmiany.oknoOd;
            r.oknoDo = zmiany.oknoDo;
        }
        if (zmiany.typ) nadajTyp(r, *zmiany.typ);
    });
}

std::optional<double> czasPrzelotu(const Rozkaz& r) {
    // A stored value that is not finite counts as absent, and the arrival decides instead.
    if (r.przelotMs && std::isfinite(*r.przelotMs)) return *r.przelotMs;
    if (!r.wejscieOd) return std::nullopt;
    // Paired with the current send time, never the window start: loading and
    // every edit move the two together.
    return static_cast<double>(*r.wejscieOd - r.czasStrzalu);
}

std::vector<Rozkaz> zapamietajPrzelot(std::vector<Rozkaz> rozkazy) {
    for (Rozkaz& r : rozkazy) {
        // Orders with a fixed travel time are skipped, so a second pass over the list does not
        // shift their arrivals again.
        if ((r.przelotMs && std::isfinite(*r.przelotMs)) || !r.wejscieOd) continue;
        // The arrival still belongs to the window start here, not to the suggested time. With
        // window start 1000, arrival 5000 and suggested time 3000, the travel time is 4000 and the
        // arrival becomes 7000.
        r.przelotMs = static_cast<double>(*r.wejscieOd - r.oknoOd);
        // The arrival as it lands when sent at the suggested time.
        const Chwila korekta = r.czasStrzalu - r.oknoOd;
        r.wejscieOd = *r.wejscieOd + korekta;
        if (r.wejscieDo) r.wejscieDo = *r.wejscieDo + korekta;
    }
    return rozkazy;
}

std::vector<Rozkaz> dolaczWyliczonyPrzelot(std::vector<Rozkaz> rozkazy, const OpcjeWyliczenia& opcje) {
    for (Rozkaz& r : rozkazy) {
        if (r.wejscieOd || (r.przelotMs && std::isfinite(*r.przelotMs))) continue;
        DanePrzelotu dane{r.zrodlo, r.cel, opcje.skladZUrl(r.url)};
        if (opcje.predkosci) dane.predkosci = opcje.predkosci;
        const auto przelot = opcje.przelotMs(dane);
        // Without a usable result the order stays as it was, with no arrival, and
        // ustawWejscieRecznie answers with BRAK_WEJSCIA.
        if (!przelot || !std::isfinite(*przelot)) continue;
        r.przelotMs = *przelot;
        r.wejscieOd = r.wejscieDo = przesun(r.czasStrzalu, *przelot);
        r.wejscieWyliczone = true;
    }
    return rozkazy;
}

CzasyRozkazu czasyRozkazu(const Rozkaz& r) {
    CzasyRozkazu c;
    c.punkt = czyPunktowy(r);
    // A point is an interval of zero length, so both kinds take the same path below: a window from
    // 1000 to 3000 with travel time 4000 arrives from 5000 to 7000.
    c.wyjscie = c.punkt ? Przedzial{r.czasStrzalu, r.czasStrzalu} : Przedzial{r.oknoOd, r.oknoDo};
    // Computed from the travel time: the arrival fields follow the suggested
    // send time and do not describe a window.
    if (const auto przelot = czasPrzelotu(r))
        c.wejscie = Przedzial{przesun(c.wyjscie.od, *przelot), przesun(c.wyjscie.do_, *przelot)};
    return c;
}

std::vector<Rozkaz> przenumeruj(std::vector<Rozkaz> rozkazy) {
    // An order without a number goes after the numbered ones of its time.
    const auto przed = [](const Rozkaz& a, const Rozkaz& b) {
        if (a.czasStrzalu != b.czasStrzalu) return a.czasStrzalu < b.czasStrzalu;
        return numerWczesniej(a.nr, b.nr);
    };
    std::stable_sort(rozkazy.begin(), rozkazy.end(), przed);
    // Old numbers serve as the tie-break in the sort and are overwritten only afterwards. Numbers
    // a caller noted earlier may now name other orders.
    for (std::size_t i = 0; i < rozkazy.size(); ++i) rozkazy[i].nr = static_cast<NrRozkazu>(i + 1);
    return rozkazy;
}

std::vector<Rozkaz> usun(std::vector<Rozkaz> rozkazy, const Numery& numery) {
    std::erase_if(rozkazy, [&](const Rozkaz& r) { return wsrod(numery, r.nr); });
    return rozkazy;
}

}  // namespace tykacz::silnik
