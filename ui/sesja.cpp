#include "ui/sesja.h"

#include <cmath>

#include "silnik/json_tekst.h"

using namespace tykacz::sygnal;

namespace tykacz::ui {

namespace {

const Json* pole(const Json& obiekt, const char* klucz) {
    if (!obiekt.is_object()) return nullptr;
    const auto it = obiekt.find(klucz);
    return it == obiekt.end() ? nullptr : &*it;
}

std::optional<double> skonczonaLiczba(const Json* j) {
    if (!j || !j->is_number()) return std::nullopt;
    const double v = j->get<double>();
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<std::string> tekst(const Json* j) {
    if (!j || !j->is_string()) return std::nullopt;
    return j->get<std::string>();
}

}  // namespace

Sesja sesjaZJson(const Json& j) {
    Sesja s;
    s.motyw = tekst(pole(j, "motyw"));
    s.zoom = skonczonaLiczba(pole(j, "zoom"));
    const Json* grupowanie = pole(j, "grupowanie");
    s.grupowanie = grupowanie && grupowanie->is_boolean() && grupowanie->get<bool>();
    const Json* zegarGry = pole(j, "zegarGry");
    s.wedlugZegaraGry = zegarGry && zegarGry->is_boolean() && zegarGry->get<bool>();
    s.nick = tekst(pole(j, "nick")).value_or("");
    s.wyprzedzenieMs = skonczonaLiczba(pole(j, "wyprzedzenieMs"));
    s.push = ustawieniaZSesji(j);
    s.tekst = tekst(pole(j, "tekst")).value_or("");
    return s;
}

Json sesjaDoJson(const StanStrony& stan) {
    Json sesja = Json::object();
    sesja["tekst"] = stan.tekst;
    sesja["wyprzedzenieMs"] = stan.wyprzedzenieMs;
    sesja["zoom"] = stan.zoom;
    sesja["motyw"] = stan.motyw;
    sesja["grupowanie"] = stan.grupowanie;
    sesja["push"] = Json{{"wlaczony", stan.push.wlaczony},
                         {"kanal", stan.push.kanal ? Json(*stan.push.kanal) : Json(nullptr)},
                         {"serwer", stan.push.serwer}};
    sesja["nick"] = stan.nick;
    sesja["zegarGry"] = stan.wedlugZegaraGry;
    return sesja;
}

std::optional<std::string> zapisCzesci(const StanStrony& stan) {
    if (stan.czesci.size() < 2) return std::nullopt;
    // The same writer as the session's: a part that is not valid UTF-8 is stored with U+FFFD, never thrown on.
    return silnik::jsonTekst(Json(stan.czesci));
}

}  // namespace tykacz::ui
