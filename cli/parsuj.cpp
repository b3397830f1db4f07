/*
 * Parses a schedule from standard input and prints its format and orders as one line of JSON.
 */
#include <iostream>

#include "cli/komendy.h"
#include "rozpiska/parse.h"

using namespace tykacz::rozpiska;

namespace tykacz::cli {

int parsujKomenda(const Argumenty& a) {
    const auto o = opcje(a, {"--rok"});
    const auto wynik = parsuj(wejscie(), opcjeParsowania(o, std::nullopt));
    Json j = Json::object();
    // An unset format is written as null, so the key is present either way.
    j["format"] = wynik.format ? Json(*wynik.format) : Json(nullptr);
    j["rozkazy"] = listaDoJson(wynik.rozkazy);
    std::cout << j.dump() << '\n';
    return 0;
}

}  // namespace tykacz::cli
