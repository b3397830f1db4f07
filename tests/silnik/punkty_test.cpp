/*
 * Tests how send times are suggested so that as few moments as possible serve many windows.
 * punktDla picks the moment for a single window, a buffer before its end, and sugerujCzasy lets
 * later-ending windows share a moment already chosen when it lies inside them. Hand-set points are
 * fixed and attract windows that contain them. numeryGrup then numbers the moments used by more
 * than one order.
 */
#include "silnik/punkty.h"

#include <gtest/gtest.h>

#include "tests/pomocnik.h"

using namespace tykacz::silnik;
using namespace tykacz::rozpiska;

namespace tykacz {
namespace {

using testy::lok;

Rozkaz okno(std::optional<NrRozkazu> nr, const char* od, const char* do_) {
    return testy::okno(nr, std::string("2026-09-04 ") + od, std::string("2026-09-04 ") + do_);
}

// A hand-set point is modelled as a window of zero length with the flag set, so it covers exactly
// one moment.
Rozkaz reczny(std::optional<NrRozkazu> nr, const char* czas) {
    Rozkaz r = okno(nr, czas, czas);
    r.reczny = true;
    return r;
}

std::vector<Chwila> czasy(const std::vector<Rozkaz>& lista) {
    std::vector<Chwila> wynik;
    for (const auto& r : lista) wynik.push_back(r.czasStrzalu);
    return wynik;
}

Chwila o(const char* godzina) { return lok(std::string("2026-09-04 ") + godzina); }

TEST(PunktDla, BuforNieWiekszyNizPolowaOkna) {
    EXPECT_EQ(punktDla(okno(1, "10:00:00", "12:00:00")), o("11:55:00"));
    // The window lasts six minutes, so half of it, three minutes, replaces the default buffer of
    // five and the point falls at 10:03. The cap keeps the point from landing before the window
    // opens.
    EXPECT_EQ(punktDla(okno(1, "10:00:00", "10:06:00")), o("10:03:00"));
    EXPECT_EQ(punktDla(okno(1, "10:00:00", "10:00:00")), o("10:00:00"));
    Rozkaz nieparzyste = okno(1, "10:00:00", "10:00:00");
    nieparzyste.oknoDo += 3;  // 1.5 ms of buffer: the half millisecond is dropped
    EXPECT_EQ(punktDla(nieparzyste), o("10:00:00") + 1);
    EXPECT_EQ(punktDla(okno(1, "10:00:00", "12:00:00"), 60'000), o("11:59:00"));
}

TEST(SugerujCzasy, PokrycieOkien) {
    // Expected times stand in the order of the input list, not in the order in which the windows
    // are processed. Cases with equal ends show that the list order then decides: a window first
    // picks 10:55 and misses the point at 11:00, while the point first picks 11:00, which the
    // window also contains.
    struct Przypadek {
        const char* opis;
        std::vector<Rozkaz> rozkazy;
        std::vector<const char*> oczekiwane;
    } przypadki[] = {
        {"nakładające się okna: jedno podejście",
         {okno(1, "10:00:00", "12:00:00"), okno(2, "11:00:00", "13:00:00")},
         {"11:55:00", "11:55:00"}},
        {"rozłączne okna: dwa podejścia",
         {okno(1, "10:00:00", "11:00:00"), okno(2, "11:30:00", "12:00:00")},
         {"10:55:00", "11:55:00"}},
        {"punkt wcześniej kończący się przyciąga okno",
         {okno(1, "10:00:00", "12:00:00"), okno(2, "11:57:00", "11:57:00")},
         {"11:57:00", "11:57:00"}},
        {"równe końce: okno przed punktem",
         {okno(1, "10:00:00", "11:00:00"), okno(2, "11:00:00", "11:00:00")},
         {"10:55:00", "11:00:00"}},
        {"równe końce: punkt przed oknem",
         {okno(2, "11:00:00", "11:00:00"), okno(1, "10:00:00", "11:00:00")},
         {"11:00:00", "11:00:00"}},
        {"ręczny punkt wygrywa z zachłannym",
         {reczny(1, "11:30:00"), okno(2, "11:00:00", "13:00:00")},
         {"11:30:00", "11:30:00"}},
        {"najpóźniejszy z ręcznych punktów",
         {okno(3, "10:00:00", "13:00:00"), reczny(1, "10:30:00"), reczny(2, "11:30:00")},
         {"11:30:00", "10:30:00", "11:30:00"}},
        {"te same numery z dwóch rozpisek",
         {okno(1, "10:00:00", "11:00:00"), okno(1, "12:00:00", "13:00:00")},
         {"10:55:00", "12:55:00"}},
    };
    for (const auto& p : przypadki) {
        std::vector<Chwila> oczekiwane;
        for (const char* g : p.oczekiwane) oczekiwane.push_back(o(g));
        const auto wynik = sugerujCzasy(p.rozkazy);
        // Results are compared by position, because one case uses the number 1 for two different
        // windows.
        EXPECT_EQ(czasy(wynik), oczekiwane) << p.opis;
        // A suggestion changes the time but must not turn an order into a hand-set one or the
        // reverse.
        for (std::size_t i = 0; i < wynik.size(); ++i) EXPECT_EQ(wynik[i].reczny, p.rozkazy[i].reczny) << p.opis;
    }
}

TEST(SugerujCzasy, PrzeliczRecznePomijaRecznePunkty) {
    const std::vector<Rozkaz> lista = {reczny(1, "11:30:00"), okno(2, "11:00:00", "13:00:00")};
    const auto wynik = sugerujCzasy(lista, {.buforMs = BUFOR_DOMYSLNY, .przeliczReczne = true});
    // The hand-set point is a zero-length window of its own and ends first.
    EXPECT_EQ(czasy(wynik), (std::vector<Chwila>{o("11:30:00"), o("11:30:00")}));
    const auto zBuforem = sugerujCzasy({okno(1, "10:00:00", "12:00:00")}, {.buforMs = 600'000});
    // 600 000 ms is ten minutes, below half of the two-hour window, so it applies in full.
    EXPECT_EQ(zBuforem[0].czasStrzalu, o("11:50:00"));
}

TEST(NumeryGrup, TylkoWspolneCzasy) {
    std::vector<Rozkaz> lista;
    for (const char* g : {"12:00:00", "10:00:00", "11:00:00", "12:00:00", "11:00:00", "12:00:00"})
        lista.push_back(okno(1, g, g));
    // 10:00 occurs once and gets no number. Numbers follow the clock and not the first appearance:
    // 11:00 is group 1 although 12:00 comes first in the list.
    EXPECT_EQ(numeryGrup(lista), (std::map<Chwila, int>{{o("11:00:00"), 1}, {o("12:00:00"), 2}}));
    EXPECT_TRUE(numeryGrup({}).empty());
}

}  // namespace
}  // namespace tykacz
