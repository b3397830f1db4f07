#include <iostream>

#include "cli/komendy.h"
#include "rozpiska/parse.h"

namespace tykacz::cli {

int parsujKomenda(int argc, char** argv) {
    const auto o = opcje(argc, argv, {"--rok"});
    const int rok = o.ma("--rok") ? static_cast<int>(calkowita(o.jedna("--rok"), "--rok")) : biezacyRok();
    const auto wynik = parsuj(wejscie(), OpcjeParsowania{rok});
    Json j = Json::object();
    j["format"] = wynik.format ? Json(*wynik.format) : Json(nullptr);
    j["rozkazy"] = listaDoJson(wynik.rozkazy);
    std::cout << j.dump() << '\n';
    return 0;
}

}  // namespace tykacz::cli
