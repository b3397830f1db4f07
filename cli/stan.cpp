/*
 * Prints the state of each order at one instant, in input order, followed by the next deadline and
 * the current order, either of which may be null.
 */
#include <iostream>

#include "cli/komendy.h"
#include "silnik/stany.h"

using namespace tykacz::silnik;
using namespace tykacz::rozpiska;

namespace tykacz::cli {

int stanKomenda(const Argumenty& a) {
    const auto o = opcje(a, {"--teraz", "--wyprzedzenie"});
    const auto [teraz, opcjeStanu] = chwilaIOpcje(o);
    const auto rozkazy = rozkazyZWejscia();

    Json stany = Json::array();
    for (const auto& r : rozkazy)
        stany.push_back(Json{{"nr", nrJson(r.nr)}, {"stan", nazwaStanu(stanRozkazu(r, teraz, opcjeStanu))}});
    Json j = Json::object();
    j["stany"] = std::move(stany);
    // The state options are not passed here, so --wyprzedzenie reaches the states and the current
    // order but not this search.
    if (const auto n = nastepnyTermin(rozkazy, teraz))
        j["nastepny"] = Json{{"nr", nrJson(n->rozkaz->nr)}, {"czas", n->czas}, {"jaki", n->jaki}};
    else
        j["nastepny"] = nullptr;
    const Rozkaz* aktualny = aktualnyRozkaz(rozkazy, teraz, opcjeStanu);
    j["aktualny"] = aktualny ? nrJson(aktualny->nr) : Json(nullptr);
    std::cout << j.dump() << '\n';
    return 0;
}

}  // namespace tykacz::cli
