#include "wspolne/czas.h"

#include <limits>
#include <optional>
#include <unordered_map>

#include "wspolne/system.h"

namespace tykacz {

namespace {

// Hour since the epoch -> the offset over all of it, or ZMIENNE where it
// changes within the hour (or the system cannot say).
constexpr std::int64_t ZMIENNE = std::numeric_limits<std::int64_t>::min();
thread_local std::unordered_map<std::int64_t, std::int64_t>* pamiecStrefy = nullptr;

// The offset over t's whole hour from the memory, when a scope is open and
// the offset does not change in that hour.
std::optional<std::int64_t> staleWGodzinie(Chwila t) {
    if (pamiecStrefy == nullptr) return std::nullopt;
    const std::int64_t h = podzielWDol(t, MS_GODZINA);
    const auto [it, nowa] = pamiecStrefy->try_emplace(h, ZMIENNE);
    if (nowa) {
        const auto poczatek = przesuniecieSystemu(h * MS_GODZINA);
        const auto koniec = przesuniecieSystemu(h * MS_GODZINA + MS_GODZINA - MS_SEKUNDA);
        if (poczatek && koniec && *poczatek == *koniec) it->second = *poczatek;
    }
    if (it->second == ZMIENNE) return std::nullopt;
    return it->second;
}

}  // namespace

PamiecStrefy::PamiecStrefy() : wlasna_(pamiecStrefy == nullptr) {
    if (wlasna_) pamiecStrefy = new std::unordered_map<std::int64_t, std::int64_t>();
}

PamiecStrefy::~PamiecStrefy() {
    if (!wlasna_) return;
    delete pamiecStrefy;
    pamiecStrefy = nullptr;
}

std::int64_t dniOdEpoki(std::int64_t rok, std::int64_t miesiac, std::int64_t dzien) {
    // Carry the month into the year first, then count days from the first of
    // that month (the day may overflow freely).
    std::int64_t m0 = miesiac - 1;
    rok += podzielWDol(m0, 12);
    m0 -= podzielWDol(m0, 12) * 12;
    std::int64_t m = m0 + 1;
    // Civil-from-days inverse (Howard Hinnant's algorithm).
    std::int64_t y = m <= 2 ? rok - 1 : rok;
    std::int64_t era = podzielWDol(y, 400);
    std::int64_t yoe = y - era * 400;
    std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5;  // day of year of the 1st
    std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + (dzien - 1);
}

std::int64_t przesuniecieStrefy(Chwila t) {
    if (const auto stale = staleWGodzinie(t)) return *stale;
    return przesuniecieSystemu(t).value_or(0);
}

DataDnia dataDnia(std::int64_t dni) {
    // Civil-from-days (Howard Hinnant's algorithm).
    const std::int64_t z = dni + 719468;
    const std::int64_t era = podzielWDol(z, 146097);
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int miesiac = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (miesiac <= 2 ? 1 : 0), miesiac, static_cast<int>(doy - (153 * mp + 2) / 5 + 1)};
}

Chwila chwilaLokalna(std::int64_t rok, std::int64_t miesiac, std::int64_t dzien,
                     std::int64_t godzina, std::int64_t minuta, std::int64_t sekunda,
                     std::int64_t milisekunda) {
    const Chwila sciana = dniOdEpoki(rok, miesiac, dzien) * MS_DOBA + godzina * MS_GODZINA +
                          minuta * MS_MINUTA + sekunda * MS_SEKUNDA + milisekunda;
    // The offsets in force half a day before and after this wall time cover
    // every zone change near it; an offset fits when the instant it gives
    // really has that offset.
    const std::int64_t przed = przesuniecieStrefy(sciana - 12 * MS_GODZINA);
    const std::int64_t po = przesuniecieStrefy(sciana + 12 * MS_GODZINA);
    if (przed == po) return sciana - przed;  // no change of offset near this day
    const Chwila zPrzed = sciana - przed;
    const Chwila zPo = sciana - po;
    const bool pasujePrzed = przesuniecieStrefy(zPrzed) == przed;
    const bool pasujePo = przesuniecieStrefy(zPo) == po;
    if (pasujePrzed && pasujePo) return zPrzed < zPo ? zPrzed : zPo;
    if (pasujePrzed) return zPrzed;
    if (pasujePo) return zPo;
    return zPrzed;  // skipped by a change: read with the earlier offset
}

PolaCzasu polaLokalne(Chwila t) {
    auto przesuniecie = staleWGodzinie(t);
    if (!przesuniecie) przesuniecie = przesuniecieSystemu(t);
    if (!przesuniecie) return {};
    // The wall time is the UTC calendar of the instant moved by the offset.
    const Chwila sciana = t + *przesuniecie;
    const std::int64_t dni = podzielWDol(sciana, MS_DOBA);
    const std::int64_t wDniu = sciana - dni * MS_DOBA;
    const DataDnia data = dataDnia(dni);
    PolaCzasu wynik;
    wynik.rok = static_cast<int>(data.rok);
    wynik.miesiac = data.miesiac;
    wynik.dzien = data.dzien;
    wynik.godzina = static_cast<int>(wDniu / MS_GODZINA);
    wynik.minuta = static_cast<int>(wDniu % MS_GODZINA / MS_MINUTA);
    wynik.sekunda = static_cast<int>(wDniu % MS_MINUTA / MS_SEKUNDA);
    wynik.milisekunda = static_cast<int>(wDniu % MS_SEKUNDA);
    wynik.dzienTygodnia = dzienTygodnia(dni);
    return wynik;
}

}  // namespace tykacz
