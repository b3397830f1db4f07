// libFuzzer target: no map file, however broken, may crash the map file
// parsers, the name decoding or the world index built from what they read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "swiat/indeks.h"
#include "wspolne/tekst.h"

using namespace tykacz::swiat;

namespace {

void sprawdz(bool warunek) {
    if (!warunek) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dane, std::size_t rozmiar) {
    const std::string_view tekst(reinterpret_cast<const char*>(dane), rozmiar);

    // Decoding never lengthens a name and keeps UTF-8 text UTF-8.
    const std::string nazwa = tykacz::swiat::odkoduj(tekst);
    sprawdz(nazwa.size() <= tekst.size());
    if (tykacz::poprawneUtf8(tekst)) sprawdz(tykacz::poprawneUtf8(nazwa));

    // The same text as each of the three files, then as one world.
    for (const auto& wiersz : tykacz::swiat::wiersze(tekst, rozmiar % 9)) sprawdz(wiersz.size() >= rozmiar % 9);
    const tykacz::swiat::Indeks indeks = tykacz::swiat::zbudujIndeks(
        {tykacz::swiat::parsujWioski(tekst), tykacz::swiat::parsujGraczy(tekst), tykacz::swiat::parsujWojowia(tekst)});

    // Every village is found under its own coordinates, or under those of a
    // later village on the same place.
    for (const auto& [klucz, wioska] : indeks.wgKoordynat()) {
        const auto& w = *wioska->wioska;
        sprawdz(w.x && w.y && klucz == tykacz::swiat::Polozenie{*w.x, *w.y});
        sprawdz(tykacz::swiat::wioskaZIndeksu(&indeks, *w.x, *w.y) == wioska);
    }
    for (const auto& [nazwaMala, gracz] : indeks.graczWgNazwy())
        sprawdz(tykacz::swiat::graczZIndeksu(&indeks, gracz->nazwa) == gracz);

    const std::string podpis = tykacz::swiat::podpisWioski(&indeks, tekst);
    if (!tykacz::swiat::rozbijKoordynaty(tekst)) sprawdz(podpis == tekst);
    tykacz::swiat::wioskaZIndeksu(&indeks, tekst);
    tykacz::swiat::graczZIndeksu(&indeks, tekst);
    tykacz::swiat::naLiczbe(tekst);
    return 0;
}
