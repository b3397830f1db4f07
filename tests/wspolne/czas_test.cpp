#include "wspolne/czas.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/pomocnik.h"

namespace tykacz {
namespace {

TEST(Czas, ChwilaLokalnaZgadzaSieZPolamiIStrefa) {
    // Winter (UTC+1) and summer (UTC+2) in Warsaw.
    EXPECT_EQ(chwilaLokalna(2026, 1, 15, 12, 0, 0), 1768474800000);
    EXPECT_EQ(chwilaLokalna(2026, 7, 15, 12, 0, 0), 1784109600000);
    const PolaCzasu p = polaLokalne(1784109600123);
    EXPECT_EQ(p.rok, 2026);
    EXPECT_EQ(p.miesiac, 7);
    EXPECT_EQ(p.dzien, 15);
    EXPECT_EQ(p.godzina, 12);
    EXPECT_EQ(p.milisekunda, 123);
    EXPECT_EQ(p.dzienTygodnia, 3);  // a Wednesday
}

TEST(Czas, PolaPozaZakresemPrzechodzaDalej) {
    using testy::lok;
    struct Przypadek {
        int r, m, d, g, mi, s;
        const char* oczekiwane;
    } przypadki[] = {
        {2026, 9, 31, 10, 0, 0, "2026-10-01 10:00:00"},   // day 31 of a 30-day month
        {2026, 2, 29, 10, 0, 0, "2026-03-01 10:00:00"},   // no leap day in 2026
        {2028, 2, 29, 10, 0, 0, "2028-02-29 10:00:00"},
        {2026, 12, 31, 24, 0, 0, "2027-01-01 00:00:00"},  // hour 24
        {2026, 9, 4, 21, 17, 60, "2026-09-04 21:18:00"},  // second 60
        {2026, 13, 1, 0, 0, 0, "2027-01-01 00:00:00"},
        {2026, 9, 0, 0, 0, 0, "2026-08-31 00:00:00"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(chwilaLokalna(p.r, p.m, p.d, p.g, p.mi, p.s), lok(p.oczekiwane)) << p.oczekiwane;
}

TEST(Czas, DzienZmianyCzasuJestStaly) {
    // Spring forward on 2026-03-29: 02:00 CET becomes 03:00 CEST.
    const Chwila przedZmiana = chwilaLokalna(2026, 3, 29, 1, 59, 59);
    EXPECT_EQ(przedZmiana, 1774745999000);  // 00:59:59 UTC
    // 02:30 does not exist: read with the winter offset, i.e. 03:30 summer time.
    EXPECT_EQ(chwilaLokalna(2026, 3, 29, 2, 30, 0), 1774747800000);
    EXPECT_EQ(chwilaLokalna(2026, 3, 29, 3, 30, 0), 1774747800000);
    EXPECT_EQ(polaLokalne(1774747800000).godzina, 3);

    // Fall back on 2026-10-25: 02:30 happens twice; the earlier one (CEST) is taken.
    EXPECT_EQ(chwilaLokalna(2026, 10, 25, 2, 30, 0), 1792888200000);  // 00:30 UTC
    EXPECT_EQ(chwilaLokalna(2026, 10, 25, 3, 30, 0), 1792895400000);  // 02:30 UTC
    // Wall-clock arithmetic over the change: 00:00 to 06:00 is seven real hours.
    EXPECT_EQ(chwilaLokalna(2026, 10, 25, 6, 0, 0) - chwilaLokalna(2026, 10, 25, 0, 0, 0), 7 * MS_GODZINA);
}

TEST(Czas, PrzedEpoka) {
    EXPECT_EQ(dniOdEpoki(1969, 12, 31), -1);
    EXPECT_EQ(dniOdEpoki(1970, 1, 1), 0);
    const PolaCzasu p = polaLokalne(-1);  // 1970-01-01 00:59:59.999 in Warsaw
    EXPECT_EQ(p.godzina, 0);
    EXPECT_EQ(p.sekunda, 59);
    EXPECT_EQ(p.milisekunda, 999);
}

// The memory must give exactly what the system gives: across both changes of
// 2026 and the change of 1915 (every 7.5 minutes and a minute either side of
// each), before the epoch and far out.
TEST(Czas, PamiecStrefyDajeToSamoCoSystem) {
    std::vector<Chwila> chwile;
    // The 1915 change to CET falls at 22:36 UTC, inside an hour.
    for (const Chwila zmiana : {Chwila{1774746000000}, Chwila{1792890000000}, Chwila{-1717032240000}}) {
        for (Chwila t = zmiana - 36 * MS_GODZINA; t <= zmiana + 36 * MS_GODZINA; t += 450000) chwile.push_back(t);
        for (Chwila d = -MS_MINUTA; d <= MS_MINUTA; d += 250) chwile.push_back(zmiana + d);
    }
    for (const Chwila t : {Chwila{-1}, Chwila{0}, Chwila{-86400001}, Chwila{-1800000000000},
                           Chwila{1784109600123}, Chwila{4102444799999}, Chwila{32503680000000}})
        chwile.push_back(t);

    struct Wynik {
        std::int64_t przesuniecie;
        PolaCzasu pola;
        Chwila zPol;
    };
    auto policz = [](Chwila t) {
        const PolaCzasu p = polaLokalne(t);
        return Wynik{przesuniecieStrefy(t), p,
                     chwilaLokalna(p.rok, p.miesiac, p.dzien, p.godzina, p.minuta, p.sekunda, p.milisekunda)};
    };
    std::vector<Wynik> system;
    for (const Chwila t : chwile) system.push_back(policz(t));

    const PamiecStrefy pamiec;
    const PamiecStrefy wewnetrzna;  // a nested scope shares the memory
    for (std::size_t i = 0; i < chwile.size(); ++i) {
        const Wynik w = policz(chwile[i]);
        const PolaCzasu& a = system[i].pola;
        const PolaCzasu& b = w.pola;
        EXPECT_EQ(w.przesuniecie, system[i].przesuniecie) << chwile[i];
        EXPECT_EQ(w.zPol, system[i].zPol) << chwile[i];
        EXPECT_TRUE(a.rok == b.rok && a.miesiac == b.miesiac && a.dzien == b.dzien && a.godzina == b.godzina &&
                    a.minuta == b.minuta && a.sekunda == b.sekunda && a.milisekunda == b.milisekunda &&
                    a.dzienTygodnia == b.dzienTygodnia)
            << chwile[i] << ": " << b.rok << "-" << b.miesiac << "-" << b.dzien << " " << b.godzina << ":" << b.minuta
            << ":" << b.sekunda << "." << b.milisekunda << " (" << b.dzienTygodnia << ")";
    }
}

}  // namespace
}  // namespace tykacz
