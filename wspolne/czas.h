#pragma once
// Instants and the machine's local time.
//
// Every time in the program is an instant: whole milliseconds since the Unix
// epoch. Calendar fields are those of the machine's time zone (TZ).

#include <cstdint>

namespace tykacz {

using Chwila = std::int64_t;

inline constexpr Chwila MS_SEKUNDA = 1000;
inline constexpr Chwila MS_MINUTA = 60 * MS_SEKUNDA;
inline constexpr Chwila MS_GODZINA = 60 * MS_MINUTA;
inline constexpr Chwila MS_DOBA = 24 * MS_GODZINA;

struct PolaCzasu {
    int rok = 1970;
    int miesiac = 1;  // 1..12
    int dzien = 1;    // 1..31
    int godzina = 0;
    int minuta = 0;
    int sekunda = 0;
    int milisekunda = 0;
    int dzienTygodnia = 4;  // 0 = Sunday, as the calendar counts
};

// A stretch of time from `od` to `do_`, both ends included; a point when
// they are equal.
struct Przedzial {
    Chwila od = 0;
    Chwila do_ = 0;
    bool operator==(const Przedzial&) const = default;
};

// a / b rounded towards minus infinity (b > 0): the day or second an
// instant before the epoch falls in.
inline std::int64_t podzielWDol(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Days from 1970-01-01 to the given proleptic Gregorian date. Month and day
// may lie outside their ranges: they carry over as in calendar arithmetic.
std::int64_t dniOdEpoki(std::int64_t rok, std::int64_t miesiac, std::int64_t dzien);

// The proleptic Gregorian date of a day counted from 1970-01-01 (any day,
// before the epoch too): the inverse of dniOdEpoki.
struct DataDnia {
    std::int64_t rok;
    int miesiac;  // 1..12
    int dzien;    // 1..31
};
DataDnia dataDnia(std::int64_t dni);

// The day of the week of a day counted from 1970-01-01: 0 = Sunday.
inline int dzienTygodnia(std::int64_t dni) { return static_cast<int>(((dni + 4) % 7 + 7) % 7); }

// The instant of a wall-clock time in the local zone. Out-of-range fields
// carry over (day 31 of a 30-day month, hour 24, second 60). A time that a
// daylight-saving change skips is read with the offset in force before the
// change (02:30 on the spring-forward night is 03:30 summer time); a time
// that occurs twice is the earlier of the two instants.
Chwila chwilaLokalna(std::int64_t rok, std::int64_t miesiac, std::int64_t dzien,
                     std::int64_t godzina, std::int64_t minuta, std::int64_t sekunda,
                     std::int64_t milisekunda = 0);

// Calendar fields of an instant in the local zone.
PolaCzasu polaLokalne(Chwila t);

// Offset of the local zone from UTC at an instant, in milliseconds.
std::int64_t przesuniecieStrefy(Chwila t);

// While one lives on this thread, the zone's offset is asked of the system
// once per hour of time converted, and calendar fields are computed from it:
// for one burst of conversions (a plan parsed, drawn or saved) in which the
// zone cannot change. Results are the same as without it. Scopes nest.
class PamiecStrefy {
public:
    PamiecStrefy();
    ~PamiecStrefy();
    PamiecStrefy(const PamiecStrefy&) = delete;
    PamiecStrefy& operator=(const PamiecStrefy&) = delete;

private:
    bool wlasna_;  // the outermost scope, which owns the memory
};

}  // namespace tykacz
