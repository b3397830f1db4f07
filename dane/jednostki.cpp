/*
 * Keeps unit speeds and display names in two separate ordered tables, both keyed by the unit
 * identifier.
 */
#include "dane/jednostki.h"

namespace tykacz::dane {

// Row order matters where speeds are equal: light comes before knight and marcher, all at 10.
const TabelaPredkosci PREDKOSCI = {
    {"spy", 9},      {"light", 10}, {"knight", 10}, {"heavy", 11},   {"spear", 18},    {"sword", 22},
    {"axe", 18},     {"archer", 18}, {"marcher", 10}, {"ram", 30},   {"catapult", 30}, {"snob", 35},
};

const std::vector<std::pair<std::string_view, std::string_view>> NAZWY_JEDNOSTEK = {
    {"spear", "pikinier"},        {"sword", "miecznik"},      {"axe", "topornik"},
    {"archer", "łucznik"},        {"spy", "zwiadowca"},       {"light", "lekka kawaleria"},
    {"marcher", "łucznik konny"}, {"heavy", "ciężka kawaleria"}, {"ram", "taran"},
    {"catapult", "katapulta"},    {"knight", "rycerz"},       {"snob", "szlachcic"},
};

// For an unknown identifier the result views the caller's own text, so that text must outlive it.
std::string_view nazwaJednostki(std::string_view jednostka) {
    for (const auto& [id, nazwa] : NAZWY_JEDNOSTEK)
        if (id == jednostka) return nazwa;
    return jednostka;
}

}  // namespace tykacz::dane
