#pragma once
// Instants as the short texts the user sees, in the machine's local time:
// 24-hour, two-digit fields, never the year. The page's views and the
// alarms' titles write times alike through these.

#include <array>
#include <string>
#include <string_view>

#include "wspolne/czas.h"

namespace tykacz {

// Short weekday names, 0 = Sunday.
inline constexpr std::array<std::string_view, 7> DNI = {"niedz", "pon", "wt", "śr", "czw", "pt", "sob"};

// "7" gives "07"; "123" stays.
std::string dwucyfrowo(long long n);
// 08:05:10
std::string godzina(Chwila data);
// 08:05:10:309 — a colon before the milliseconds, as the game writes them.
std::string godzinaMs(Chwila data);
// 07.09
std::string dataKrotka(Chwila data);
// pon 07.09
std::string dzienSkrot(Chwila data);
// "08:05:10" when both are the same millisecond, else "08:05:10 - 08:06:00".
std::string zakres(Chwila od, Chwila do_);

}  // namespace tykacz
