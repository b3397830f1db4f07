#pragma once
// The order record: one order of a schedule, as every part of the program
// reads and writes it.

#include <array>
#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wspolne/czas.h"

namespace tykacz::rozpiska {

// Whether an order is sent at one instant or within a window.
enum class Rodzaj { punkt, okno };

struct NazwaRodzaju {
    Rodzaj rodzaj;
    std::string_view nazwa;  // as stored and in JSON and markup
};
inline constexpr std::array<NazwaRodzaju, 2> RODZAJE{{{Rodzaj::punkt, "punkt"}, {Rodzaj::okno, "okno"}}};
static_assert(RODZAJE[static_cast<std::size_t>(Rodzaj::okno)].rodzaj == Rodzaj::okno);

constexpr std::string_view nazwaRodzaju(Rodzaj r) { return RODZAJE[static_cast<std::size_t>(r)].nazwa; }
// None for a name this program does not know.
constexpr std::optional<Rodzaj> rodzajZNazwy(std::string_view nazwa) {
    for (const auto& r : RODZAJE)
        if (r.nazwa == nazwa) return r.rodzaj;
    return std::nullopt;
}

// What the player has settled about an order; only done takes it out of the
// plan, a late mark of older versions is kept as it was.
enum class Status { oczekuje, zrobiony, spozniony };
inline constexpr Status STATUS_DOMYSLNY = Status::oczekuje;

struct NazwaStatusu {
    Status status;
    std::string_view nazwa;
};
// The names of older versions follow, read as what they meant: without them
// an order already settled would return to the plan and ring.
inline constexpr std::array<NazwaStatusu, 6> STATUSY{{{Status::oczekuje, "oczekuje"},
                                                      {Status::zrobiony, "zrobiony"},
                                                      {Status::spozniony, "spozniony"},
                                                      {Status::zrobiony, "wyslany"},
                                                      {Status::zrobiony, "pominiety"},
                                                      {Status::spozniony, "przegapiony"}}};
static_assert(STATUSY[static_cast<std::size_t>(Status::spozniony)].status == Status::spozniony);

constexpr std::string_view nazwaStatusu(Status s) { return STATUSY[static_cast<std::size_t>(s)].nazwa; }
// A name this program does not know is the default status, which it behaved
// as before statuses were a closed set.
constexpr Status statusZNazwy(std::string_view nazwa) {
    for (const auto& s : STATUSY)
        if (s.nazwa == nazwa) return s.status;
    return STATUS_DOMYSLNY;
}

// How strongly an order signals; what each mode does is sygnal's (`TRYBY`).
enum class TrybAlarmu { cichy, normalny, glosny };
inline constexpr TrybAlarmu TRYB_DOMYSLNY = TrybAlarmu::normalny;

struct NazwaTrybu {
    TrybAlarmu tryb;
    std::string_view nazwa;  // as stored and in JSON
};
inline constexpr std::array<NazwaTrybu, 3> NAZWY_TRYBOW{
    {{TrybAlarmu::cichy, "cichy"}, {TrybAlarmu::normalny, "normalny"}, {TrybAlarmu::glosny, "glosny"}}};
static_assert(NAZWY_TRYBOW[static_cast<std::size_t>(TrybAlarmu::glosny)].tryb == TrybAlarmu::glosny);

constexpr std::string_view nazwaTrybu(TrybAlarmu t) { return NAZWY_TRYBOW[static_cast<std::size_t>(t)].nazwa; }
// A missing name, or one this program does not know, is the default mode.
constexpr TrybAlarmu trybZNazwy(std::optional<std::string_view> nazwa) {
    if (nazwa)
        for (const auto& n : NAZWY_TRYBOW)
            if (n.nazwa == *nazwa) return n.tryb;
    return TRYB_DOMYSLNY;
}
inline TrybAlarmu trybZNazwy(const std::optional<std::string>& nazwa) {
    return nazwa ? trybZNazwy(std::optional<std::string_view>(*nazwa)) : TRYB_DOMYSLNY;
}

// An order's number: 1..n in the order of the list once renumbered; before
// that whatever whole number the schedule wrote. Held as
// std::optional<NrRozkazu>, none while an order has no number yet.
using NrRozkazu = int;

// The schedule's number, when it is a whole number in range; a number read as
// a double goes through here, never straight into the optional.
inline std::optional<NrRozkazu> nrZLiczby(double x) {
    if (!(x == std::trunc(x)) || x < INT_MIN || x > INT_MAX) return std::nullopt;
    return static_cast<NrRozkazu>(x);
}
// Numbered orders first, then by number: a total order for sorting.
constexpr bool numerWczesniej(std::optional<NrRozkazu> a, std::optional<NrRozkazu> b) {
    if (!a || !b) return a && !b;
    return *a < *b;
}

// For ties: incomparable when either has no number yet, so the first found stays.
constexpr bool mniejszyNumer(std::optional<NrRozkazu> a, std::optional<NrRozkazu> b) { return a && b && *a < *b; }

// Coordinates of a village, "x|y", exactly as the schedule writes them.
using Koordynaty = std::string;

struct Rozkaz {
    // Set by every format parser.
    std::optional<NrRozkazu> nr = 0;  // none before renumbering when the schedule gave none
    std::string typ;
    std::string url;
    Chwila oknoOd = 0;
    Chwila oknoDo = 0;
    Chwila czasStrzalu = 0;
    bool reczny = false;
    std::optional<Chwila> wejscieOd;
    std::optional<Chwila> wejscieDo;
    std::optional<Koordynaty> zrodlo;
    std::optional<Koordynaty> cel;
    std::optional<double> off;
    std::optional<std::string> burzenie;
    std::optional<Chwila> czasZRozpiski;  // absent unless the snipe format sets it

    // Set by the parsing frame.
    std::optional<Rodzaj> rodzaj;
    std::string zrodloId;

    // Set by loading, the engine and the edits; absent until then.
    std::optional<Status> status;
    std::optional<TrybAlarmu> trybAlarmu;
    std::optional<bool> priorytet;
    std::optional<std::string> typOryginalny;
    std::optional<double> wyprzedzenieMs;  // a non-finite value counts as none
    std::optional<std::vector<std::string>> zadzwonione;
    std::optional<double> przelotMs;
    std::optional<bool> wejscieWyliczone;

    bool operator==(const Rozkaz&) const = default;
};

}  // namespace tykacz::rozpiska
