#pragma once
// Send points: one send time inside every window, chosen so that as many
// orders as possible share a moment, and the numbers of shared moments.

#include <map>
#include <vector>

#include "rozpiska/rozkaz.h"

namespace tykacz::silnik {

// How far before the end of its window an order's own send point lies.
inline constexpr double BUFOR_DOMYSLNY = 300'000;

struct OpcjeSugestii {
    double buforMs = BUFOR_DOMYSLNY;
    bool przeliczReczne = false;  // also move the times set by hand
};

Chwila punktDla(const rozpiska::Rozkaz& r, double buforMs = BUFOR_DOMYSLNY);
std::vector<rozpiska::Rozkaz> sugerujCzasy(std::vector<rozpiska::Rozkaz> rozkazy, const OpcjeSugestii& opcje = {});
// Send time -> group number, for the times that two or more orders share.
std::map<Chwila, int> numeryGrup(const std::vector<rozpiska::Rozkaz>& rozkazy);

}  // namespace tykacz::silnik
