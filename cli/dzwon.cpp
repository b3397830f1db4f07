/*
 * Reads orders from standard input, finds the ones due to ring at one instant, and prints them
 * beside the marked list.
 */
#include <iostream>

#include "cli/komendy.h"
#include "silnik/dzwonienie.h"

using namespace tykacz::silnik;
using namespace tykacz::rozpiska;

namespace tykacz::cli {

// Which orders signal at --teraz, and the list with those marks recorded.
int dzwonKomenda(const Argumenty& a) {
    const auto o = opcje(a, {"--teraz", "--wyprzedzenie"});
    const auto [teraz, opcjeStanu] = chwilaIOpcje(o);
    const auto rozkazy = rozkazyZWejscia();
    const auto pary = doZadzwonienia(rozkazy, teraz, opcjeStanu);

    Json j = Json::object();
    j["pary"] = Json::array();
    for (const auto& p : pary) j["pary"].push_back(Json{{"nr", nrJson(p.rozkaz.nr)}, {"stan", nazwaStanu(p.stan)}});
    // The pairs were chosen before marking, and `rozkazy` itself stays const: the new marks appear
    // only in the printed list.
    j["rozkazy"] = listaDoJson(oznaczZadzwonione(rozkazy, pary));
    std::cout << j.dump() << '\n';
    return 0;
}

}  // namespace tykacz::cli
