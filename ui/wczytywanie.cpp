/*
 * Turns schedule text into a prepared list of orders and merges further texts into it, without
 * touching storage. Both paths start in przygotuj: zaladuj rebuilds a session from one text or its
 * stored parts, and dolacz adds a text to a loaded list. Both pass added orders through nowePoza
 * and take a merged key from kluczPolaczonej, so merge and restart derive it the same way.
 */
#include "ui/wczytywanie.h"

#include <set>
#include <utility>

#include "rozpiska/parse.h"
#include "silnik/dzwonienie.h"
#include "silnik/edycje.h"
#include "silnik/punkty.h"
#include "silnik/store.h"
#include "wspolne/json.h"

using namespace tykacz::rozpiska;
using namespace tykacz::silnik;

namespace tykacz::ui {

namespace {

// A pasted planner schedule's dates take the year that puts them nearest to
// the paste, so the fixed year of the options is never used.
OpcjeParsowania opcjeWklejenia(Chwila t) {
    OpcjeParsowania opcje;
    opcje.teraz = t;
    return opcje;
}

}  // namespace

std::vector<Rozkaz> uzupelnijCzasyWejscia(std::vector<Rozkaz> rozkazy) {
    return dolaczWyliczonyPrzelot(std::move(rozkazy));
}

std::optional<Przygotowana> przygotuj(const std::string& tekst, Chwila t) {
    auto wynik = parsuj(tekst, opcjeWklejenia(t));
    if (!wynik.format || wynik.rozkazy.empty()) return std::nullopt;
    // The key is taken from the orders as parsed, before the next line moves them out and fills in
    // times; kluczPolaczonej also keys a bare parse.
    Przygotowana p{*wynik.format, store::kluczRozpiski(wynik.rozkazy), {}};
    p.rozkazy = uzupelnijCzasyWejscia(zapamietajPrzelot(sugerujCzasy(std::move(wynik.rozkazy))));
    return p;
}

// With (A, 100) on the list, adding (A, 100) and (A, 200) returns only (A, 200). The set holds
// just the present orders, so equal ones within the added text all pass.
std::vector<Rozkaz> nowePoza(const std::vector<Rozkaz>& obecne, std::vector<Rozkaz> dodawane) {
    std::set<std::pair<std::string, Chwila>> znane;
    for (const auto& r : obecne) znane.emplace(r.url, r.oknoOd);
    std::vector<Rozkaz> nowe;
    for (auto& r : dodawane) {
        if (znane.count({r.url, r.oknoOd})) continue;
        r.status = STATUS_DOMYSLNY;
        r.trybAlarmu = TRYB_DOMYSLNY;
        nowe.push_back(std::move(r));
    }
    return nowe;
}

std::string kluczPolaczonej(const std::string& tekst, const std::string& kluczPierwszej, Chwila t) {
    const auto wynik = parsuj(tekst, opcjeWklejenia(t));
    if (!wynik.format || wynik.rozkazy.empty()) return kluczPierwszej;
    return store::kluczRozpiski(wynik.rozkazy);
}

std::vector<std::string> czesciSesji(const std::optional<std::string>& zapis, const std::string& tekst) {
    std::vector<std::string> czesci;
    if (!zapis) return czesci;
    // With exceptions off, malformed JSON gives a discarded value, which is no array and so ends
    // in the empty result below.
    const auto j = Json::parse(*zapis, nullptr, false);
    if (!j.is_array() || j.size() < 2) return czesci;
    std::string razem;
    for (const auto& c : j) {
        if (!c.is_string()) return {};
        // The first part gets no separator: "a" and "b" join into "a\nb", the same joint that
        // dolacz makes.
        if (!czesci.empty()) razem += '\n';
        razem += c.get<std::string>();
        czesci.push_back(c.get<std::string>());
    }
    // Parts that belong to another text are dropped, and zaladuj then parses the text as a whole.
    if (razem != tekst) return {};
    return czesci;
}

std::optional<Ladowanie> zaladuj(const std::string& tekst, const std::vector<std::string>& czesci, Chwila t) {
    auto p = przygotuj(czesci.empty() ? tekst : czesci.front(), t);
    if (!p) return std::nullopt;
    Ladowanie l{p->format, p->klucz, std::move(p->rozkazy), {tekst}};
    // The first part must parse or the load has already failed; a later part that does not is
    // skipped.
    if (czesci.size() > 1) {
        // A merged session: the schedules merged again in their order.
        for (std::size_t i = 1; i < czesci.size(); ++i)
            if (auto dalej = przygotuj(czesci[i], t))
                for (auto& r : nowePoza(l.rozkazy, std::move(dalej->rozkazy))) l.rozkazy.push_back(std::move(r));
        l.klucz = kluczPolaczonej(tekst, p->klucz, t);
        l.czesci = czesci;
    }
    return l;
}

WynikDolaczenia dolacz(const Zaladowane& obecne, const std::string& tekst, Chwila t, const OpcjeStanu& opcje) {
    auto p = przygotuj(tekst, t);
    if (!p) return {std::nullopt, std::string(BLAD_ROZPISKI)};
    // Counted before the orders are moved out: 5 parsed with 3 new gives 2 skipped.
    const int sparsowane = static_cast<int>(p->rozkazy.size());

    auto dodane = nowePoza(obecne.rozkazy, std::move(p->rozkazy));
    if (dodane.empty()) return {std::nullopt, std::string(BLAD_WSZYSTKIE_OBECNE)};

    Dolaczenie d;
    d.format = p->format;
    d.ile = static_cast<int>(dodane.size());
    d.pominieto = sparsowane - d.ile;
    // A copy, since obecne only refers to the caller's list, which stays unchanged.
    auto wszystkie = obecne.rozkazy;
    for (auto& r : dodane) wszystkie.push_back(std::move(r));
    d.rozkazy = przenumeruj(przygotujPoWczytaniu(std::move(wszystkie), t, opcje));
    if (obecne.tekst.empty()) {
        d.tekst = tekst;
        d.czesci = {tekst};
    } else {
        d.tekst = obecne.tekst + "\n" + tekst;
        d.czesci = obecne.czesci;
        d.czesci.push_back(tekst);
    }
    // The progress moves to the key that a restart looks it up under.
    const std::string kluczPierwszej = obecne.klucz.value_or(p->klucz);
    // A text added to an empty session is the only part and keeps its own key.
    d.klucz = d.czesci.size() > 1 ? kluczPolaczonej(d.tekst, kluczPierwszej, t) : p->klucz;
    return {std::move(d), {}};
}

}  // namespace tykacz::ui
