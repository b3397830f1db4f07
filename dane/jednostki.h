#pragma once
// The game's units: speeds in minutes per field and names for display.
// Unit identifiers are the game's own; the table order breaks ties.

#include <string_view>
#include <utility>
#include <vector>

namespace tykacz::dane {

struct Predkosc {
    std::string_view jednostka;
    double minutNaPole;
};

using TabelaPredkosci = std::vector<Predkosc>;

extern const TabelaPredkosci PREDKOSCI;
extern const std::vector<std::pair<std::string_view, std::string_view>> NAZWY_JEDNOSTEK;

// The unit's display name, or the identifier itself when it has none.
std::string_view nazwaJednostki(std::string_view jednostka);

}  // namespace tykacz::dane
