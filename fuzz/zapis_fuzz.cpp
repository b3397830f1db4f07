// libFuzzer target: no stored value, however damaged, may crash reading
// progress, laying it over orders, reading the session or a schedule file;
// the progress laid over is written back the same by both writers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "rozpiska/parse.h"
#include "wspolne/json_tekst.h"
#include "silnik/store.h"

using namespace tykacz::rozpiska;
using namespace tykacz::silnik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dane, std::size_t rozmiar) {
    using namespace tykacz;
    const std::string tekst(reinterpret_cast<const char*>(dane), rozmiar);
    store::MagazynWPamieci magazyn;
    magazyn.ustaw("rozpiska:k", tekst);
    magazyn.ustaw(store::KLUCZ_SESJI, tekst);
    const Json stan = store::wczytajStan(magazyn, "k");
    static const std::vector<Rozkaz> rozkazy = [] {
        Rozkaz a, b;
        a.nr = 1, a.zrodloId = "B", a.typ = "OFF", a.wejscieOd = 5000;
        b.nr = 2, b.typ = "fejk";
        return std::vector<Rozkaz>{a, b};
    }();
    const auto nalozone = store::nalozStan(rozkazy, stan);
    jsonTekst(store::mapaStanu(nalozone), 2);
    // The progress written straight to text must stay the JSON value's bytes.
    if (store::tekstStanu(nalozone) != jsonTekst(store::mapaStanu(nalozone))) __builtin_trap();
    if (const auto sesja = store::wczytajSesje(magazyn)) jsonTekst(*sesja);
    const Json plik = Json::parse(tekst, nullptr, false);
    if (const auto import = store::zImportu(plik)) store::nalozStan(rozkazy, import->stan);
    return 0;
}
