#pragma once
// The alarm plan: how one alarm is signalled (strength, notification title
// and text, sound, loop, window on top, links for the phone). A pure decision
// over order records; the page's alarm handling carries it out.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rozpiska/rozkaz.h"
#include "rozpiska/rozkaz_json.h"
#include "silnik/stany.h"
#include "sygnal/tryby.h"
#include "wspolne/czas.h"

namespace tykacz::sygnal {

// The strength of an order's mode; an order without a mode, or with one this
// program does not know, counts as the default mode.
int mocTrybu(const rozpiska::Rozkaz& r);

// An order's arrival as the alarm and the details tell it: its day and range.
struct OpisWejscia {
    std::string dzien;
    std::string zakres;
    bool operator==(const OpisWejscia&) const = default;
};
// The arrival of `silnik::czasyRozkazu`; none without a travel time.
std::optional<OpisWejscia> opisWejscia(const rozpiska::Rozkaz& r);

struct LinkAlarmu {
    std::optional<rozpiska::NrRozkazu> nr = 0;
    std::string url;
    bool operator==(const LinkAlarmu&) const = default;
};

struct PlanAlarmu {
    rozpiska::TrybAlarmu tryb = rozpiska::TRYB_DOMYSLNY;
    std::string tytul;
    std::string tresc;  // one line per order, joined by line feeds
    bool dzwiek = false;
    bool naWierzch = false;
    bool zapetl = false;
    std::vector<LinkAlarmu> linki;  // orders with an address, in the group's order
    bool operator==(const PlanAlarmu&) const = default;
};

// Orders that signal together, and the instant whose time the title shows.
struct GrupaAlarmu {
    Chwila czas = 0;
    std::vector<rozpiska::Rozkaz> rozkazy;
};

// The mode of greatest strength; the empty list gives `cichy`.
rozpiska::TrybAlarmu najmocniejszyTryb(const std::vector<rozpiska::Rozkaz>& rozkazy);

PlanAlarmu planAlarmu(const GrupaAlarmu& grupa);

// What the title of the one-off news starts with; the alarm's title is bare.
inline constexpr std::string_view TYTUL_OKNA = "Okno otwarte: ";
inline constexpr std::string_view TYTUL_SPOZNIENIA = "Po czasie: ";

// The plan for one order that has just entered `stan`. Only the alarm itself
// loops and raises the window: an opening window and lateness are one-off news,
// told apart by the start of their title.
PlanAlarmu planSygnalu(const rozpiska::Rozkaz& rozkaz, silnik::Stan stan);

Json planDoJson(const PlanAlarmu& plan);
// Member by member: a member of the wrong type takes its default (an
// unknown mode is the default mode); `linki`
// that is not a list is empty, and a link without a text address is skipped.
PlanAlarmu planZJson(const Json& j);

}  // namespace tykacz::sygnal
