#include "silnik/dzwonienie.h"

#include <algorithm>

using namespace tykacz::rozpiska;

namespace tykacz::silnik {

const std::vector<std::string>& slady(const Rozkaz& r) {
    static const std::vector<std::string> BRAK;
    return r.zadzwonione ? *r.zadzwonione : BRAK;
}

bool maSlad(const Rozkaz& r, Stan s) {
    const auto& lista = slady(r);
    return std::find(lista.begin(), lista.end(), nazwaStanu(s)) != lista.end();
}

namespace {

bool dzwoniacy(Stan s) { return std::find(std::begin(STANY_DZWONIACE), std::end(STANY_DZWONIACE), s) != std::end(STANY_DZWONIACE); }

Rozkaz zeSladem(Rozkaz r, Stan s) {
    std::vector<std::string> nowe = slady(r);
    nowe.emplace_back(nazwaStanu(s));
    r.zadzwonione = std::move(nowe);
    return r;
}

}  // namespace

std::vector<Para> doZadzwonienia(const std::vector<Rozkaz>& rozkazy, Chwila teraz, const OpcjeStanu& opcje) {
    std::vector<Para> pary;
    for (const Rozkaz& r : rozkazy) {
        // Only the current state counts: after a clock jump the skipped
        // states are not replayed.
        const Stan s = stanRozkazu(r, teraz, opcje);
        if (dzwoniacy(s) && !maSlad(r, s)) pary.push_back({r, s});
    }
    return pary;
}

std::vector<Rozkaz> oznaczZadzwonione(std::vector<Rozkaz> rozkazy, const std::vector<Para>& pary) {
    for (Rozkaz& r : rozkazy) {
        // The last pair for this number wins.
        const auto it = std::find_if(pary.rbegin(), pary.rend(), [&](const Para& p) { return p.rozkaz.nr == r.nr; });
        if (it != pary.rend()) r = zeSladem(std::move(r), it->stan);
    }
    return rozkazy;
}

Rozkaz wyczyscSladyPoZmianie(Rozkaz r) {
    r.zadzwonione = std::vector<std::string>{};
    return r;
}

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
    return std::none_of(rozkazy.begin(), rozkazy.end(),
                        [&](const Rozkaz& r) { return stanRozkazu(r, teraz, opcje) == Stan::alarm; });
}

}  // namespace tykacz::silnik
