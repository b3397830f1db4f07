#include "wspolne/reguly_strefy.h"

#include <gtest/gtest.h>

namespace tykacz {
namespace {

constexpr std::int64_t H = MS_GODZINA;

// Warsaw as Windows tells it: the last Sunday of March at 02:00, of October at 03:00.
const RegulyStrefy EUROPA_SRODKOWA{1 * H, 2 * H, {0, 3, 0, 5, 2}, {0, 10, 0, 5, 3}};
// Sydney: daylight time from the first Sunday of October to the first of April.
const RegulyStrefy AUSTRALIA_WSCHODNIA{10 * H, 11 * H, {0, 10, 0, 1, 2}, {0, 4, 0, 1, 3}};
// India: no daylight time.
const RegulyStrefy INDIE{5 * H + 30 * MS_MINUTA, 5 * H + 30 * MS_MINUTA, {}, {}};
// Changes on fixed dates of one year: 10 March 00:00, 1 November 02:00.
const RegulyStrefy DATY{1 * H, 2 * H, {2026, 3, 0, 10, 0}, {2026, 11, 0, 1, 2}};

TEST(RegulyStrefy, PrzesuniecieWokolZmian) {
    const struct {
        const RegulyStrefy* reguly;
        Chwila t;
        std::int64_t przesuniecie;
    } przypadki[] = {
        // 29 March 2026 is the fifth Sunday; 25 October the fourth and last.
        {&EUROPA_SRODKOWA, 1774746000000 - 1, 1 * H},
        {&EUROPA_SRODKOWA, 1774746000000, 2 * H},
        {&EUROPA_SRODKOWA, 1792890000000 - 1, 2 * H},
        {&EUROPA_SRODKOWA, 1792890000000, 1 * H},
        {&EUROPA_SRODKOWA, -1, 1 * H},  // before the epoch
        // Summer across New Year: 5 April 03:00 and 4 October 02:00 local.
        {&AUSTRALIA_WSCHODNIA, 1768478400000, 11 * H},
        {&AUSTRALIA_WSCHODNIA, 1775318400000 - 1, 11 * H},
        {&AUSTRALIA_WSCHODNIA, 1775318400000, 10 * H},
        {&AUSTRALIA_WSCHODNIA, 1782864000000, 10 * H},
        {&AUSTRALIA_WSCHODNIA, 1791043200000 - 1, 10 * H},
        {&AUSTRALIA_WSCHODNIA, 1791043200000, 11 * H},
        {&AUSTRALIA_WSCHODNIA, 1798725600000, 11 * H},  // New Year's midnight local, still 31 December in UTC
        {&INDIE, 1782864000000, 5 * H + 30 * MS_MINUTA},
        {&DATY, 1773097200000 - 1, 1 * H},
        {&DATY, 1773097200000, 2 * H},
        {&DATY, 1793491200000 - 1, 2 * H},
        {&DATY, 1793491200000, 1 * H},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(przesuniecieWgRegul([&](std::int64_t) { return *p.reguly; }, p.t), p.przesuniecie) << p.t;
}

TEST(RegulyStrefy, RokWedlugCzasuLokalnego) {
    // A zone that moves its standard time at New Year reads the night of the
    // change by the new year's rules once it is New Year locally.
    const auto reguly = [](std::int64_t rok) {
        return rok < 2027 ? RegulyStrefy{3 * H, 3 * H, {}, {}} : RegulyStrefy{4 * H, 4 * H, {}, {}};
    };
    EXPECT_EQ(przesuniecieWgRegul(reguly, 1798750800000 - 1), 3 * H);  // 2026-12-31 20:59:59.999 UTC
    EXPECT_EQ(przesuniecieWgRegul(reguly, 1798750800000), 4 * H);      // 21:00 UTC, midnight at +3
}

}  // namespace
}  // namespace tykacz
