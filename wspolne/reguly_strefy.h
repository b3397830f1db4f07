#pragma once
// A time zone's rules as Windows gives them, year by year: a standard and a
// daylight offset and the two dates of change. Windows tells a zone only this
// way, so its local time is worked out from the rules here.

#include <cstdint>
#include <functional>

#include "wspolne/czas.h"

namespace tykacz {

// The wall time at which a change happens, as a SYSTEMTIME tells it.
struct ZmianaCzasu {
    int rok = 0;            // 0: every year, by week; otherwise a date of that year
    int miesiac = 0;        // 1..12; 0 in either change: no daylight time that year
    int dzienTygodnia = 0;  // 0 = Sunday (rok 0)
    int dzien = 0;          // rok 0: the week of the month, 1..5, 5 the last; otherwise the day
    int godzina = 0;
    int minuta = 0;
    int sekunda = 0;
    int milisekunda = 0;
};

struct RegulyStrefy {
    std::int64_t standardowe = 0;  // ms east of UTC in standard time
    std::int64_t letnie = 0;       // ms east of UTC in daylight time
    ZmianaCzasu naLetni;           // told in standard time
    ZmianaCzasu naStandardowy;     // told in daylight time
};

// The zone's offset at an instant under the rules of the year in which its
// standard wall time falls (a year's rules start at its local New Year).
// Daylight time from the change to it, inclusive, to the change back; where
// that comes first in the year (the southern hemisphere), across New Year.
std::int64_t przesuniecieWgRegul(const std::function<RegulyStrefy(std::int64_t rok)>& regulyRoku, Chwila t);

}  // namespace tykacz
