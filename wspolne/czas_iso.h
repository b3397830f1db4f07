#pragma once
// Instants as ISO 8601 text in UTC with milliseconds, "2026-09-04T10:05:05.000Z",
// the form in which saved progress and schedule files hold their times.

#include <optional>
#include <string>
#include <string_view>

#include "wspolne/czas.h"

namespace tykacz {

// Dates reach this far either way from the epoch (100 million days).
inline constexpr Chwila NAJDALSZA_DATA = 8'640'000'000'000'000;

// Years 0 to 9999 with four digits, others with a sign and six ("+010000",
// "-000001"); none for an instant beyond the dates' reach.
std::optional<std::string> tekstIso(Chwila t);

// Reads exactly the form `tekstIso` writes. A day past the end of its month
// carries into the next month and 24:00:00.000 is the next midnight; any
// other text, or a field out of range, gives none.
std::optional<Chwila> chwilaZIso(std::string_view tekst);

}  // namespace tykacz
