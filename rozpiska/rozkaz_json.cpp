#include "rozpiska/rozkaz_json.h"

#include <cmath>
#include <limits>

#include "wspolne/json_czytanie.h"

namespace tykacz::rozpiska {

Json liczbaJson(double x) {
    if (!std::isfinite(x)) return nullptr;
    if (x == std::trunc(x) && std::fabs(x) < 9007199254740992.0) return static_cast<std::int64_t>(x);
    return x;
}

namespace {

template <typename T>
Json opcjaJson(const std::optional<T>& v) {
    if (!v) return nullptr;
    if constexpr (std::is_same_v<T, double>) return liczbaJson(*v);
    else return *v;
}

// Members that are absent unless set are written only when set.
template <typename T>
void dopiszJesliJest(Json& j, const char* nazwa, const std::optional<T>& v) {
    if (v) j[nazwa] = opcjaJson(v);
}

std::optional<double> liczbaZJson(const Json& j) {
    if (j.is_number()) return j.get<double>();
    return std::nullopt;
}

std::optional<Chwila> chwilaZJson(const Json& j) {
    if (!j.is_number()) return std::nullopt;
    const double x = j.get<double>();
    if (!std::isfinite(x) || std::fabs(x) > 8.64e15) return std::nullopt;
    return static_cast<Chwila>(std::floor(x));
}

std::optional<bool> logikaZJson(const Json& j) {
    if (j.is_boolean()) return j.get<bool>();
    return std::nullopt;
}

}  // namespace

Json rozkazDoJson(const Rozkaz& r) {
    Json j = Json::object();
    j["nr"] = liczbaJson(r.nr);
    j["typ"] = r.typ;
    j["url"] = r.url;
    j["oknoOd"] = r.oknoOd;
    j["oknoDo"] = r.oknoDo;
    j["czasStrzalu"] = r.czasStrzalu;
    j["reczny"] = r.reczny;
    j["wejscieOd"] = opcjaJson(r.wejscieOd);
    j["wejscieDo"] = opcjaJson(r.wejscieDo);
    j["zrodlo"] = opcjaJson(r.zrodlo);
    j["cel"] = opcjaJson(r.cel);
    j["off"] = opcjaJson(r.off);
    j["burzenie"] = opcjaJson(r.burzenie);
    dopiszJesliJest(j, "czasZRozpiski", r.czasZRozpiski);
    if (r.rodzaj) j["rodzaj"] = std::string(nazwaRodzaju(*r.rodzaj));
    if (!r.zrodloId.empty()) j["zrodloId"] = r.zrodloId;
    if (r.status) j["status"] = std::string(nazwaStatusu(*r.status));
    if (r.trybAlarmu) j["trybAlarmu"] = std::string(nazwaTrybu(*r.trybAlarmu));
    dopiszJesliJest(j, "priorytet", r.priorytet);
    dopiszJesliJest(j, "typOryginalny", r.typOryginalny);
    dopiszJesliJest(j, "wyprzedzenieMs", r.wyprzedzenieMs);
    if (r.zadzwonione) j["zadzwonione"] = *r.zadzwonione;
    dopiszJesliJest(j, "przelotMs", r.przelotMs);
    dopiszJesliJest(j, "wejscieWyliczone", r.wejscieWyliczone);
    return j;
}

Rozkaz rozkazZJson(const Json& j) {
    Rozkaz r;
    if (!j.is_object()) return r;
    r.nr = liczbaZJson(pole(j, "nr")).value_or(std::numeric_limits<double>::quiet_NaN());
    r.typ = tekstJson(pole(j, "typ")).value_or("");
    r.url = tekstJson(pole(j, "url")).value_or("");
    r.oknoOd = chwilaZJson(pole(j, "oknoOd")).value_or(0);
    r.oknoDo = chwilaZJson(pole(j, "oknoDo")).value_or(r.oknoOd);
    r.czasStrzalu = chwilaZJson(pole(j, "czasStrzalu")).value_or(r.oknoOd);
    r.reczny = logikaZJson(pole(j, "reczny")).value_or(false);
    r.wejscieOd = chwilaZJson(pole(j, "wejscieOd"));
    r.wejscieDo = chwilaZJson(pole(j, "wejscieDo"));
    r.zrodlo = tekstJson(pole(j, "zrodlo"));
    r.cel = tekstJson(pole(j, "cel"));
    r.off = liczbaZJson(pole(j, "off"));
    r.burzenie = tekstJson(pole(j, "burzenie"));
    r.czasZRozpiski = chwilaZJson(pole(j, "czasZRozpiski"));
    if (const auto rodzaj = tekstJson(pole(j, "rodzaj"))) r.rodzaj = rodzajZNazwy(*rodzaj);
    r.zrodloId = tekstJson(pole(j, "zrodloId")).value_or("");
    if (const auto status = tekstJson(pole(j, "status"))) r.status = statusZNazwy(*status);
    if (const auto tryb = tekstJson(pole(j, "trybAlarmu"))) r.trybAlarmu = trybZNazwy(tryb);
    r.priorytet = logikaZJson(pole(j, "priorytet"));
    r.typOryginalny = tekstJson(pole(j, "typOryginalny"));
    r.wyprzedzenieMs = liczbaZJson(pole(j, "wyprzedzenieMs"));
    if (const Json& z = pole(j, "zadzwonione"); z.is_array()) {
        std::vector<std::string> slady;
        for (const Json& s : z)
            if (s.is_string()) slady.push_back(s.get<std::string>());
        r.zadzwonione = std::move(slady);
    }
    r.przelotMs = liczbaZJson(pole(j, "przelotMs"));
    r.wejscieWyliczone = logikaZJson(pole(j, "wejscieWyliczone"));
    return r;
}

}  // namespace tykacz::rozpiska
