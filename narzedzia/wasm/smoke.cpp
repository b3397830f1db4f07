// Entry points of the node smoke module: parse a schedule in WebAssembly and
// hand back the same JSON as the command-line tool prints.
#include <cstdlib>
#include <cstring>
#include <string>

#include "rozpiska/parse.h"
#include "rozpiska/rozkaz_json.h"

extern "C" {

char* smoke_parsuj(const char* tekst, int rok) {
    const auto wynik = tykacz::rozpiska::parsuj(tekst, tykacz::rozpiska::OpcjeParsowania{rok});
    tykacz::Json j = tykacz::Json::object();
    j["format"] = wynik.format ? tykacz::Json(*wynik.format) : tykacz::Json(nullptr);
    j["rozkazy"] = tykacz::Json::array();
    for (const auto& r : wynik.rozkazy) j["rozkazy"].push_back(tykacz::rozpiska::rozkazDoJson(r));
    const std::string s = j.dump();
    char* wyjscie = static_cast<char*>(std::malloc(s.size() + 1));
    std::memcpy(wyjscie, s.c_str(), s.size() + 1);
    return wyjscie;
}

void smoke_zwolnij(char* p) { std::free(p); }
}
