#include <iostream>

#include "cli/komendy.h"
#include "sygnal/push.h"

using namespace tykacz::sygnal;

namespace tykacz::cli {

// The push request for an alarm plan (a JSON object on stdin), or null. The
// settings are read as the session stores them: a damaged field takes its default.
int pushKomenda(const Argumenty& a) {
    const auto o = opcje(a, {"--ustawienia"});
    if (!o.ma("--ustawienia")) throw BladWejscia("brak opcji --ustawienia");
    Json ustawienia;
    try {
        ustawienia = Json::parse(o.jedna("--ustawienia"));
    } catch (const Json::parse_error&) {
        throw BladWejscia("opcja --ustawienia wymaga obiektu JSON");
    }
    const Json plan = jsonZWejscia();
    if (!plan.is_object()) throw BladWejscia("wejscie musi byc obiektem JSON planu alarmu");
    const auto zadanie = zadaniePush(planZJson(plan), ustawieniaZSesji(Json{{"push", ustawienia}}));
    std::cout << (zadanie ? Json{{"url", zadanie->url}, {"ladunek", zadanie->ladunek}} : Json(nullptr)).dump() << '\n';
    return 0;
}

}  // namespace tykacz::cli
