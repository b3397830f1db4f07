/*
 * Checks the reading of HTTP dates and the estimate of a server clock's offset built on them. A
 * date names only a whole second, so a sample bounds the offset from both sides: with date D, sent
 * at t0 and answered at t1, it lies between D - t1 and D + 1000 - t0. The estimate is the middle
 * of the overlap of these ranges, and its uncertainty is half the overlap's width.
 */
#include "swiat/zegar.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tykacz::swiat;

namespace tykacz::swiat {
// It has to stand in the namespace of OcenaZegara, because GoogleTest finds PrintTo by
// argument-dependent lookup.
void PrintTo(const OcenaZegara& o, std::ostream* os) {
    *os << o.przesuniecie << " +/- " << o.niepewnosc << " (" << o.probki << ")";
}
}  // namespace tykacz::swiat

namespace tykacz {
namespace {

// 1994-11-06 08:49:37 UTC
constexpr Chwila T = 784'111'777'000;

// Two-digit years land in different centuries, 94 in 1994 and 26 in 2026. The form without a comma
// takes a day padded by a space or a zero, while the comma form refuses a bare 6.
TEST(DataHttp, TrzyFormyIBledy) {
    struct Przypadek {
        const char* tekst;
        std::optional<Chwila> chwila;
    } przypadki[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", T},
        {"  Sun, 06 Nov 1994 08:49:37 GMT\t", T},
        {"Sunday, 06-Nov-94 08:49:37 GMT", T},
        {"Sun Nov  6 08:49:37 1994", T},
        {"Sun Nov 06 08:49:37 1994", T},
        {"Tuesday, 15-Dec-26 06:00:00 GMT", Chwila{1'797'314'400'000}},
        {"Sun, 29 Feb 2004 00:00:60 GMT", Chwila{1'078'012'860'000}},  // a leap second reads as the next
        {"Sun, 06 Nov 1994 08:49:37 UTC", std::nullopt},
        {"Sun, 06 Nov 1994 08:49:37 +0100", std::nullopt},
        {"Mon, 06 Nov 1994 08:49:37 GMT", std::nullopt},  // the weekday disagrees
        {"Sun, 31 Feb 1994 08:49:37 GMT", std::nullopt},
        {"Sun, 6 Nov 1994 08:49:37 GMT", std::nullopt},
        {"Sun, 06 nov 1994 08:49:37 GMT", std::nullopt},
        {"Sun, 06 Nov 1994 24:00:00 GMT", std::nullopt},
        {"Sun, 06 Nov 1994 08:49:37 GMT x", std::nullopt},
        {"Sun, 06 Nov 1994 08:49", std::nullopt},
        {"", std::nullopt},
        {"784111777", std::nullopt},
    };
    for (const auto& p : przypadki) EXPECT_EQ(czytajDateHttp(p.tekst), p.chwila) << p.tekst;
}

// A sample of a server whose clock runs `przesuniecie` ahead of the computer:
// the request leaves at `t0` and takes `rtt`, the server stamps it at `t0 + naSerwerze`.
ProbkaZegara probka(Chwila przesuniecie, Chwila t0, Chwila rtt, Chwila naSerwerze) {
    static const char* const DATY[] = {"Sun, 06 Nov 1994 08:49:37 GMT", "Sun, 06 Nov 1994 08:49:38 GMT",
                                       "Sun, 06 Nov 1994 08:49:39 GMT", "Sun, 06 Nov 1994 08:49:40 GMT",
                                       "Sun, 06 Nov 1994 08:49:41 GMT", "Sun, 06 Nov 1994 08:49:42 GMT",
                                       "Sun, 06 Nov 1994 08:49:43 GMT", "Sun, 06 Nov 1994 08:49:44 GMT"};
    const Chwila serwer = t0 + naSerwerze + przesuniecie;
    // HTTP dates drop the fraction. With an offset of 7400, a request sent at T - 7400 + 1300 and
    // stamped 20 ms later gives T + 1320, so second 1 and the date ending in 08:49:38.
    const auto sekunda = podzielWDol(serwer - T, MS_SEKUNDA);
    // A second outside the table must not index it, so the date text becomes "?".
    return {t0, t0 + rtt, sekunda >= 0 && sekunda < 8 ? DATY[sekunda] : "?"};
}

TEST(OcenaZegara, PrzeciecieGranic) {
    // The computer's clock: the server's minus the offset.
    const Chwila o = 7'400;
    const Chwila c = T - o;
    // In the first case D is T, t0 is c + 100 and t1 is c + 140, so the offset lies in 7260 to
    // 8300, which is 7780 +/- 520. With five phases each later sample lowers both ends by 200: the
    // highest low end stays 7260, the lowest high end falls to 7500, giving 7380 +/- 120.
    struct Przypadek {
        const char* nazwa;
        std::vector<ProbkaZegara> probki;
        Chwila przesuniecie, niepewnosc;
        int zgodne;
    } przypadki[] = {
        {"one fast answer: its second and the trip", {probka(o, c + 100, 40, 20)}, 7'780, 520, 1},
        {"five phases 200 ms apart: half of that and half the trip",
         {probka(o, c + 100, 40, 20), probka(o, c + 1'300, 40, 20), probka(o, c + 2'500, 40, 20),
          probka(o, c + 3'700, 40, 20), probka(o, c + 4'900, 40, 20)},
         7'380, 120, 5},
        {"jitter: trips of 20 to 180 ms",
         {probka(o, c + 100, 180, 150), probka(o, c + 1'300, 20, 5), probka(o, c + 2'500, 90, 30),
          probka(o, c + 3'700, 60, 50), probka(o, c + 4'900, 120, 10)},
         7'310, 190, 5},
        {"a slow answer widens nothing",
         {probka(o, c + 100, 40, 20), probka(o, c + 1'300, 40, 20), probka(o, c + 2'500, 2'500, 2'000),
          probka(o, c + 3'700, 40, 20), probka(o, c + 4'900, 40, 20)},
         7'380, 120, 5},
        {"a stale date that meets no other bound is left out",
         {probka(o, c + 100, 40, 20), probka(o, c + 1'300, 40, 20), probka(o - 5'000, c + 2'500, 40, 20),
          probka(o, c + 3'700, 40, 20), probka(o, c + 4'900, 40, 20)},
         7'380, 120, 4},
        {"an unreadable date is left out",
         {probka(o, c + 100, 40, 20), {c + 1'300, c + 1'340, "wczoraj"}, probka(o, c + 2'500, 40, 20)},
         7'580, 320, 2},
        {"a computer ahead: a negative offset",
         {probka(-3'000, T + 3'000 + 100, 40, 20), probka(-3'000, T + 3'000 + 1'300, 40, 20),
          probka(-3'000, T + 3'000 + 2'500, 40, 20)},
         -2'820, 320, 3},
    };
    for (const auto& p : przypadki) {
        const auto ocena = ocenZegar(p.probki);
        // Stops the test on an empty result, because the next lines dereference it.
        ASSERT_TRUE(ocena) << p.nazwa;
        EXPECT_EQ(*ocena, (OcenaZegara{p.przesuniecie, p.niepewnosc, p.zgodne})) << p.nazwa;
        // Whatever the samples, the truth lies within the bound.
        const Chwila prawda = std::string_view(p.nazwa).starts_with("a computer ahead") ? -3'000 : o;
        EXPECT_LE(std::abs(ocena->przesuniecie - prawda), ocena->niepewnosc) << p.nazwa;
    }
    EXPECT_FALSE(ocenZegar({}));
    // The second sample has a readable date but ends before it began, so it gives no bound.
    const std::vector<ProbkaZegara> nieczytelne = {{c, c + 40, "jutro"}, {c + 40, c, "Sun, 06 Nov 1994 08:49:37 GMT"}};
    EXPECT_FALSE(ocenZegar(nieczytelne));
}

}  // namespace
}  // namespace tykacz
