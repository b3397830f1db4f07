#include "ui/sesja.h"

#include "wspolne/json_tekst.h"
#include "wspolne/json_czytanie.h"

using namespace tykacz::sygnal;

namespace tykacz::ui {

Sesja sesjaZJson(const Json& j) {
    Sesja s;
    s.motyw = tekstJson(pole(j, "motyw"));
    s.zoom = skonczonaJson(pole(j, "zoom"));
    s.grupowanie = prawdaJson(pole(j, "grupowanie"));
    s.wedlugZegaraGry = prawdaJson(pole(j, "zegarGry"));
    s.nick = tekstJson(pole(j, "nick")).value_or("");
    s.nieUsypiaj = pole(j, "nieUsypiaj") != Json(false);
    s.poZalogowaniu = prawdaJson(pole(j, "poZalogowaniu"));
    // A lead time below 0 would silence every alarm: the default instead.
    if (const auto w = skonczonaJson(pole(j, "wyprzedzenieMs")); w && *w >= 0) s.wyprzedzenieMs = w;
    s.push = ustawieniaZSesji(j);
    s.tekst = tekstJson(pole(j, "tekst")).value_or("");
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
    sesja["nieUsypiaj"] = stan.nieUsypiaj;
    sesja["poZalogowaniu"] = stan.poZalogowaniu;
    return sesja;
}

std::optional<std::string> zapisCzesci(const StanStrony& stan) {
    if (stan.czesci.size() < 2) return std::nullopt;
    // The same writer as the session's: a part that is not valid UTF-8 is stored with U+FFFD, never thrown on.
    return jsonTekst(Json(stan.czesci));
}

}  // namespace tykacz::ui
