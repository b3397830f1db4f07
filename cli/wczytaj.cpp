#include <iostream>

#include "cli/komendy.h"
#include "rozpiska/parse.h"
#include "silnik/dzwonienie.h"
#include "silnik/edycje.h"
#include "silnik/punkty.h"
#include "silnik/store.h"

using namespace tykacz::rozpiska;
using namespace tykacz::silnik;

namespace tykacz::cli {

// A schedule loaded as the page loads it: fresh, or with a saved progress map
// laid over its orders, as a restart does.
int wczytajKomenda(const Argumenty& a) {
    const auto o = opcje(a, {"--teraz", "--wyprzedzenie", "--rok", "--postep"});
    const auto [teraz, opcjeStanu] = chwilaIOpcje(o);
    // The progress file is read like a stored value: damaged content counts
    // as no progress.
    store::MagazynWPamieci magazyn;
    if (o.ma("--postep")) magazyn.ustaw(std::string(store::PREFIKS) + "plik", plik(o.jedna("--postep")));
    const Json postep = store::wczytajStan(magazyn, "plik");

    const auto wynik = parsuj(wejscie(), opcjeParsowania(o, teraz));
    Json j = Json::object();
    j["format"] = wynik.format ? Json(*wynik.format) : Json(nullptr);
    if (!wynik.format || wynik.rozkazy.empty()) {
        // Nothing to load: the page keeps what it had.
        j["klucz"] = nullptr;
        j["rozkazy"] = Json::array();
    } else {
        j["klucz"] = store::kluczRozpiski(wynik.rozkazy);
        auto rozkazy = dolaczWyliczonyPrzelot(zapamietajPrzelot(sugerujCzasy(wynik.rozkazy)));
        rozkazy = przenumeruj(przygotujPoWczytaniu(store::nalozStan(std::move(rozkazy), postep), teraz, opcjeStanu));
        j["rozkazy"] = listaDoJson(rozkazy);
    }
    std::cout << j.dump() << '\n';
    return 0;
}

}  // namespace tykacz::cli
