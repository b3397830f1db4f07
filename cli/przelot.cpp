/*
 * Derives an attack's units, slowest unit, distance, travel time and world from a link and two
 * villages, and prints them as one JSON object.
 */
#include <iostream>

#include "cli/komendy.h"
#include "dane/przelot.h"

using namespace tykacz::dane;
using namespace tykacz::rozpiska;

namespace tykacz::cli {

// What a rally-point link and two villages say about an attack's travel.
int przelotKomenda(const Argumenty& a) {
    const auto o = opcje(a, {"--z", "--do", "--url"});
    // `jedna` reads with `at`, which on a missing option throws an exception that does not name
    // it, so all three are checked first.
    for (const char* wymagana : {"--z", "--do", "--url"})
        if (!o.ma(wymagana)) throw BladWejscia(std::string("brak opcji ") + wymagana);
    const std::string& z = o.jedna("--z");
    const std::string& do_ = o.jedna("--do");
    const std::string& url = o.jedna("--url");

    const Sklad sklad = skladZUrl(url);
    Json j = Json::object();
    j["sklad"] = Json::object();
    for (const auto& [jednostka, ile] : sklad) j["sklad"][jednostka] = liczbaJson(ile);
    const auto jednostka = najwolniejsza(sklad);
    // A value that cannot be worked out is printed as null, so its key is still present.
    j["najwolniejsza"] = jednostka ? Json(*jednostka) : Json(nullptr);
    const auto d = dystans(z, do_);
    j["dystans"] = d ? liczbaJson(*d) : Json(nullptr);
    const auto p = przelotMs({z, do_, sklad});
    j["przelotMs"] = p ? liczbaJson(*p) : Json(nullptr);
    const auto swiat = swiatZUrl(url);
    j["swiat"] = swiat ? Json(*swiat) : Json(nullptr);
    std::cout << j.dump() << '\n';
    return 0;
}

}  // namespace tykacz::cli
