/*
 * Pins down the state of an order at a given instant and the instants at which it changes. The
 * state depends on the window or the send time, the lead time before the end, and the status. The
 * term functions look ahead from a moment: nastepnyTermin finds the next opening, closing or
 * point, and nastepnaZmianaStanu finds the next change of state, lead time included.
 * aktualnyRozkaz uses both views to choose one order to show. Most checks sit a millisecond or a
 * second on either side of a boundary.
 */
#include "silnik/stany.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/pomocnik.h"

using namespace tykacz::silnik;
using namespace tykacz::rozpiska;

namespace tykacz {
namespace {

using testy::lok;

using testy::okno;
using testy::punkt;

const OpcjeStanu MINUTA{60'000};

struct Chwila_ {
    const char* kiedy;
    Stan stan;
};

// Names of states are compared instead of enum values, so a failed check prints readable states
// together with the instant it was made for.
void sprawdzPrzebieg(const Rozkaz& r, std::initializer_list<Chwila_> przebieg, const OpcjeStanu& o = MINUTA) {
    for (const auto& c : przebieg)
        EXPECT_EQ(nazwaStanu(stanRozkazu(r, lok(c.kiedy), o)), nazwaStanu(c.stan)) << c.kiedy;
}

TEST(StanRozkazu, Punkt) {
    // The alarm includes both its ends: it starts exactly 60 s before the send time and still
    // holds at 12:00:00, with late beginning one millisecond after.
    sprawdzPrzebieg(punkt(1, "2026-09-04 12:00:00"), {
                                                         {"2026-09-04 11:58:59.999", Stan::oczekuje},
                                                         {"2026-09-04 11:59:00", Stan::alarm},
                                                         {"2026-09-04 12:00:00", Stan::alarm},
                                                         {"2026-09-04 12:00:00.001", Stan::spozniony},
                                                     });
}

TEST(StanRozkazu, Okno) {
    // A window adds the open state between its start and the alarm. The alarm counts back from the
    // end, 12:00:00 - 60 s = 11:59:00, and not from the opening.
    sprawdzPrzebieg(okno(1, "2026-09-04 10:00:00", "2026-09-04 12:00:00"), {
                                                                               {"2026-09-04 09:59:59", Stan::oczekuje},
                                                                               {"2026-09-04 10:00:00", Stan::mozna},
                                                                               {"2026-09-04 11:58:59", Stan::mozna},
                                                                               {"2026-09-04 11:59:00", Stan::alarm},
                                                                               {"2026-09-04 12:00:00", Stan::alarm},
                                                                               {"2026-09-04 12:00:01", Stan::spozniony},
                                                                           });
    // Shorter than the lead time: no open stretch, the opening rings at once.
    sprawdzPrzebieg(okno(1, "2026-09-04 10:00:00", "2026-09-04 10:00:30"),
                    {{"2026-09-04 10:00:00", Stan::alarm}, {"2026-09-04 09:59:59", Stan::oczekuje}});
}

TEST(StanRozkazu, PunktCzyOkno) {
    // "okno" with equal ends behaves as a point at its send time.
    Rozkaz zerowe = okno(1, "2026-09-04 10:00:00", "2026-09-04 10:00:00");
    zerowe.czasStrzalu = lok("2026-09-04 10:00:00");
    // Equal ends outweigh the kind stored in the order. As a point it is already in alarm at
    // 09:59:30, whereas a window would still be waiting before its opening.
    EXPECT_TRUE(czyPunktowy(zerowe));
    sprawdzPrzebieg(zerowe, {{"2026-09-04 09:59:30", Stan::alarm}});

    // A point that still remembers its window aims at its send time.
    Rozkaz recznyPunkt = okno(1, "2026-09-04 10:00:00", "2026-09-04 12:00:00");
    recznyPunkt.rodzaj = Rodzaj::punkt;
    recznyPunkt.czasStrzalu = lok("2026-09-04 11:00:00");
    // The remembered window is open until 12:00, yet the order is late one second after its own
    // send time of 11:00.
    sprawdzPrzebieg(recznyPunkt, {{"2026-09-04 11:00:01", Stan::spozniony}});

    // Without a kind: a hand-set order is a point, any other a window.
    Rozkaz bezRodzaju = okno(1, "2026-09-04 10:00:00", "2026-09-04 12:00:00");
    bezRodzaju.rodzaj.reset();
    EXPECT_FALSE(czyPunktowy(bezRodzaju));
    bezRodzaju.reczny = true;
    EXPECT_TRUE(czyPunktowy(bezRodzaju));
}

TEST(StanRozkazu, WlasneWyprzedzenie) {
    Rozkaz r = punkt(1, "2026-09-04 12:00:00");
    // The order's own lead of five minutes beats the minute in the options, so the alarm starts at
    // 11:55:00.
    r.wyprzedzenieMs = 300'000;
    sprawdzPrzebieg(r, {{"2026-09-04 11:55:00", Stan::alarm}, {"2026-09-04 11:54:59", Stan::oczekuje}});
    // NaN counts as no value, so the global minute applies again and 11:58:00 is still waiting.
    r.wyprzedzenieMs = std::numeric_limits<double>::quiet_NaN();
    sprawdzPrzebieg(r, {{"2026-09-04 11:58:00", Stan::oczekuje}});
    r.wyprzedzenieMs.reset();
    sprawdzPrzebieg(r, {{"2026-09-04 11:57:00", Stan::alarm}}, OpcjeStanu{180'000});
    // With neither an own value nor one in the options, the built-in default is used.
    EXPECT_EQ(wyprzedzenieDla(r, OpcjeStanu{}), WYPRZEDZENIE_DOMYSLNE);
}

TEST(StanRozkazu, WyprzedzenieZeroDzwoniWSekundzieStrzalu) {
    // A tick a second apart lands in the send second itself, never only after it.
    const OpcjeStanu zero{0};
    // The alarm lasts at least one second from its start, here from 12:00:00 up to but not
    // including 12:00:01. Without this minimum it would last a single millisecond, which a tick
    // once a second could miss.
    sprawdzPrzebieg(punkt(1, "2026-09-04 12:00:00"), {
                                                         {"2026-09-04 11:59:59.999", Stan::oczekuje},
                                                         {"2026-09-04 12:00:00", Stan::alarm},
                                                         {"2026-09-04 12:00:00.999", Stan::alarm},
                                                         {"2026-09-04 12:00:01", Stan::spozniony},
                                                     },
                    zero);
    sprawdzPrzebieg(okno(1, "2026-09-04 10:00:00", "2026-09-04 12:00:00"), {
                                                                               {"2026-09-04 11:59:59.999", Stan::mozna},
                                                                               {"2026-09-04 12:00:00.500", Stan::alarm},
                                                                               {"2026-09-04 12:00:01", Stan::spozniony},
                                                                           },
                    zero);
    // Half a second of lead: the stretch is still a whole second.
    sprawdzPrzebieg(punkt(1, "2026-09-04 12:00:00"),
                    {{"2026-09-04 11:59:59.500", Stan::alarm}, {"2026-09-04 12:00:00.499", Stan::alarm},
                     {"2026-09-04 12:00:00.500", Stan::spozniony}},
                    OpcjeStanu{500});
}

TEST(StanRozkazu, UjemneWyprzedzenieNieLiczySie) {
    Rozkaz r = punkt(1, "2026-09-04 12:00:00");
    r.wyprzedzenieMs = -100'000;
    // A negative own value is skipped in favour of the options, and when that is negative as well
    // the default follows. Zero, in contrast, is a valid lead, as the previous test shows.
    EXPECT_EQ(wyprzedzenieDla(r, MINUTA), 60'000) << "the global value";
    EXPECT_EQ(wyprzedzenieDla(r, OpcjeStanu{-5}), WYPRZEDZENIE_DOMYSLNE);
    sprawdzPrzebieg(r, {{"2026-09-04 11:59:30", Stan::alarm}});
}

TEST(StanRozkazu, Statusy) {
    struct Przypadek {
        std::optional<std::string> status;
        // The table holds status names and whether the order is closed by them. A closed order
        // ignores the clock: an hour past its time it is done instead of late, and it has no terms
        // left.
        bool zrobiony;
    } przypadki[] = {{"zrobiony", true},  {"wyslany", true},     {"pominiety", true},
                     {"spozniony", false}, {"oczekuje", false}, {"przegapiony", false},
                     {std::nullopt, false}};
    for (const auto& p : przypadki) {
        Rozkaz r = punkt(1, "2026-09-04 12:00:00");
        // The row without a status leaves the order as testy::punkt built it.
        if (p.status) r.status = statusZNazwy(*p.status);
        EXPECT_EQ(czyZrobiony(r), p.zrobiony) << p.status.value_or("(brak)");
        EXPECT_EQ(stanRozkazu(r, lok("2026-09-04 13:00:00"), MINUTA) == Stan::zrobiony, p.zrobiony);
        EXPECT_EQ(terminyRozkazu(r).empty(), p.zrobiony);
    }
}

TEST(Terminy, NastepnyTermin) {
    const std::vector<Rozkaz> jedno = {okno(7, "2026-09-04 10:00:00", "2026-09-04 12:00:00")};
    // Terms are searched strictly after the given moment, so at 10:00:00 the opening no longer
    // counts and the closing at 12:00:00 comes next. At 12:00:00 nothing is left.
    const auto wOtwarciu = nastepnyTermin(jedno, lok("2026-09-04 10:00:00"));
    ASSERT_TRUE(wOtwarciu);
    EXPECT_EQ(wOtwarciu->jaki, "zamkniecie");
    EXPECT_EQ(wOtwarciu->czas, lok("2026-09-04 12:00:00"));
    EXPECT_EQ(nastepnyTermin(jedno, lok("2026-09-04 12:00:00")), std::nullopt);

    // Same instant: the smaller number wins, whatever the list order.
    const std::vector<Rozkaz> remis = {punkt(5, "2026-09-04 11:00:00"), punkt(2, "2026-09-04 11:00:00"),
                                       okno(1, "2026-09-04 11:00:00", "2026-09-04 13:00:00")};
    const auto n = nastepnyTermin(remis, lok("2026-09-04 09:00:00"));
    ASSERT_TRUE(n);
    // The opening of order 1 falls at 11:00, together with points 5 and 2. Openings and points
    // compete on equal terms, and the number settles it.
    EXPECT_EQ(n->rozkaz->nr, 1);
    EXPECT_EQ(n->jaki, "otwarcie");
    // Lead time plays no part: the point's own time counts.
    EXPECT_EQ(n->czas, lok("2026-09-04 11:00:00"));
}

// Walking from one change to the next meets every change of state and only
// changes: the state differs a ms before each instant and holds up to the next.
std::vector<Chwila> zmianyStanu(const std::vector<Rozkaz>& lista, Chwila od, const OpcjeStanu& opcje) {
    const auto stany = [&](Chwila c) {
        std::vector<Stan> w;
        for (const Rozkaz& r : lista) w.push_back(stanRozkazu(r, c, opcje));
        return w;
    };
    std::vector<Chwila> zmiany;
    Chwila poprzednia = od;
    // The result has to lie strictly after the moment passed in, because a repeated instant would
    // keep this loop from ending.
    for (auto t = nastepnaZmianaStanu(lista, poprzednia, opcje); t; t = nastepnaZmianaStanu(lista, *t, opcje)) {
        zmiany.push_back(*t);
        // The first check proves that no change was skipped since the previous instant, the second
        // that the reported one is a real change of at least one order.
        EXPECT_EQ(stany(poprzednia), stany(*t - 1)) << *t;
        EXPECT_NE(stany(*t - 1), stany(*t)) << *t;
        poprzednia = *t;
    }
    return zmiany;
}

TEST(Terminy, NastepnaZmianaStanu) {
    Rozkaz zLamanym = punkt(4, "2026-09-04 11:00:00");
    zLamanym.czasStrzalu += 444;
    // A fractional lead: 11:00:00.444 less 1500.5 ms falls at 10:59:58.9435. The first whole
    // millisecond in alarm is .944, which the list below writes as 444 - 1500.
    zLamanym.wyprzedzenieMs = 1500.5;
    Rozkaz zrobiony = punkt(9, "2026-09-04 10:30:00");
    // A finished order has no changes ahead, so 10:30 must not appear among the expected instants.
    zrobiony.status = Status::zrobiony;
    const std::vector<Rozkaz> lista = {okno(1, "2026-09-04 10:00:00", "2026-09-04 12:00:00"), zLamanym, zrobiony};
    const std::vector<Chwila> oczekiwane = {
        lok("2026-09-04 10:00:00"),        lok("2026-09-04 11:00:00") + 444 - 1500, lok("2026-09-04 11:00:00") + 445,
        lok("2026-09-04 11:59:00"),        lok("2026-09-04 12:00:00") + 1,
    };
    EXPECT_EQ(zmianyStanu(lista, lok("2026-09-04 09:00:00"), MINUTA), oczekiwane);
    // With no lead time the alarm holds the whole send second: late only after it.
    EXPECT_EQ(zmianyStanu({punkt(1, "2026-09-04 11:00:00")}, lok("2026-09-04 09:00:00"), OpcjeStanu{0.0}),
              (std::vector<Chwila>{lok("2026-09-04 11:00:00"), lok("2026-09-04 11:00:01")}));
}

TEST(Terminy, AktualnyRozkaz) {
    std::vector<Rozkaz> lista = {punkt(1, "2026-09-04 11:00:30"), okno(2, "2026-09-04 10:00:00", "2026-09-04 11:00:50"),
                                 punkt(3, "2026-09-04 11:00:10")};
    // The send time is set apart from the window's end at 11:00:50. Ordering by the end would put
    // this order last; by send time it ties with order 3 at 11:00:10 and wins on its number.
    lista[1].czasStrzalu = lok("2026-09-04 11:00:10");
    // All three ring; the earliest send time, then the smaller number.
    const Rozkaz* a = aktualnyRozkaz(lista, lok("2026-09-04 11:00:00"), MINUTA);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->nr, 2);

    // A ringing order wins over one whose term is nearer.
    std::vector<Rozkaz> para = {punkt(1, "2026-09-04 11:00:20"), okno(2, "2026-09-04 10:00:00", "2026-09-04 11:00:30")};
    // With 10 s of lead, order 1 rings from 11:00:10, while order 2 rings from 10:59:30. At
    // 11:00:00 only the second is in alarm, although the first has the nearer term, 11:00:20
    // against 11:00:30.
    para[0].wyprzedzenieMs = 10'000;
    EXPECT_EQ(aktualnyRozkaz(para, lok("2026-09-04 10:30:00"), MINUTA)->nr, 1);  // nothing rings: the next term
    EXPECT_EQ(aktualnyRozkaz(para, lok("2026-09-04 11:00:00"), MINUTA)->nr, 2);
    // Once the terms have passed and nothing rings, the result is a null pointer, so callers have
    // to check it before use.
    EXPECT_EQ(aktualnyRozkaz(para, lok("2026-09-04 12:00:00"), MINUTA), nullptr);
}

}  // namespace
}  // namespace tykacz
