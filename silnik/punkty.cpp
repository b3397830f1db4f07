#include "silnik/punkty.h"

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace tykacz::rozpiska;

namespace tykacz::silnik {

Chwila punktDla(const Rozkaz& r, double buforMs) {
    const double dlugosc = static_cast<double>(r.oknoDo - r.oknoOd);
    const double bufor = std::min(buforMs, dlugosc / 2);
    // Half a millisecond of an odd window is dropped.
    return static_cast<Chwila>(std::floor(static_cast<double>(r.oknoDo) - bufor));
}

namespace {

bool zawiera(const Rozkaz& r, Chwila t) { return r.oknoOd <= t && t <= r.oknoDo; }

}  // namespace

std::vector<Rozkaz> sugerujCzasy(std::vector<Rozkaz> rozkazy, const OpcjeSugestii& opcje) {
    // Orders still to cover are tracked one by one (not by number: two pasted
    // schedules may both number from 1).
    std::vector<bool> doPokrycia(rozkazy.size());
    for (std::size_t i = 0; i < rozkazy.size(); ++i) doPokrycia[i] = opcje.przeliczReczne || !rozkazy[i].reczny;

    if (!opcje.przeliczReczne) {
        // Hand-set points first, latest first: an order whose window holds
        // several of them takes the latest.
        std::vector<Chwila> reczne;
        for (const auto& r : rozkazy)
            if (r.reczny) reczne.push_back(r.czasStrzalu);
        std::stable_sort(reczne.begin(), reczne.end(), std::greater<>());
        for (Chwila punkt : reczne) {
            for (std::size_t i = 0; i < rozkazy.size(); ++i) {
                if (doPokrycia[i] && zawiera(rozkazy[i], punkt)) {
                    rozkazy[i].czasStrzalu = punkt;
                    doPokrycia[i] = false;
                }
            }
        }
    }

    // The rest greedily by window end.
    std::vector<std::size_t> kolejnosc;
    for (std::size_t i = 0; i < rozkazy.size(); ++i)
        if (doPokrycia[i]) kolejnosc.push_back(i);
    std::stable_sort(kolejnosc.begin(), kolejnosc.end(),
                     [&](std::size_t a, std::size_t b) { return rozkazy[a].oknoDo < rozkazy[b].oknoDo; });
    for (std::size_t k = 0; k < kolejnosc.size(); ++k) {
        const std::size_t wziety = kolejnosc[k];
        if (!doPokrycia[wziety]) continue;
        const Chwila punkt = punktDla(rozkazy[wziety], opcje.buforMs);
        // Orders before k in this order have all been covered already.
        for (std::size_t m = k; m < kolejnosc.size(); ++m) {
            const std::size_t i = kolejnosc[m];
            if (doPokrycia[i] && zawiera(rozkazy[i], punkt)) {
                rozkazy[i].czasStrzalu = punkt;
                doPokrycia[i] = false;
            }
        }
    }
    return rozkazy;
}

std::map<Chwila, int> numeryGrup(const std::vector<Rozkaz>& rozkazy) {
    std::map<Chwila, int> ile;
    for (const auto& r : rozkazy) ++ile[r.czasStrzalu];
    std::map<Chwila, int> numery;
    int numer = 0;
    for (const auto& [czas, n] : ile)
        if (n >= 2) numery[czas] = ++numer;
    return numery;
}

}  // namespace tykacz::silnik
