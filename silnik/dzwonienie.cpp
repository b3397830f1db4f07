/*
 * Finds the orders that must signal now and keeps the record of what has sounded on the orders
 * themselves. doZadzwonienia only reports pairs; until the caller hands them to oznaczZadzwonione,
 * the same pairs come back on each call while the state lasts. The marks are state names, so a
 * mark and a state are compared through nazwaStanu.
 */
#include "silnik/dzwonienie.h"

#include <algorithm>
#include <unordered_map>

using namespace tykacz::rozpiska;

namespace tykacz::silnik {

const std::vector<std::string>& slady(const Rozkaz& r) {
    // Static, because the function returns a reference that must outlive the call; otherwise the
    // reference points into `r` and lives only as long as its list does.
    static const std::vector<std::string> BRAK;
    return r.zadzwonione ? *r.zadzwonione : BRAK;
}

bool maSlad(const Rozkaz& r, Stan s) {
    const auto& lista = slady(r);
    return std::find(lista.begin(), lista.end(), nazwaStanu(s)) != lista.end();
}

namespace {

Rozkaz zeSladem(Rozkaz r, Stan s) {
    std::vector<std::string> nowe = slady(r);
    nowe.emplace_back(nazwaStanu(s));
    r.zadzwonione = std::move(nowe);
    return r;
}

}  // namespace

bool dzwoniacy(Stan s) { return std::find(std::begin(STANY_DZWONIACE), std::end(STANY_DZWONIACE), s) != std::end(STANY_DZWONIACE); }

std::vector<Para> doZadzwonienia(const std::vector<Rozkaz>& rozkazy, Chwila teraz, const OpcjeStanu& opcje) {
    std::vector<Para> pary;
    for (std::size_t i = 0; i < rozkazy.size(); ++i) {
        const Rozkaz& r = rozkazy[i];
        // Only the current state counts: after a clock jump the skipped
        // states are not replayed.
        const Stan s = stanRozkazu(r, teraz, opcje);
        if (dzwoniacy(s) && !maSlad(r, s)) pary.push_back({r, s, i});
    }
    return pary;
}

std::vector<Rozkaz> oznaczZadzwonione(std::vector<Rozkaz> rozkazy, const std::vector<Para>& pary) {
    std::unordered_map<std::size_t, Stan> wgPozycji;
    std::unordered_map<NrRozkazu, Stan> wgNumeru;
    // A pair whose position does not fit and whose order has no number ends up in neither map and
    // marks nothing.
    for (const Para& p : pary) {
        // No number yet on both sides is still the same order's number.
        if (p.pozycja < rozkazy.size() && rozkazy[p.pozycja].nr == p.rozkaz.nr)
            wgPozycji.insert_or_assign(p.pozycja, p.stan);
        else if (p.rozkaz.nr)
            wgNumeru.insert_or_assign(*p.rozkaz.nr, p.stan);  // the last pair for this number wins
    }
    for (std::size_t i = 0; i < rozkazy.size(); ++i) {
        // The position is tried before the number, so an order gains at most one mark per call.
        if (const auto it = wgPozycji.find(i); it != wgPozycji.end())
            rozkazy[i] = zeSladem(std::move(rozkazy[i]), it->second);
        else if (const auto jt = rozkazy[i].nr ? wgNumeru.find(*rozkazy[i].nr) : wgNumeru.end(); jt != wgNumeru.end())
            rozkazy[i] = zeSladem(std::move(rozkazy[i]), jt->second);
    }
    return rozkazy;
}

Rozkaz wyczyscSladyPoZmianie(Rozkaz r) {
    r.zadzwonione = std::vector<std::string>{};
    return r;
}

// Orders found open or late at loading are marked as if they had already rung, which keeps old
// events quiet. Stan::alarm is left out on purpose: an order loaded in the middle of its alarm
// still rings.
std::vector<Rozkaz> przygotujPoWczytaniu(std::vector<Rozkaz> rozkazy, Chwila teraz, const OpcjeStanu& opcje) {
    for (Rozkaz& r : rozkazy) {
        if (czyZrobiony(r)) continue;
        const Stan s = stanRozkazu(r, teraz, opcje);
        if ((s == Stan::spozniony || s == Stan::mozna) && !maSlad(r, s)) r = zeSladem(std::move(r), s);
    }
    return rozkazy;
}

bool uciszycPetle(const std::vector<Rozkaz>& rozkazy, Chwila teraz, const OpcjeStanu& opcje, bool petla) {
    if (!petla) return false;
    // An empty list has nothing in alarm, so a looping sound is told to stop.
    return std::none_of(rozkazy.begin(), rozkazy.end(),
                        [&](const Rozkaz& r) { return stanRozkazu(r, teraz, opcje) == Stan::alarm; });
}

}  // namespace tykacz::silnik
