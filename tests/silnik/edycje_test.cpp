/*
 * Exercises the operations that take a list of orders and return a changed one: marking done and
 * undoing, setting mode, priority or label, moving send and arrival times, saving the edit form,
 * renumbering and deleting. Orders are addressed by number, and a number that is not in the list
 * changes nothing. The link between send time and arrival is the travel time przelotMs, so moving
 * one end must move the other by the same amount. Edits of time also empty the marks, so that the
 * order can signal again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/pomocnik.h"
#include "silnik/edycje.h"
#include "silnik/punkty.h"

using namespace tykacz::silnik;
using namespace tykacz::rozpiska;
using namespace tykacz::dane;

namespace tykacz {
namespace {

using testy::lok;
using testy::okno;
using testy::punkt;

using Slady = std::vector<std::string>;

// The order is taken by value, so the caller's copy keeps its old arrival.
Rozkaz zWejsciem(Rozkaz r, const std::string& od, const std::string& do_) {
    r.wejscieOd = lok(od);
    r.wejscieDo = lok(do_);
    return r;
}

TEST(Edycje, NumerBezRozkazuNicNieZmienia) {
    Rozkaz a = zWejsciem(okno(1, "2026-09-04 10:00:00", "2026-09-04 12:00:00"), "2026-09-04 13:00:00", "2026-09-04 15:00:00");
    a.zadzwonione = Slady{"mozna"};
    const std::vector<Rozkaz> lista = {a, punkt(2, "2026-09-04 11:00:00")};
    // Each operation is wrapped to the same shape, list in and list out, so one loop can check
    // them against number 7, which neither order has. The one returning a struct is reduced to its
    // rozkazy.
    const std::function<std::vector<Rozkaz>(std::vector<Rozkaz>)> operacje[] = {
        [](auto l) { return odhacz(l, 7); },
        [](auto l) { return cofnij(l, 7); },
        [](auto l) { return ustawTryb(l, {7}, TrybAlarmu::glosny); },
        [](auto l) { return ustawPriorytet(l, {7}, true); },
        [](auto l) { return ustawTyp(l, {7}, "OFF"); },
        [](auto l) { return ustawCzasRecznie(l, 7, lok("2026-09-04 11:30:00")).rozkazy; },
        [](auto l) { return zapiszEdycje(l, 7, {.rodzaj = Rodzaj::punkt, .czasStrzalu = lok("2026-09-04 11:30:00")}); },
        [](auto l) { return usun(l, {7}); },
    };
    for (const auto& operacja : operacje) EXPECT_EQ(operacja(lista), lista);
    const auto wynik = ustawWejscieRecznie(lista, 7, lok("2026-09-04 14:00:00"));
    EXPECT_EQ(wynik.rozkazy, lista);
    // An unknown number is not a reason to warn; the warning is for an existing order that has no
    // arrival.
    EXPECT_FALSE(wynik.ostrzezenie);
}

TEST(Edycje, OdhaczICofnij) {
    Rozkaz r = punkt(1, "2026-09-04 11:00:00");
    r.status = Status::zrobiony;
    r.zadzwonione = Slady{"mozna", "alarm"};
    const auto cofniety = cofnij({r}, 1)[0];
    EXPECT_EQ(cofniety.status, Status::oczekuje);
    // Undoing sets the status back to waiting and empties the marks, so the order may signal
    // again.
    EXPECT_EQ(cofniety.zadzwonione, Slady{});
    const auto odhaczony = odhacz({cofniety}, 1)[0];
    EXPECT_EQ(odhaczony.status, Status::zrobiony);
    // Marking done leaves the marks as they were; only the undo clears them.
    EXPECT_EQ(odhacz({r}, 1)[0].zadzwonione, (Slady{"mozna", "alarm"}));
}

TEST(Edycje, TrybPriorytetITypNaWieluRozkazach) {
    std::vector<Rozkaz> lista = {punkt(1, "2026-09-04 11:00:00"), punkt(2, "2026-09-04 11:00:00"),
                                 punkt(3, "2026-09-04 11:00:00")};
    for (auto& r : lista) r.typ = "fejk";
    lista = ustawTryb(lista, {1, 3}, TrybAlarmu::glosny);
    lista = ustawPriorytet(lista, {2}, true);
    // The label of order 1 goes from fejk to OFF to burzak. The original is stored on the first
    // change and must not be overwritten by OFF on the second.
    lista = ustawTyp(ustawTyp(lista, {1, 2}, "OFF"), {1}, "burzak");
    EXPECT_EQ(lista[0].trybAlarmu, TrybAlarmu::glosny);
    EXPECT_FALSE(lista[1].trybAlarmu);
    EXPECT_EQ(lista[2].trybAlarmu, TrybAlarmu::glosny);
    EXPECT_EQ(lista[1].priorytet, true);
    EXPECT_FALSE(lista[0].priorytet);
    // Changed twice: the schedule's label stays the original.
    EXPECT_EQ(lista[0].typ, "burzak");
    EXPECT_EQ(lista[0].typOryginalny, "fejk");
    EXPECT_EQ(lista[1].typOryginalny, "fejk");
    // An order whose label was never changed has no original stored.
    EXPECT_FALSE(lista[2].typOryginalny);
}

TEST(Edycje, CzasRecznieCiagnieWejscie) {
    Rozkaz r = zWejsciem(okno(1, "2026-09-04 10:00:00", "2026-09-04 12:00:00"), "2026-09-04 13:00:00", "2026-09-04 14:00:00");
    r.czasStrzalu = lok("2026-09-04 11:00:00");
    r.zadzwonione = Slady{"mozna"};
    // The send time moves from 11:00 to 11:10, so both ends of the arrival move by the same ten
    // minutes and the one-hour width is kept.
    const auto wynik = ustawCzasRecznie({r}, 1, lok("2026-09-04 11:10:00"));
    EXPECT_FALSE(wynik.ostrzezenie);
    const Rozkaz& z = wynik.rozkazy[0];
    EXPECT_EQ(z.czasStrzalu, lok("2026-09-04 11:10:00"));
    EXPECT_EQ(z.wejscieOd, lok("2026-09-04 13:10:00"));
    EXPECT_EQ(z.wejscieDo, lok("2026-09-04 14:10:00"));
    EXPECT_EQ(z.rodzaj, Rodzaj::punkt);
    EXPECT_TRUE(z.reczny);
    EXPECT_EQ(z.zadzwonione, Slady{});
    // The order becomes a hand-set point but keeps its old window of 10:00 to 12:00, although it
    // no longer steers the state.
    EXPECT_EQ(std::pair(z.oknoOd, z.oknoDo), std::pair(r.oknoOd, r.oknoDo));
}

TEST(Edycje, WejscieRecznieBezCzasuPrzelotuOstrzega) {
    const std::vector<Rozkaz> lista = {punkt(1, "2026-09-04 11:00:00")};
    // With neither an arrival nor a travel time there is nothing to count the send time back from,
    // so the list stays as it was and the reason is returned as text.
    const auto wynik = ustawWejscieRecznie(lista, 1, lok("2026-09-04 13:00:00"));
    EXPECT_EQ(wynik.rozkazy, lista);
    EXPECT_EQ(wynik.ostrzezenie, std::string(BRAK_WEJSCIA));
}

TEST(Edycje, DwieEdycjeWejsciaPrzesuwajaWysylkeOTyleSamo) {
    // Loaded: window 15:00-18:00, the schedule's arrival 20:00-23:00; the
    // suggestion sends at 17:55, so the arrival shown is 22:55-01:55.
    const Rozkaz r = zWejsciem(okno(1, "2026-09-04 15:00:00", "2026-09-04 18:00:00"), "2026-09-04 20:00:00",
                               "2026-09-04 23:00:00");
    // The travel time is the schedule's arrival less the window start, 20:00 - 15:00 = 5 h. The
    // arrival is then shown for the suggested send time: 17:55 + 5 h = 22:55, and its end keeps
    // the three-hour width.
    auto lista = zapamietajPrzelot(sugerujCzasy({r}));
    ASSERT_EQ(lista[0].czasStrzalu, lok("2026-09-04 17:55:00"));
    EXPECT_EQ(lista[0].przelotMs, 5 * MS_GODZINA);
    EXPECT_EQ(lista[0].wejscieOd, lok("2026-09-04 22:55:00"));
    EXPECT_EQ(lista[0].wejscieDo, lok("2026-09-05 01:55:00"));

    // 23:00 less 5 h gives 18:00 as the send time. The end of the arrival moves by the same five
    // minutes, to 02:00.
    lista = ustawWejscieRecznie(lista, 1, lok("2026-09-04 23:00:00")).rozkazy;
    EXPECT_EQ(lista[0].czasStrzalu, lok("2026-09-04 18:00:00"));
    EXPECT_EQ(lista[0].wejscieDo, lok("2026-09-05 02:00:00"));
    EXPECT_EQ(lista[0].rodzaj, Rodzaj::punkt);
    EXPECT_TRUE(lista[0].reczny);
    lista = ustawWejscieRecznie(lista, 1, lok("2026-09-04 23:05:00")).rozkazy;
    // The result lies past the window's end at 18:00 and is accepted: a hand-set arrival is not
    // clipped to the window.
    EXPECT_EQ(lista[0].czasStrzalu, lok("2026-09-04 18:05:00"));
    EXPECT_EQ(lista[0].przelotMs, 5 * MS_GODZINA);

    // Without the fixing at loading the travel time pairs the arrival with
    // the current send time, not with the window start.
    Rozkaz surowy = r;
    surowy.czasStrzalu = lok("2026-09-04 16:55:00");
    surowy.wejscieOd = lok("2026-09-04 21:55:00");
    surowy.wejscieDo.reset();
    // 21:55 - 16:55 gives 5 h, so an arrival of 22:00 means sending at 17:00, and 22:05 means
    // 17:05. Counting from the window start at 15:00 would give 6 h 55 min and a send time of
    // 15:05 after the first edit.
    auto druga = ustawWejscieRecznie({surowy}, 1, lok("2026-09-04 22:00:00")).rozkazy;
    druga = ustawWejscieRecznie(druga, 1, lok("2026-09-04 22:05:00")).rozkazy;
    EXPECT_EQ(druga[0].czasStrzalu, lok("2026-09-04 17:05:00"));
    // A missing end of the arrival stays missing; an edit does not invent one.
    EXPECT_FALSE(druga[0].wejscieDo);
}

TEST(Edycje, ZapisFormularzaJakoOkno) {
    Rozkaz r = zWejsciem(punkt(1, "2026-09-04 09:00:00"), "2026-09-04 10:00:00", "2026-09-04 10:30:00");
    r.reczny = true;
    r.zadzwonione = Slady{"alarm"};
    // Saving as a window drops the hand-set time and suggests a new one, five minutes before the
    // end: 11:55. The old pair 09:00 and 10:00 gives a travel time of 1 h, so the arrival becomes
    // 12:55, and its width of 30 minutes puts the end at 13:25.
    const Rozkaz z = zapiszEdycje({r}, 1, {.rodzaj = Rodzaj::okno, .oknoOd = lok("2026-09-04 10:00:00"), .oknoDo = lok("2026-09-04 12:00:00"), .trybAlarmu = TrybAlarmu::cichy})[0];
    EXPECT_EQ(z.czasStrzalu, lok("2026-09-04 11:55:00"));
    EXPECT_EQ(z.rodzaj, Rodzaj::okno);
    EXPECT_FALSE(z.reczny);
    EXPECT_EQ(std::pair(z.oknoOd, z.oknoDo), std::pair(lok("2026-09-04 10:00:00"), lok("2026-09-04 12:00:00")));
    EXPECT_EQ(z.wejscieOd, lok("2026-09-04 12:55:00"));
    EXPECT_EQ(z.wejscieDo, lok("2026-09-04 13:25:00"));
    EXPECT_EQ(z.przelotMs, MS_GODZINA);
    EXPECT_EQ(z.trybAlarmu, TrybAlarmu::cichy);
    EXPECT_EQ(z.zadzwonione, Slady{});
    // The form left the label unset, which means keep it, not clear it.
    EXPECT_EQ(z.typ, r.typ);
}

TEST(Edycje, ZapisFormularzaJakoPunktIZmianaEtykiety) {
    Rozkaz r = okno(1, "2026-09-04 10:00:00", "2026-09-04 12:00:00");
    r.typ = "fejk";
    // No label and no alarm mode are given: the label stays and no original is stored, while the
    // mode of the saved order is empty.
    const ZmianyEdycji bezEtykiety{.rodzaj = Rodzaj::punkt, .czasStrzalu = lok("2026-09-04 10:30:00")};
    const Rozkaz a = zapiszEdycje({r}, 1, bezEtykiety)[0];
    EXPECT_EQ(a.czasStrzalu, lok("2026-09-04 10:30:00"));
    EXPECT_EQ(a.rodzaj, Rodzaj::punkt);
    EXPECT_TRUE(a.reczny);
    EXPECT_FALSE(a.trybAlarmu);
    EXPECT_EQ(a.typ, "fejk");
    EXPECT_FALSE(a.typOryginalny);

    ZmianyEdycji zEtykieta = bezEtykiety;
    zEtykieta.typ = "taran";
    zEtykieta.trybAlarmu = TrybAlarmu::glosny;
    const Rozkaz b = zapiszEdycje({r}, 1, zEtykieta)[0];
    EXPECT_EQ(b.typ, "taran");
    // Once the form brings a different label, the previous one is kept as the original, the same
    // as with ustawTyp.
    EXPECT_EQ(b.typOryginalny, "fejk");
    EXPECT_EQ(b.trybAlarmu, TrybAlarmu::glosny);
}

TEST(Edycje, WyliczonePrzylotyPrzyWczytaniu) {
    Rozkaz planer = punkt(1, "2026-09-04 10:00:00");
    planer.url = "https://pl1.wojowia.pl/game.php?village=1&screen=place&att_ram=5";
    planer.zrodlo = "500|500";
    planer.cel = "503|504";
    Rozkaz bezWojska = planer;
    bezWojska.nr = 2;
    bezWojska.url = "https://pl1.wojowia.pl/game.php?village=1&screen=place";
    Rozkaz zWejsciemZRozpiski = zWejsciem(planer, "2026-09-04 11:00:00", "2026-09-04 11:00:00");
    zWejsciemZRozpiski.nr = 3;

    const auto lista = dolaczWyliczonyPrzelot({planer, bezWojska, zWejsciemZRozpiski});
    // The coordinates differ by 3 and 4, a straight distance of 5 fields. The expected 150 minutes
    // are thus 30 per field for the troops named in the link.
    EXPECT_EQ(lista[0].przelotMs, 150 * MS_MINUTA);
    EXPECT_EQ(lista[0].wejscieOd, lok("2026-09-04 12:30:00"));
    EXPECT_EQ(lista[0].wejscieDo, lok("2026-09-04 12:30:00"));
    EXPECT_EQ(lista[0].wejscieWyliczone, true);
    // Without troops in the link no travel time can be worked out, and the order is returned
    // untouched.
    EXPECT_EQ(lista[1], bezWojska);
    // An arrival taken from the schedule takes precedence over a computed one, so not even the
    // travel time is filled in.
    EXPECT_EQ(lista[2], zWejsciemZRozpiski);

    // The functions come in with the options.
    OpcjeWyliczenia opcje;
    // Replaces the built-in calculation with a fixed minute for any non-empty set of troops, so a
    // send at 10:00 must arrive at 10:01. An empty result would mean that the travel time is
    // unknown.
    opcje.przelotMs = [](const DanePrzelotu& d) { return d.sklad && !d.sklad->empty() ? std::optional(60'000.0) : std::nullopt; };
    EXPECT_EQ(dolaczWyliczonyPrzelot({planer}, opcje)[0].wejscieOd, lok("2026-09-04 10:01:00"));
}

TEST(Edycje, CzasyRozkazu) {
    Rozkaz r = zWejsciem(okno(1, "2026-09-04 10:00:00", "2026-09-04 12:00:00"), "2026-09-04 15:00:00", "2026-09-04 15:00:00");
    r.czasStrzalu = lok("2026-09-04 11:55:00");
    r.przelotMs = 3 * MS_GODZINA;
    const auto c = czasyRozkazu(r);
    EXPECT_FALSE(c.punkt);
    EXPECT_EQ(c.wyjscie, (Przedzial{lok("2026-09-04 10:00:00"), lok("2026-09-04 12:00:00")}));
    // The arrival range is the window moved by the travel time: 10:00 and 12:00 plus 3 h. The
    // stored arrival, 15:00 at both ends, is not what is returned here.
    EXPECT_EQ(c.wejscie, (Przedzial{lok("2026-09-04 13:00:00"), lok("2026-09-04 15:00:00")}));

    // A point without a fixed travel time: the arrival minus the send time.
    r.przelotMs.reset();
    r.rodzaj = Rodzaj::punkt;
    const auto p = czasyRozkazu(r);
    EXPECT_TRUE(p.punkt);
    EXPECT_EQ(p.wyjscie, (Przedzial{r.czasStrzalu, r.czasStrzalu}));
    // 15:00 - 11:55 gives 3 h 5 min, which added to the send time leads back to the stored
    // arrival. With neither arrival nor travel time the range is empty, as the next check shows.
    EXPECT_EQ(p.wejscie, (Przedzial{lok("2026-09-04 15:00:00"), lok("2026-09-04 15:00:00")}));
    EXPECT_FALSE(czasyRozkazu(punkt(1, "2026-09-04 11:00:00")).wejscie);
}

TEST(Edycje, PrzenumerujIUsun) {
    const auto zNumerem = [](Rozkaz r, NrRozkazu nr) {
        r.nr = nr;
        return r;
    };
    const std::vector<Rozkaz> lista = {punkt(3, "2026-09-04 10:00:00"), punkt(1, "2026-09-04 10:00:00"),
                                       punkt(2, "2026-09-04 09:00:00"), punkt(std::nullopt, "2026-09-04 09:00:00")};
    // Equal times by the old number; no number goes after the numbered ones.
    const auto nowa = przenumeruj(lista);
    // The list is sorted by send time before numbering: the two at 09:00 get 1 and 2, the
    // unnumbered one second, and the two at 10:00 get 3 and 4, old number 1 ahead of old number 3.
    EXPECT_EQ(nowa, (std::vector<Rozkaz>{zNumerem(lista[2], 1), zNumerem(lista[3], 2), zNumerem(lista[1], 3),
                                         zNumerem(lista[0], 4)}));

    // Deleting leaves gaps: the remaining orders keep their numbers 2 and 4.
    EXPECT_EQ(usun(nowa, {1, 3}), (std::vector<Rozkaz>{nowa[1], nowa[3]}));
}

}  // namespace
}  // namespace tykacz
