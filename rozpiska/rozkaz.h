#pragma once
// The order record: one order of a schedule, as every part of the program
// reads and writes it.

#include <optional>
#include <string>
#include <vector>

#include "wspolne/czas.h"

namespace tykacz::rozpiska {

// Coordinates of a village, "x|y", exactly as the schedule writes them.
using Koordynaty = std::string;

struct Rozkaz {
    // Set by every format parser.
    double nr = 0;  // the schedule's number; may be not-a-number before renumbering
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
    std::optional<std::string> rodzaj;  // "okno" or "punkt"
    std::string zrodloId;

    // Set by loading, the engine and the edits; absent until then.
    std::optional<std::string> status;
    std::optional<std::string> trybAlarmu;
    std::optional<bool> priorytet;
    std::optional<std::string> typOryginalny;
    std::optional<double> wyprzedzenieMs;  // a non-finite value counts as none
    std::optional<std::vector<std::string>> zadzwonione;
    std::optional<double> przelotMs;
    std::optional<bool> wejscieWyliczone;

    bool operator==(const Rozkaz&) const = default;
};

}  // namespace tykacz::rozpiska
