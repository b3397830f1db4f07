#pragma once
// How far this computer's clock is from the game server's, from the `Date`
// headers of a few answers and the computer's own instants around them.
// Pure: the instants are arguments, nothing is sent or read here.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "wspolne/czas.h"

namespace tykacz::swiat {

// One answer: the computer's clock when the request left and when the answer
// came, and the answer's `Date` header as it stood.
struct ProbkaZegara {
    Chwila wyslano = 0;
    Chwila odebrano = 0;
    std::string data;
};

// The server's clock minus the computer's (positive: the computer is behind),
// within +/- `niepewnosc`; `probki` answers agreed on it.
struct OcenaZegara {
    Chwila przesuniecie = 0;
    Chwila niepewnosc = 0;
    int probki = 0;
    bool operator==(const OcenaZegara&) const = default;
};

// The instant of an HTTP date's whole second: the IMF-fixdate, and leniently
// the two obsolete forms (RFC 850 with a two-digit year, 00-69 read as 20xx;
// asctime). None for anything else, a date that does not exist, or a zone
// other than GMT.
std::optional<Chwila> czytajDateHttp(std::string_view tekst);

// Each readable sample bounds the offset to [Date - t_mid - rtt/2,
// Date + 1 s - t_mid + rtt/2]; the bounds most samples share are intersected
// (a sample that meets none of them, such as a slow answer, is left out) and
// the estimate is their middle. None without a readable sample.
std::optional<OcenaZegara> ocenZegar(std::span<const ProbkaZegara> probki);

}  // namespace tykacz::swiat
