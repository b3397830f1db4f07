#include <windows.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "wspolne/reguly_strefy.h"
#include "wspolne/system.h"

namespace tykacz {

namespace {

ZmianaCzasu zmiana(const SYSTEMTIME& s) {
    return {s.wYear, s.wMonth, s.wDayOfWeek, s.wDay, s.wHour, s.wMinute, s.wSecond, s.wMilliseconds};
}

RegulyStrefy reguly(LONG bias, const SYSTEMTIME& standardowy, LONG biasStandardowy, const SYSTEMTIME& letni,
                    LONG biasLetni) {
    // Windows counts minutes west of UTC.
    return {-(bias + biasStandardowy) * MS_MINUTA, -(bias + biasLetni) * MS_MINUTA, zmiana(letni), zmiana(standardowy)};
}

// Each year's rules are read from the registry once while the zone stays the
// same (a read takes a good part of a millisecond).
struct PamiecRegul {
    DYNAMIC_TIME_ZONE_INFORMATION strefa;
    std::unordered_map<std::int64_t, RegulyStrefy> lata;
};
thread_local PamiecRegul pamiec{};

RegulyStrefy regulyRoku(DYNAMIC_TIME_ZONE_INFORMATION& strefa, std::int64_t rok) {
    if (std::memcmp(&strefa, &pamiec.strefa, sizeof strefa) != 0) {
        pamiec.strefa = strefa;
        pamiec.lata.clear();
    }
    const auto [it, nowy] = pamiec.lata.try_emplace(rok);
    if (!nowy) return it->second;
    // Years beyond the system's calendar take the rules of the nearest year it knows.
    const auto rokSystemu = static_cast<USHORT>(std::clamp<std::int64_t>(rok, 1601, 30827));
    TIME_ZONE_INFORMATION z;
    if (!strefa.DynamicDaylightTimeDisabled && GetTimeZoneInformationForYear(rokSystemu, &strefa, &z))
        it->second = reguly(z.Bias, z.StandardDate, z.StandardBias, z.DaylightDate, z.DaylightBias);
    else
        it->second = reguly(strefa.Bias, strefa.StandardDate, strefa.StandardBias, strefa.DaylightDate,
                            strefa.DaylightBias);
    return it->second;
}

}  // namespace

std::optional<std::int64_t> przesuniecieSystemu(Chwila t) {
    // Zeroed first: the cache compares it byte by byte, padding included.
    DYNAMIC_TIME_ZONE_INFORMATION strefa;
    std::memset(&strefa, 0, sizeof strefa);
    if (GetDynamicTimeZoneInformation(&strefa) == TIME_ZONE_ID_INVALID) return std::nullopt;
    return przesuniecieWgRegul([&](std::int64_t rok) { return regulyRoku(strefa, rok); }, t);
}

}  // namespace tykacz
