// Entry points of the node module that times the world index in
// WebAssembly: the same generated world and the same work as the native
// benchmark (parse the three map files, build the index). The caller keeps
// the clock, so freeing the previous index stays outside what it times.
#include <optional>
#include <utility>

#include "bench/generator_swiata.h"
#include "swiat/indeks.h"
#include "swiat/cache_json.h"
#include "swiat/cache_zwarty.h"
#include "swiat/magazyn.h"

namespace {

const tykacz::generator::TekstySwiata* teksty = nullptr;
std::optional<tykacz::swiat::Indeks> indeks;
std::string zapisany;  // the store's cache as the page stores it

using namespace tykacz::swiat;

// A store whose transport answers at once with the world's three files.
Magazyn magazynZeSwiatem() {
    return utworzMagazyn(
        [](const std::string& url, const tykacz::swiat::Naglowki&, PoOdpowiedzi po) {
            const std::string& t = url.ends_with("village.txt.gz")  ? teksty->wioski
                                   : url.ends_with("player.txt.gz") ? teksty->gracze
                                                                    : teksty->wojowia;
            po(Wynik<OdpowiedzDanych>::ok({200, t, {{"etag", "\"abc\""}}}));
        },
        [] { return tykacz::Chwila{1'800'000'000'000}; });
}

int zapamietaj(Wynik<tykacz::swiat::Indeks>& w) {
    if (!w.udany()) return -1;
    indeks.emplace(std::move(*w.wartosc));
    return static_cast<int>(indeks->wgKoordynat().size());
}

}  // namespace

extern "C" {

// Generates the world once; gives its size in bytes.
double pomiar_przygotuj() {
    static const auto swiat = tykacz::generator::wygenerujSwiat();
    teksty = &swiat;
    return static_cast<double>(swiat.wioski.size() + swiat.gracze.size() + swiat.wojowia.size());
}

// Parses the three files and builds the index; gives the number of villages
// found by coordinates.
int pomiar_zbuduj() {
    indeks.emplace(tykacz::swiat::zbudujIndeks({tykacz::swiat::parsujWioski(teksty->wioski), tykacz::swiat::parsujGraczy(teksty->gracze),
                                         tykacz::swiat::parsujWojowia(teksty->wojowia)}));
    return static_cast<int>(indeks->wgKoordynat().size());
}

void pomiar_zwolnij() { indeks.reset(); }

// The three bodies arriving at the store, to the index; gives the villages found.
int pomiar_magazyn() {
    Magazyn m = magazynZeSwiatem();
    int wiosek = 0;
    m.indeks("pl231", {}, [&](Wynik<tykacz::swiat::Indeks> w) { wiosek = zapamietaj(w); });
    return wiosek;
}

// The store's cache written as the page stores it, in the browser's storage
// (JSON, `zwarty` 0) or in the host's file (the compact form, 1); gives its
// size in bytes.
double pomiar_zapisz(int zwarty) {
    static const PamiecCache pamiec = [] {
        Magazyn m = magazynZeSwiatem();
        m.indeks("pl231", {}, [](Wynik<tykacz::swiat::Indeks>) {});
        return m.pamiec();
    }();
    zapisany = zwarty ? cacheDoZwartego(pamiec) : cacheDoJson(pamiec);
    return static_cast<double>(zapisany.size());
}

// A restart: the stored cache (of the form last written) read back and the
// index built from it without the network; gives the villages found.
int pomiar_wczytaj(int zwarty) {
    Magazyn m = utworzMagazyn(
        [](const std::string&, const tykacz::swiat::Naglowki&, PoOdpowiedzi po) {
            po(Wynik<OdpowiedzDanych>::porazka("bez sieci"));
        },
        [] { return tykacz::Chwila{1'800'000'000'000}; }, {[zwarty] { return zwarty ? cacheZeZwartego(zapisany) : cacheZJson(zapisany); }, {}});
    int wiosek = 0;
    m.indeks("pl231", {}, [&](Wynik<tykacz::swiat::Indeks> w) { wiosek = zapamietaj(w); });
    return wiosek;
}
}
