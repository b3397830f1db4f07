/*
 * Converts an order to a JSON object and back by walking one constant table, in which an entry
 * pairs a member's name with its writer and its reader. Because both directions use the same
 * entry, a member is written and read under one name. A writer gives a value, an explicit null, or
 * nothing at all, which keeps the member out of the object. A reader checks the JSON type itself
 * and falls back to a default, sometimes one taken from a member filled in just before it, so the
 * table's order matters. Nothing is kept between calls.
 */
#include "rozpiska/rozkaz_json.h"

#include <cmath>

#include "wspolne/json_czytanie.h"

namespace tykacz::rozpiska {

Json liczbaJson(double x) {
    if (!std::isfinite(x)) return nullptr;
    // The bound is 2^53, below which the cast to a 64-bit integer is exact and cannot overflow. So
    // 5.0 is written as 5, while 2.5 and larger whole numbers stay doubles.
    if (x == std::trunc(x) && std::fabs(x) < 9007199254740992.0) return static_cast<std::int64_t>(x);
    return x;
}

Json nrJson(std::optional<NrRozkazu> nr) { return nr ? Json(*nr) : Json(nullptr); }

std::string nrTekst(std::optional<NrRozkazu> nr) { return nr ? std::to_string(*nr) : "NaN"; }

namespace {

template <typename T>
Json opcjaJson(const std::optional<T>& v) {
    if (!v) return nullptr;
    // Doubles take the detour through liczbaJson, so a set but non-finite value is written as null
    // and reads back as none.
    if constexpr (std::is_same_v<T, double>) return liczbaJson(*v);
    else return *v;
}

// Members that are absent unless set are written only when set.
template <typename T>
std::optional<Json> jesliJest(const std::optional<T>& v) {
    if (!v) return std::nullopt;
    return opcjaJson(v);
}

// A closed set's member by its name, written only when set.
template <typename E>
std::optional<Json> nazwaJesliJest(const std::optional<E>& v, std::string_view (*nazwa)(E)) {
    if (!v) return std::nullopt;
    return std::string(nazwa(*v));
}

// No text is converted: the string "12" gives none, just as null does.
std::optional<double> liczbaZJson(const Json& j) {
    if (j.is_number()) return j.get<double>();
    return std::nullopt;
}

std::optional<Chwila> chwilaZJson(const Json& j) {
    if (!j.is_number()) return std::nullopt;
    const double x = j.get<double>();
    // Checked before the cast, because converting a double that the integer type cannot hold is
    // undefined behaviour.
    if (!std::isfinite(x) || std::fabs(x) > 8.64e15) return std::nullopt;
    // Rounds towards the earlier instant, also below zero: 1500.7 becomes 1500 and -1.5 becomes
    // -2.
    return static_cast<Chwila>(std::floor(x));
}

std::optional<bool> logikaZJson(const Json& j) {
    if (j.is_boolean()) return j.get<bool>();
    return std::nullopt;
}

// One member of the order's JSON form: its name, its value (none leaves the
// member out), and how it is read (`w` the member, null when absent). The
// members are written and read in this order, so a default may be a member
// read before.
struct PoleRozkazu {
    const char* nazwa;
    std::optional<Json> (*zapis)(const Rozkaz& r);
    // Called for a missing member too, so a reader has to cope with null.
    void (*odczyt)(Rozkaz& r, const Json& w);
};

// oknoOd has to stay ahead of oknoDo and czasStrzalu, which fall back to it: an object with only
// oknoOd 1000 yields 1000 for all three.
constexpr PoleRozkazu POLA_ROZKAZU[] = {
    {"nr", [](const Rozkaz& r) -> std::optional<Json> { return nrJson(r.nr); },
     [](Rozkaz& r, const Json& w) { r.nr = w.is_number() ? nrZLiczby(w.get<double>()) : std::nullopt; }},
    {"typ", [](const Rozkaz& r) -> std::optional<Json> { return r.typ; },
     [](Rozkaz& r, const Json& w) { r.typ = tekstJson(w).value_or(""); }},
    {"url", [](const Rozkaz& r) -> std::optional<Json> { return r.url; },
     [](Rozkaz& r, const Json& w) { r.url = tekstJson(w).value_or(""); }},
    {"oknoOd", [](const Rozkaz& r) -> std::optional<Json> { return r.oknoOd; },
     [](Rozkaz& r, const Json& w) { r.oknoOd = chwilaZJson(w).value_or(0); }},
    {"oknoDo", [](const Rozkaz& r) -> std::optional<Json> { return r.oknoDo; },
     [](Rozkaz& r, const Json& w) { r.oknoDo = chwilaZJson(w).value_or(r.oknoOd); }},
    {"czasStrzalu", [](const Rozkaz& r) -> std::optional<Json> { return r.czasStrzalu; },
     [](Rozkaz& r, const Json& w) { r.czasStrzalu = chwilaZJson(w).value_or(r.oknoOd); }},
    {"reczny", [](const Rozkaz& r) -> std::optional<Json> { return r.reczny; },
     [](Rozkaz& r, const Json& w) { r.reczny = logikaZJson(w).value_or(false); }},
    {"wejscieOd", [](const Rozkaz& r) -> std::optional<Json> { return opcjaJson(r.wejscieOd); },
     [](Rozkaz& r, const Json& w) { r.wejscieOd = chwilaZJson(w); }},
    {"wejscieDo", [](const Rozkaz& r) -> std::optional<Json> { return opcjaJson(r.wejscieDo); },
     [](Rozkaz& r, const Json& w) { r.wejscieDo = chwilaZJson(w); }},
    {"zrodlo", [](const Rozkaz& r) -> std::optional<Json> { return opcjaJson(r.zrodlo); },
     [](Rozkaz& r, const Json& w) { r.zrodlo = tekstJson(w); }},
    {"cel", [](const Rozkaz& r) -> std::optional<Json> { return opcjaJson(r.cel); },
     [](Rozkaz& r, const Json& w) { r.cel = tekstJson(w); }},
    {"off", [](const Rozkaz& r) -> std::optional<Json> { return opcjaJson(r.off); },
     [](Rozkaz& r, const Json& w) { r.off = liczbaZJson(w); }},
    {"burzenie", [](const Rozkaz& r) -> std::optional<Json> { return opcjaJson(r.burzenie); },
     [](Rozkaz& r, const Json& w) { r.burzenie = tekstJson(w); }},
    {"czasZRozpiski", [](const Rozkaz& r) { return jesliJest(r.czasZRozpiski); },
     [](Rozkaz& r, const Json& w) { r.czasZRozpiski = chwilaZJson(w); }},
    {"rodzaj", [](const Rozkaz& r) { return nazwaJesliJest(r.rodzaj, nazwaRodzaju); },
     [](Rozkaz& r, const Json& w) {
         // An unknown name leaves the kind unset, unlike status and trybAlarmu below, where it
         // becomes the default.
         if (const auto rodzaj = tekstJson(w)) r.rodzaj = rodzajZNazwy(*rodzaj);
     }},
    {"zrodloId",
     [](const Rozkaz& r) -> std::optional<Json> {
         if (r.zrodloId.empty()) return std::nullopt;
         return r.zrodloId;
     },
     [](Rozkaz& r, const Json& w) { r.zrodloId = tekstJson(w).value_or(""); }},
    {"status", [](const Rozkaz& r) { return nazwaJesliJest(r.status, nazwaStatusu); },
     [](Rozkaz& r, const Json& w) {
         // A missing status stays absent, while an unknown name becomes oczekuje. The older name
         // "wyslany" is read as zrobiony and is therefore written back as "zrobiony".
         if (const auto status = tekstJson(w)) r.status = statusZNazwy(*status);
     }},
    {"trybAlarmu", [](const Rozkaz& r) { return nazwaJesliJest(r.trybAlarmu, nazwaTrybu); },
     [](Rozkaz& r, const Json& w) {
         // Without this test a missing mode would be stored as normalny, and absent could no
         // longer be told from chosen.
         if (const auto tryb = tekstJson(w)) r.trybAlarmu = trybZNazwy(tryb);
     }},
    {"priorytet", [](const Rozkaz& r) { return jesliJest(r.priorytet); },
     [](Rozkaz& r, const Json& w) { r.priorytet = logikaZJson(w); }},
    {"typOryginalny", [](const Rozkaz& r) { return jesliJest(r.typOryginalny); },
     [](Rozkaz& r, const Json& w) { r.typOryginalny = tekstJson(w); }},
    {"wyprzedzenieMs", [](const Rozkaz& r) { return jesliJest(r.wyprzedzenieMs); },
     [](Rozkaz& r, const Json& w) { r.wyprzedzenieMs = liczbaZJson(w); }},
    {"zadzwonione", [](const Rozkaz& r) { return jesliJest(r.zadzwonione); },
     [](Rozkaz& r, const Json& w) {
         // Anything but an array leaves the list absent; an empty array gives a list that is
         // present but empty. Elements that are not strings are dropped.
         if (!w.is_array()) return;
         std::vector<std::string> slady;
         for (const Json& s : w)
             if (s.is_string()) slady.push_back(s.get<std::string>());
         r.zadzwonione = std::move(slady);
     }},
    {"przelotMs", [](const Rozkaz& r) { return jesliJest(r.przelotMs); },
     [](Rozkaz& r, const Json& w) { r.przelotMs = liczbaZJson(w); }},
    {"wejscieWyliczone", [](const Rozkaz& r) { return jesliJest(r.wejscieWyliczone); },
     [](Rozkaz& r, const Json& w) { r.wejscieWyliczone = logikaZJson(w); }},
};

}  // namespace

Json rozkazDoJson(const Rozkaz& r) {
    Json j = Json::object();
    // The test asks whether the writer gave anything, not whether it is null: a Json null still
    // counts as given and is stored.
    for (const PoleRozkazu& p : POLA_ROZKAZU)
        if (auto w = p.zapis(r)) j[p.nazwa] = std::move(*w);
    return j;
}

Rozkaz rozkazZJson(const Json& j) {
    Rozkaz r;
    // Here the order keeps its initial number 0, whereas an empty object goes through the readers
    // and ends up with no number.
    if (!j.is_object()) return r;
    for (const PoleRozkazu& p : POLA_ROZKAZU) p.odczyt(r, pole(j, p.nazwa));
    return r;
}

}  // namespace tykacz::rozpiska
