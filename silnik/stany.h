#pragma once
// Order states and alarm timing: what state an order is in at an instant,
// which moments the plan counts down to, which order deserves attention.
// Pure functions: the current time always comes in as an argument.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rozpiska/rozkaz.h"

namespace tykacz::silnik {

enum class Stan { oczekuje, mozna, alarm, spozniony, zrobiony };

std::string_view nazwaStanu(Stan s);

inline constexpr double WYPRZEDZENIE_DOMYSLNE = 60'000;
// The alarm state lasts at least this long, one second of the page's loop,
// so that a tick falls into it whatever the lead time: with a lead time of
// zero it is the send second itself, from the point to 999 ms after it.
inline constexpr double NAJKROTSZY_ALARM_MS = 1'000;

struct OpcjeStanu {
    std::optional<double> wyprzedzenieMs;  // the global lead time; none: the default
};

struct Termin {
    Chwila czas = 0;
    std::string_view jaki;  // "punkt", "otwarcie" or "zamkniecie"
    bool operator==(const Termin&) const = default;
};

struct NastepnyTermin {
    const rozpiska::Rozkaz* rozkaz = nullptr;  // points into the list it was found in
    Chwila czas = 0;
    std::string_view jaki;
};

bool czyZrobiony(const rozpiska::Rozkaz& r);
// The order's own lead time, else the global one, else the default; a value
// that is no finite number of at least 0 ms counts as none.
double wyprzedzenieDla(const rozpiska::Rozkaz& r, const OpcjeStanu& opcje);
bool czyPunktowy(const rozpiska::Rozkaz& r);
Stan stanRozkazu(const rozpiska::Rozkaz& r, Chwila teraz, const OpcjeStanu& opcje);
std::vector<Termin> terminyRozkazu(const rozpiska::Rozkaz& r);
std::optional<NastepnyTermin> nastepnyTermin(const std::vector<rozpiska::Rozkaz>& rozkazy, Chwila teraz);
// The first whole ms of each state an order goes through after waiting: its
// window's opening (windows only), its alarm, its lateness; the same
// thresholds stanRozkazu reads, for whoever must know when a state changes.
struct ProgiStanu {
    std::optional<Chwila> otwarcie;
    Chwila alarm = 0;
    Chwila spoznienie = 0;
};
ProgiStanu progiStanu(const rozpiska::Rozkaz& r, const OpcjeStanu& opcje);
// The first instant after `teraz` at which some order's state changes (an
// alarm starts with its lead time, a window opens, an order becomes late);
// none when no order changes any more.
std::optional<Chwila> nastepnaZmianaStanu(const std::vector<rozpiska::Rozkaz>& rozkazy, Chwila teraz,
                                          const OpcjeStanu& opcje);
const rozpiska::Rozkaz* aktualnyRozkaz(const std::vector<rozpiska::Rozkaz>& rozkazy, Chwila teraz, const OpcjeStanu& opcje);

}  // namespace tykacz::silnik
