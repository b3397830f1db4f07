#pragma once
// Travel times by the game's formula: distance in fields times the slowest
// unit's minutes per field. Also what a rally-point link says about the army
// and the world.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dane/jednostki.h"

namespace tykacz::dane {

// Unit (or other lower-case parameter) -> positive count, in link order.
using Sklad = std::vector<std::pair<std::string, double>>;

// The unit's entry in the table; null when the table has none.
const Predkosc* predkoscDla(const TabelaPredkosci& tabela, std::string_view jednostka);
std::optional<std::string> najwolniejsza(const Sklad& sklad, const TabelaPredkosci& predkosci = PREDKOSCI);
std::optional<double> dystans(std::string_view zrodlo, std::string_view cel);

struct DanePrzelotu {
    std::optional<std::string> zrodlo;
    std::optional<std::string> cel;
    std::optional<Sklad> sklad;  // none counts as empty
    const TabelaPredkosci* predkosci = &PREDKOSCI;
};
// Whole seconds, in milliseconds; none without a distance or a unit.
std::optional<double> przelotMs(const DanePrzelotu& dane);

Sklad skladZUrl(std::string_view url);
std::optional<std::string> swiatZUrl(std::string_view url);
std::vector<std::string> jednostkiZTempa(double przelotMs, double dystans, const TabelaPredkosci& predkosci = PREDKOSCI);

}  // namespace tykacz::dane
