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
double wyprzedzenieDla(const rozpiska::Rozkaz& r, const OpcjeStanu& opcje);
bool czyPunktowy(const rozpiska::Rozkaz& r);
Stan stanRozkazu(const rozpiska::Rozkaz& r, Chwila teraz, const OpcjeStanu& opcje);
std::vector<Termin> terminyRozkazu(const rozpiska::Rozkaz& r);
std::optional<NastepnyTermin> nastepnyTermin(const std::vector<rozpiska::Rozkaz>& rozkazy, Chwila teraz);
// The first instant after `teraz` at which some order's state changes (an
// alarm starts with its lead time, a window opens, an order becomes late);
// none when no order changes any more.
std::optional<Chwila> nastepnaZmianaStanu(const std::vector<rozpiska::Rozkaz>& rozkazy, Chwila teraz,
                                          const OpcjeStanu& opcje);
const rozpiska::Rozkaz* aktualnyRozkaz(const std::vector<rozpiska::Rozkaz>& rozkazy, Chwila teraz, const OpcjeStanu& opcje);

}  // namespace tykacz::silnik
