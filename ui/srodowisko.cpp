/*
 * Turns the page glue's JSON description of an event into a `Zdarzenie` and answers lookups along
 * that event's path. The parser reads leniently: a missing member or one of the wrong type leaves
 * its field at the default. The path keeps the order of the JSON array, and the `najblizszy...`
 * searches rely on it, returning the first match from the front. The pointers they return point
 * into the event itself, so they last only as long as it does and its `droga` is unchanged.
 */
#include "ui/srodowisko.h"

#include <algorithm>

namespace tykacz::ui {

bool ElementZdarzenia::maKlase(std::string_view klasa) const {
    return std::find(klasy.begin(), klasy.end(), klasa) != klasy.end();
}

const std::string* ElementZdarzenia::atrybut(std::string_view nazwa) const {
    // The map's default ordering takes only `std::string` keys, hence the temporary copy.
    const auto it = atrybuty.find(std::string(nazwa));
    return it == atrybuty.end() ? nullptr : &it->second;
}

// An attribute that is present but empty still matches, since the test is on the pointer and not
// the text.
const ElementZdarzenia* Zdarzenie::najblizszyZAtrybutem(std::string_view nazwa) const {
    for (const auto& el : droga)
        if (el.atrybut(nazwa)) return &el;
    return nullptr;
}

const ElementZdarzenia* Zdarzenie::najblizszyZKlasa(std::string_view klasa) const {
    for (const auto& el : droga)
        if (el.maKlase(klasa)) return &el;
    return nullptr;
}

// An empty `id` would match the first element that has none.
const ElementZdarzenia* Zdarzenie::najblizszyZId(std::string_view id) const {
    for (const auto& el : droga)
        if (el.id == id) return &el;
    return nullptr;
}

namespace {

std::string tekstZ(const Json& j, const char* klucz) {
    if (!j.is_object()) return {};
    const auto it = j.find(klucz);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Only a JSON `true` counts; the text "true" or the number 1 gives false.
bool flagaZ(const Json& j, const char* klucz) {
    if (!j.is_object()) return false;
    const auto it = j.find(klucz);
    return it != j.end() && it->is_boolean() && it->get<bool>();
}

// Class names split at white space.
std::vector<std::string> klasyZ(const std::string& tekst) {
    std::vector<std::string> klasy;
    std::string biezaca;
    for (char c : tekst) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
            if (!biezaca.empty()) klasy.push_back(std::move(biezaca));
            // A moved-from string has no guaranteed content, so it is emptied before the next
            // name.
            biezaca.clear();
        } else {
            biezaca += c;
        }
    }
    // The last name has no separator after it: " a  b" gives "a" in the loop and "b" here.
    if (!biezaca.empty()) klasy.push_back(std::move(biezaca));
    return klasy;
}

}  // namespace

Zdarzenie zdarzenieZJson(std::string_view json) {
    Zdarzenie z;
    // With exceptions turned off, malformed text gives a discarded value, which fails the object
    // check below.
    const Json j = Json::parse(json.begin(), json.end(), nullptr, false);
    if (!j.is_object()) return z;
    z.rodzaj = tekstZ(j, "rodzaj");
    z.wartosc = tekstZ(j, "wartosc");
    z.szczegoly = tekstZ(j, "szczegoly");
    z.zaznaczony = flagaZ(j, "zaznaczony");
    z.klawisz = tekstZ(j, "klawisz");
    z.ctrl = flagaZ(j, "ctrl");
    z.alt = flagaZ(j, "alt");
    z.meta = flagaZ(j, "meta");
    z.shift = flagaZ(j, "shift");
    z.aktywnyTag = tekstZ(j, "aktywnyTag");
    z.aktywnyId = tekstZ(j, "aktywnyId");
    z.aktywnyTyp = tekstZ(j, "aktywnyTyp");
    const auto kontrolki = j.find("kontrolki");
    if (kontrolki != j.end() && kontrolki->is_array()) {
        for (const auto& e : *kontrolki) {
            if (!e.is_object()) continue;
            KontrolkaZdarzenia k;
            k.nazwa = tekstZ(e, "nazwa");
            k.typ = tekstZ(e, "typ");
            k.wartosc = tekstZ(e, "wartosc");
            k.zaznaczona = flagaZ(e, "zaznaczona");
            // Kept apart from an empty text: without the member the optional stays unset.
            if (const auto p = e.find("poczatkowa"); p != e.end() && p->is_string()) k.poczatkowa = p->get<std::string>();
            z.kontrolki.push_back(std::move(k));
        }
    }
    const auto droga = j.find("droga");
    if (droga != j.end() && droga->is_array()) {
        for (const auto& e : *droga) {
            if (!e.is_object()) continue;
            ElementZdarzenia el;
            el.tag = tekstZ(e, "tag");
            el.adres = tekstZ(e, "adres");
            const auto atrybuty = e.find("atrybuty");
            if (atrybuty != e.end() && atrybuty->is_object()) {
                for (const auto& [nazwa, wartosc] : atrybuty->items())
                    if (wartosc.is_string()) el.atrybuty[nazwa] = wartosc.get<std::string>();
            }
            // The id and classes come from the attributes, so they must be read after the loop
            // above.
            if (const auto* id = el.atrybut("id")) el.id = *id;
            if (const auto* klasy = el.atrybut("class")) el.klasy = klasyZ(*klasy);
            z.droga.push_back(std::move(el));
        }
    }
    return z;
}

}  // namespace tykacz::ui
