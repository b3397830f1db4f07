#pragma once
// Edits of the order list. Every operation returns a new list and leaves the
// one it was given alone; orders are addressed by their number (`nr`), and a
// number that names no order changes nothing and warns of nothing.
//
// Send time and arrival describe one attack and move together. The travel
// time (`przelotMs`) is a constant of the attack: it is fixed once, from the
// schedule's own data, and afterwards only read, so that a second edit of the
// arrival does not throw the send time to a wrong place.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rozpiska/rozkaz.h"
#include "dane/przelot.h"

namespace tykacz::silnik {

using Numery = std::vector<rozpiska::NrRozkazu>;

// The list with the order of that number replaced by a copy that `zmiana`
// has given its new fields.
std::vector<rozpiska::Rozkaz> zmien(std::vector<rozpiska::Rozkaz> rozkazy, rozpiska::NrRozkazu nr,
                                    const std::function<void(rozpiska::Rozkaz&)>& zmiana);

// Done; the ringing marks stay.
std::vector<rozpiska::Rozkaz> odhacz(std::vector<rozpiska::Rozkaz> rozkazy, rozpiska::NrRozkazu nr);
// Not done again, with the ringing marks emptied so that it rings again.
std::vector<rozpiska::Rozkaz> cofnij(std::vector<rozpiska::Rozkaz> rozkazy, rozpiska::NrRozkazu nr);
std::vector<rozpiska::Rozkaz> ustawTryb(std::vector<rozpiska::Rozkaz> rozkazy, const Numery& numery, rozpiska::TrybAlarmu tryb);
std::vector<rozpiska::Rozkaz> ustawPriorytet(std::vector<rozpiska::Rozkaz> rozkazy, const Numery& numery, bool priorytet);
// A new label; the schedule's label is kept in `typOryginalny` so that it can
// always be chosen again.
std::vector<rozpiska::Rozkaz> ustawTyp(std::vector<rozpiska::Rozkaz> rozkazy, const Numery& numery, const std::string& typ);

struct WynikEdycji {
    std::vector<rozpiska::Rozkaz> rozkazy;
    std::optional<std::string> ostrzezenie;
};

inline constexpr std::string_view BRAK_WEJSCIA =
    "Ten format rozpiski nie podaje czasu wejścia, więc nie da się go przeliczyć na wysyłkę.";

// The order with its send time moved to `czas`: the arrival moves by as much,
// and the ringing marks are emptied so that it rings at its new time.
rozpiska::Rozkaz przesunieteCzasy(rozpiska::Rozkaz r, Chwila czas);
// A send time by hand: the order becomes a point. Leaving the coordinator's
// window is allowed and warns of nothing.
WynikEdycji ustawCzasRecznie(std::vector<rozpiska::Rozkaz> rozkazy, rozpiska::NrRozkazu nr, Chwila czas);
// An arrival by hand: the send time follows by the travel time.
WynikEdycji ustawWejscieRecznie(std::vector<rozpiska::Rozkaz> rozkazy, rozpiska::NrRozkazu nr, Chwila wejscie);

// What the edit form hands over, already checked: a point's send time, or a
// window (start not after end); the signal mode when given, and the label
// only when the user picked another.
struct ZmianyEdycji {
    rozpiska::Rodzaj rodzaj = rozpiska::Rodzaj::punkt;
    Chwila czasStrzalu = 0;
    Chwila oknoOd = 0;
    Chwila oknoDo = 0;
    std::optional<rozpiska::TrybAlarmu> trybAlarmu = {};
    std::optional<std::string> typ = {};
};
std::vector<rozpiska::Rozkaz> zapiszEdycje(std::vector<rozpiska::Rozkaz> rozkazy, rozpiska::NrRozkazu nr,
                                           const ZmianyEdycji& zmiany);

// The order's travel time: the fixed one, else its arrival minus its current
// send time, else none.
std::optional<double> czasPrzelotu(const rozpiska::Rozkaz& r);

// At loading, after the send points were suggested: travel times fixed from
// the schedule's arrival and window start, arrivals moved with the send time.
std::vector<rozpiska::Rozkaz> zapamietajPrzelot(std::vector<rozpiska::Rozkaz> rozkazy);

struct OpcjeWyliczenia {
    std::function<std::optional<double>(const dane::DanePrzelotu&)> przelotMs = dane::przelotMs;
    std::function<dane::Sklad(std::string_view)> skladZUrl = dane::skladZUrl;
    const dane::TabelaPredkosci* predkosci = nullptr;  // none: the standard speeds
};
// At loading, after `zapamietajPrzelot`: arrivals computed from the villages
// and the troops of the link where the schedule gave none.
std::vector<rozpiska::Rozkaz> dolaczWyliczonyPrzelot(std::vector<rozpiska::Rozkaz> rozkazy, const OpcjeWyliczenia& opcje = {});

struct CzasyRozkazu {
    bool punkt = false;
    Przedzial wyjscie;
    std::optional<Przedzial> wejscie;  // the send interval moved by the travel time
};
CzasyRozkazu czasyRozkazu(const rozpiska::Rozkaz& r);

// Sorted by send time, equal times by the old number, and numbered 1..n.
std::vector<rozpiska::Rozkaz> przenumeruj(std::vector<rozpiska::Rozkaz> rozkazy);
std::vector<rozpiska::Rozkaz> usun(std::vector<rozpiska::Rozkaz> rozkazy, const Numery& numery);

}  // namespace tykacz::silnik
