// Entry points of the node module that times the world index in
// WebAssembly: the same generated world and the same work as the native
// benchmark (parse the three map files, build the index). The caller keeps
// the clock, so freeing the previous index stays outside what it times.
#include <optional>
#include <utility>

#include "bench/generator_swiata.h"
#include "swiat/indeks.h"

namespace {

const tykacz::generator::TekstySwiata* teksty = nullptr;
std::optional<tykacz::Indeks> indeks;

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
    indeks.emplace(tykacz::zbudujIndeks({tykacz::parsujWioski(teksty->wioski), tykacz::parsujGraczy(teksty->gracze),
                                         tykacz::parsujWojowia(teksty->wojowia)}));
    return static_cast<int>(indeks->wgKoordynat().size());
}

void pomiar_zwolnij() { indeks.reset(); }
}
