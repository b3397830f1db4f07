#pragma once
// The session as stored: the one place that knows its members. Read member
// by member (a damaged or missing one takes its default) and written whole
// from the page state.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "silnik/store.h"
#include "sygnal/push.h"
#include "ui/stan.h"
#include "wspolne/json.h"

namespace tykacz::ui {

using silnik::store::KLUCZ_SESJI;
// The texts of a merged session, in the order they were merged.
inline constexpr std::string_view KLUCZ_CZESCI = "rozpiska:sesja-czesci";

// What a stored session gives back; none where the stored value is missing
// or of the wrong kind.
struct Sesja {
    std::optional<std::string> motyw;
    std::optional<double> zoom;  // finite
    bool grupowanie = false;     // only a stored true
    bool wedlugZegaraGry = false;  // only a stored true
    std::string nick;
    bool nieUsypiaj = true;        // only a stored false turns it off
    bool poZalogowaniu = false;    // only a stored true
    std::optional<double> wyprzedzenieMs;  // finite
    sygnal::UstawieniaPush push;
    std::string tekst;  // empty: no schedule
    bool operator==(const Sesja&) const = default;
};

// Any JSON value; what is no object gives every default.
Sesja sesjaZJson(const Json& sesja);
// Exactly the members `tekst`, `wyprzedzenieMs`, `zoom`, `motyw`,
// `grupowanie`, `push`, `nick`, `zegarGry`, `nieUsypiaj`, `poZalogowaniu`,
// in that order.
Json sesjaDoJson(const StanStrony& stan);
// The value stored under KLUCZ_CZESCI, none when a single schedule needs no parts.
std::optional<std::string> zapisCzesci(const StanStrony& stan);

}  // namespace tykacz::ui
