/*
 * Checks how a list of orders becomes the plan's HTML: splitting into tabs, sorting, filtering by
 * type, day and group headers, rows and their status cells. Small builders make orders with
 * local-time strings, and most tests compare the exact markup or the positions of pieces within
 * it. The current time is always passed in, so no result depends on the real clock. Later tests
 * move from markup to a Widok over a fake document: what it writes when an order is unfolded, and
 * when an open edit counts as being on screen. One long test steps through time second by second
 * to tie changes in the markup to changes in state.
 */
#include "ui/plan.h"

#include <gtest/gtest.h>


#include "tests/pomocnik.h"
#include "silnik/punkty.h"
#include "tests/ui/atrapa_srodowiska.h"

using namespace tykacz::silnik;
using namespace tykacz::ui;
using namespace tykacz::rozpiska;

namespace tykacz {
namespace {

using testy::lok;

Rozkaz punkt(std::optional<NrRozkazu> nr, const char* typ, const char* czas) {
    Rozkaz r = testy::punkt(nr, czas);
    r.typ = typ;
    return r;
}

// A window whose send time was suggested five minutes before its end.
Rozkaz okno(std::optional<NrRozkazu> nr, const char* typ, const char* od, const char* do_) {
    Rozkaz r = testy::okno(nr, od, do_);
    r.typ = typ;
    // Must follow the call that fills oknoDo. A window ending at 12:00 gets 11:55 here, so the
    // send time and the deadline differ and a test can tell which of the two the code under test
    // used.
    r.czasStrzalu = r.oknoDo - 5 * MS_MINUTA;
    return r;
}

// Takes the order by value, so the caller's copy keeps its status. The name goes through
// statusZNazwy, which also lets a test pass a word that is no known status.
Rozkaz zrobiony(Rozkaz r, const char* status = "zrobiony") {
    r.status = statusZNazwy(status);
    return r;
}

// Reduces a list to its numbers in list order, with nullopt for an order that has none, so one
// comparison checks both which orders are there and how they are arranged.
std::vector<std::optional<NrRozkazu>> numery(const std::vector<Rozkaz>& rozkazy) {
    std::vector<std::optional<NrRozkazu>> n;
    for (const auto& r : rozkazy) n.push_back(r.nr);
    return n;
}

// Moves on by one character after a hit, so overlapping hits count too: "aa" occurs twice in
// "aaa". Callers include the closing quote of a class name when longer names share its beginning.
std::size_t ileRazy(const std::string& tekst, const std::string& szukany) {
    std::size_t n = 0;
    for (auto p = tekst.find(szukany); p != std::string::npos; p = tekst.find(szukany, p + 1)) ++n;
    return n;
}

// A Monday at noon, local time. It decides which orders fall under today and tomorrow in the list
// tests, and which are already late.
const Chwila TERAZ = lok("2026-09-07 12:00:00");

TEST(Zakladki, DzieliNaNiezrobioneIZrobioneWKolejnosciWejscia) {
    const std::vector<Rozkaz> rozkazy = {
        punkt(1, "OFF", "2026-09-07 10:00:00"),  zrobiony(punkt(2, "OFF", "2026-09-07 09:00:00")),
        punkt(3, "OFF", "2026-09-07 08:00:00"),  zrobiony(punkt(4, "OFF", "2026-09-07 07:00:00"), "wyslany"),
        zrobiony(punkt(5, "OFF", "2026-09-07 06:00:00"), "pominiety"),
        zrobiony(punkt(6, "OFF", "2026-09-07 05:00:00"), "cokolwiek"),
    };
    const Zakladki z = podzielNaZakladki(rozkazy);
    // The times run backwards, so sorting by time would give 6, 3, 1; the expected 1, 3, 6 shows
    // that the split keeps the input order. Order 6 has an unrecognised status and stays in the
    // plan rather than vanishing among the finished ones.
    EXPECT_EQ(numery(z.plan), (std::vector<std::optional<NrRozkazu>>{1, 3, 6}));
    EXPECT_EQ(numery(z.zrealizowane), (std::vector<std::optional<NrRozkazu>>{2, 4, 5}));
}

TEST(PosortujPlan, PoCzasieStrzaluPotemPoNumerze) {
    const std::vector<Rozkaz> rozkazy = {
        punkt(7, "OFF", "2026-09-07 10:00:00"), punkt(std::nullopt, "OFF", "2026-09-07 10:00:00"),
        punkt(3, "OFF", "2026-09-07 10:00:00"), punkt(1, "OFF", "2026-09-07 11:00:00"),
        punkt(9, "OFF", "2026-09-07 09:59:59.999"),
    };
    const auto posortowane = posortujPlan(rozkazy);
    const auto n = numery(posortowane);
    // Stops the test here if the size is wrong, because the checks below index up to n[4].
    ASSERT_EQ(n.size(), 5u);
    // Time decides first, down to the millisecond: 09:59:59.999 comes before 10:00:00 although its
    // number is the highest.
    EXPECT_EQ(n[0], 9);
    EXPECT_EQ(n[1], 3);
    EXPECT_EQ(n[2], 7);
    // At an equal time the order without a number comes after the numbered ones, here after 3 and
    // 7. Order 1 is still last, since its hour is later.
    EXPECT_EQ(n[3], std::nullopt);
    EXPECT_EQ(n[4], 1);
    // The sort returns a new list; the input still starts with order 7.
    EXPECT_EQ(rozkazy.front().nr, 7);
}

TEST(PorownajPolsku, PolskiAlfabetIWielkoscLiterTylkoPrzyRownych) {
    // Every label stands before every later one.
    const std::vector<std::string> kolejnosc = {
        "(ręcznie)", "2 fale", "a", "A", "azot", "ą", "b", "c", "cz", "ć", "d", "e", "ę",
        "l", "lżej", "ł", "łapa", "Łapa", "m", "n", "ń", "o", "ozon", "ó", "ósmy", "p", "q", "r",
        "s", "sz", "ś", "t", "taran", "Taran", "tarcza", "z", "zamek", "ź", "źródło", "ż", "żółw", "Таран",
    };
    // Compares each label with itself and with every later one in both directions, so a comparison
    // that is right for neighbours but inconsistent further apart fails too. Byte order would not
    // pass: in UTF-8 "ą" sorts after "z", while here it must stand between "azot" and "b". Case
    // only breaks ties: "a", "A", "azot".
    for (std::size_t i = 0; i < kolejnosc.size(); ++i) {
        EXPECT_EQ(porownajPolsku(kolejnosc[i], kolejnosc[i]), 0) << kolejnosc[i];
        for (std::size_t j = i + 1; j < kolejnosc.size(); ++j) {
            EXPECT_LT(porownajPolsku(kolejnosc[i], kolejnosc[j]), 0) << kolejnosc[i] << " < " << kolejnosc[j];
            EXPECT_GT(porownajPolsku(kolejnosc[j], kolejnosc[i]), 0) << kolejnosc[j] << " > " << kolejnosc[i];
        }
    }
}

TEST(PoliczTypy, ZnaneNajpierwResztaPoPolsku) {
    std::vector<Rozkaz> rozkazy;
    for (const char* typ : {"Taran", "OFF", "wsparcie", "off", "fejk", "OFF", "ątak", "Zwiad", "burzak", "szlachcic",
                            "atak", "OFF", "Taran"})
        rozkazy.push_back(punkt(1, typ, "2026-09-07 10:00:00"));
    // Types are counted by exact spelling, so "OFF" has 3 and "off" has its own 1. The known types
    // come first in a fixed order that is not alphabetical, and the others follow in Polish order
    // regardless of case, which puts "off" before "Taran". All orders share the number 1, so the
    // number plays no part in the count.
    EXPECT_EQ(policzTypy(rozkazy), (std::vector<LiczbaTypu>{{"fejk", 1},
                                                            {"burzak", 1},
                                                            {"OFF", 3},
                                                            {"szlachcic", 1},
                                                            {"wsparcie", 1},
                                                            {"atak", 1},
                                                            {"ątak", 1},
                                                            {"off", 1},
                                                            {"Taran", 2},
                                                            {"Zwiad", 1}}));
    EXPECT_TRUE(policzTypy({}).empty());
}

TEST(FiltrujTyp, DokladnyTypAlboWszystkie) {
    const std::vector<Rozkaz> rozkazy = {punkt(1, "OFF", "2026-09-07 10:00:00"),
                                         punkt(2, "fejk", "2026-09-07 10:00:00"),
                                         punkt(3, "OFF", "2026-09-07 10:00:00")};
    const std::pair<std::optional<std::string>, std::vector<std::optional<NrRozkazu>>> przypadki[] = {
        {std::nullopt, {1, 2, 3}},
        {"OFF", {1, 3}},
        {"fejk", {2}},
        {"off", {1, 2, 3}},  // a type that has left the list shows everything
        {"", {1, 2, 3}},
    };
    // The dash only labels the case without a type in a failure message; the filter itself
    // receives the nullopt.
    for (const auto& [typ, wynik] : przypadki) EXPECT_EQ(numery(filtrujTyp(rozkazy, typ)), wynik) << typ.value_or("-");
}

TEST(HtmlFiltrow, PrzyciskNaTypWKolejnosciZPodswietlonymAktywnym) {
    const std::vector<Rozkaz> rozkazy = {punkt(1, "Taran", "2026-09-07 10:00:00"),
                                         punkt(2, "OFF", "2026-09-07 10:00:00"),
                                         punkt(3, "OFF", "2026-09-07 10:00:00")};
    // OFF comes first although Taran is first in the input, because the buttons follow the order
    // of policzTypy. A known type gets its own class and any other gets typ--inny, while data-typ
    // keeps the exact name that the filter compares.
    EXPECT_EQ(htmlFiltrow(rozkazy, "OFF"),
              "<button class=\"filtr typ--off\" type=\"button\" data-typ=\"OFF\" aria-pressed=\"true\" title=\"OFF\">"
              "<span class=\"filtr__typ\">OFF</span> <span class=\"filtr__ile\">2</span></button>"
              "<button class=\"filtr typ--inny\" type=\"button\" data-typ=\"Taran\" aria-pressed=\"false\" title=\"Taran\">"
              "<span class=\"filtr__typ\">Taran</span> <span class=\"filtr__ile\">1</span></button>");
    // With no filter chosen neither button is pressed; there is no separate button for showing
    // everything.
    EXPECT_EQ(ileRazy(htmlFiltrow(rozkazy, std::nullopt), "aria-pressed=\"false\""), 2u);
    EXPECT_EQ(htmlFiltrow({}, std::nullopt), "");
}

TEST(HtmlPlanu, PustaListaMowiZeNicTuNieMa) {
    EXPECT_EQ(htmlPlanu({}, TERAZ), "<li class=\"pusto\">Nic tu nie ma.</li>");
}

TEST(HtmlPlanu, WzorcowaListaZDniamiIWierszami) {
    const std::vector<Rozkaz> rozkazy = {
        okno(3, "OFF", "2026-09-08 09:00:00", "2026-09-08 10:30:00"),
        punkt(2, "Taran", "2026-09-07 13:00:00.250"),
        punkt(1, "szlachcic", "2026-09-07 12:30:00"),
    };
    // The orders go in latest first and come out sorted, with a header carrying the day's count
    // before each day. Milliseconds appear only when they are not zero (13:00:00 with :250), the
    // dot marks an exact time and is absent from a window, and each row is followed by its hidden
    // panel slot.
    EXPECT_EQ(htmlPlanu(rozkazy, TERAZ),
              "<li class=\"dzien\" aria-hidden=\"true\"><span>dziś · pon 07.09</span>"
              "<span class=\"dzien__ile\">2</span></li>"
              "<li class=\"wiersz wiersz--oczekuje\" id=\"wiersz-1\" data-nr=\"1\">"
              "<span class=\"wiersz__czas\">12:30:00<span class=\"wiersz__punkt\" title=\"dokładny czas\"> ●</span></span>"
              "<span class=\"wiersz__typ typ--szlachcic\">szlachcic</span>"
              "<span class=\"wiersz__status\"></span></li>"
              "<li class=\"wiersz-szczegoly\" id=\"panel-1\" hidden></li>"
              "<li class=\"wiersz wiersz--oczekuje\" id=\"wiersz-2\" data-nr=\"2\">"
              "<span class=\"wiersz__czas\">13:00:00<span class=\"ms\">:250</span>"
              "<span class=\"wiersz__punkt\" title=\"dokładny czas\"> ●</span></span>"
              "<span class=\"wiersz__typ typ--inny\">Taran</span>"
              "<span class=\"wiersz__status\"></span></li>"
              "<li class=\"wiersz-szczegoly\" id=\"panel-2\" hidden></li>"
              "<li class=\"dzien\" aria-hidden=\"true\"><span>jutro · wt 08.09</span>"
              "<span class=\"dzien__ile\">1</span></li>"
              "<li class=\"wiersz wiersz--oczekuje\" id=\"wiersz-3\" data-nr=\"3\">"
              "<span class=\"wiersz__czas\">09:00:00 - 10:30:00</span>"
              "<span class=\"wiersz__typ typ--off\">OFF</span>"
              "<span class=\"wiersz__status\"></span></li>"
              "<li class=\"wiersz-szczegoly\" id=\"panel-3\" hidden></li>");
}

TEST(NaglowekDnia, DzisJutroIGoleDni) {
    // The cases sit on both sides of midnight to fix the edges of today and tomorrow. Yesterday
    // gets no word of its own, and the same date a year later is a plain day, so the year must be
    // compared as well as day and month.
    const std::tuple<const char*, const char*> przypadki[] = {
        {"2026-09-06 23:59:59.999", "niedz 06.09"},
        {"2026-09-07 00:00:00", "dziś · pon 07.09"},
        {"2026-09-07 23:59:59.999", "dziś · pon 07.09"},
        {"2026-09-08 00:00:00", "jutro · wt 08.09"},
        {"2026-09-09 00:00:00", "śr 09.09"},
        {"2027-09-07 12:00:00", "wt 07.09"},
    };
    for (const auto& [dzien, nazwa] : przypadki)
        EXPECT_EQ(naglowekDnia(lok(dzien), TERAZ, 4), std::string("<li class=\"dzien\" aria-hidden=\"true\"><span>") +
                                                          nazwa + "</span><span class=\"dzien__ile\">4</span></li>")
            << dzien;
    // Tomorrow is the next calendar day, also across the autumn change.
    EXPECT_NE(naglowekDnia(lok("2026-10-26 00:30:00"), lok("2026-10-25 23:30:00"), 1).find("<span>jutro · pon 26.10<"),
              std::string::npos);
}

TEST(HtmlPlanu, NaglowekDniaPrzedPierwszymRozkazemDniaZLiczbaRozkazow) {
    // Order 6 is given last but belongs to 7 September, so it must appear under that day's header,
    // before the one for tomorrow, and raise the count there to 2.
    const std::vector<Rozkaz> rozkazy = {
        punkt(1, "OFF", "2026-09-06 20:00:00"), punkt(2, "OFF", "2026-09-07 13:00:00"),
        punkt(3, "OFF", "2026-09-08 13:00:00"), punkt(4, "OFF", "2026-09-09 13:00:00"),
        punkt(5, "OFF", "2026-09-09 14:00:00"), punkt(6, "OFF", "2026-09-07 14:00:00"),
    };
    const std::string html = htmlPlanu(rozkazy, TERAZ);
    const auto poz = [&](const std::string& s) { return html.find(s); };
    EXPECT_LT(poz("niedz 06.09</span><span class=\"dzien__ile\">1<"), poz("data-nr=\"1\""));
    EXPECT_LT(poz("data-nr=\"1\""), poz("dziś · pon 07.09</span><span class=\"dzien__ile\">2<"));
    EXPECT_LT(poz("data-nr=\"6\""), poz("jutro · wt 08.09</span><span class=\"dzien__ile\">1<"));
    EXPECT_LT(poz("data-nr=\"3\""), poz("<span>śr 09.09</span><span class=\"dzien__ile\">2<"));
    EXPECT_LT(poz("śr 09.09"), poz("data-nr=\"4\""));
    // The closing quote keeps the dzien__ile spans out of the count, which leaves one hit for each
    // of the four days.
    EXPECT_EQ(ileRazy(html, "class=\"dzien\""), 4u);
    EXPECT_NE(poz("wiersz--spozniony\" id=\"wiersz-1\" data-nr=\"1\""), std::string::npos);
}

// One row rendered at one instant: stan is the ending of the row's class and status is the
// complete last cell, not just its text.
struct PrzypadekStatusu {
    const char* opis;
    Rozkaz r;
    const char* teraz;
    const char* stan;
    std::string status;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failing case would be printed as raw bytes instead of its description.
void PrintTo(const PrzypadekStatusu& p, std::ostream* os) { *os << p.opis; }

// The cell holds the deadline in milliseconds and no text. The remaining time is not part of the
// markup, so the row's HTML can stay the same while the seconds pass.
std::string licznikDo(const char* termin, bool przed) {
    return std::string("<span class=\"wiersz__status wiersz__licznik") + (przed ? " wiersz__licznik--przed" : "") +
           "\" data-do=\"" + std::to_string(lok(termin)) + "\"></span>";
}

std::string etykieta(const char* tekst) { return std::string("<span class=\"wiersz__status\">") + tekst + "</span>"; }

class StatusWiersza : public ::testing::TestWithParam<PrzypadekStatusu> {};

TEST_P(StatusWiersza, KlasaWierszaIKomorkaStatusu) {
    const auto& p = GetParam();
    const std::string html = htmlWiersza(p.r, lok(p.teraz));
    // Searching backwards from position 0 can match only at the start, which makes this a
    // starts-with test. The quote after the state means that no further class may follow.
    EXPECT_EQ(html.rfind(std::string("<li class=\"wiersz wiersz--") + p.stan + "\"", 0), 0u) << html;
    const std::string koniec = p.status + "</li>";
    // The subtraction below is unsigned: a row shorter than the expected ending would wrap to a
    // huge offset and make substr throw.
    ASSERT_GE(html.size(), koniec.size());
    EXPECT_EQ(html.substr(html.size() - koniec.size()), koniec);
}

const char* const P = "2026-09-07 12:00:00";
const char* const OD = "2026-09-07 11:00:00";
const char* const DO = "2026-09-07 12:00:00";

// Fixes the edges around a 12:00 deadline. The light counter starts at exactly 11:55:00.000, the
// alarm at 11:59:00.000 and lasts through 12:00:00.000, and one millisecond later a point is late.
// Windows count down to their end, not to the suggested 11:55. A short window shows the counter
// even before it opens, and a finished order shows its tick although 11:59:30 would otherwise be
// an alarm.
INSTANTIATE_TEST_SUITE_P(
    Stany, StatusWiersza,
    ::testing::Values(
        PrzypadekStatusu{"punkt daleko", punkt(1, "OFF", P), "2026-09-07 11:54:59.999", "oczekuje", etykieta("")},
        PrzypadekStatusu{"punkt 5 minut przed", punkt(1, "OFF", P), "2026-09-07 11:55:00", "oczekuje", licznikDo(P, true)},
        PrzypadekStatusu{"punkt tuz przed alarmem", punkt(1, "OFF", P), "2026-09-07 11:58:59.999", "oczekuje",
                         licznikDo(P, true)},
        PrzypadekStatusu{"punkt w alarmie", punkt(1, "OFF", P), "2026-09-07 11:59:00", "alarm", licznikDo(P, false)},
        PrzypadekStatusu{"punkt w swojej sekundzie", punkt(1, "OFF", P), P, "alarm", licznikDo(P, false)},
        PrzypadekStatusu{"punkt po czasie", punkt(1, "OFF", P), "2026-09-07 12:00:00.001", "spozniony",
                         etykieta("po czasie")},
        PrzypadekStatusu{"okno otwarte", okno(1, "OFF", OD, DO), "2026-09-07 11:30:00", "mozna", etykieta("otwarte")},
        PrzypadekStatusu{"okno otwarte 5 minut przed koncem", okno(1, "OFF", OD, DO), "2026-09-07 11:55:00", "mozna",
                         licznikDo(DO, true)},
        PrzypadekStatusu{"okno w alarmie", okno(1, "OFF", OD, DO), "2026-09-07 11:59:30", "alarm", licznikDo(DO, false)},
        PrzypadekStatusu{"okno nieotwarte", okno(1, "OFF", OD, DO), "2026-09-07 10:00:00", "oczekuje", etykieta("")},
        PrzypadekStatusu{"krotkie okno jeszcze nieotwarte", okno(1, "OFF", "2026-09-07 11:57:00", DO),
                         "2026-09-07 11:56:00", "oczekuje", licznikDo(DO, true)},
        PrzypadekStatusu{"okno po czasie", okno(1, "OFF", OD, DO), "2026-09-07 12:00:01", "spozniony",
                         etykieta("po czasie")},
        PrzypadekStatusu{"zrobiony przed terminem", zrobiony(punkt(1, "OFF", P)), "2026-09-07 11:59:30", "zrobiony",
                         etykieta("✓")}));

TEST(HtmlWiersza, KomorkiWTrybieZaznaczaniaRozwinietyIZastepstwo) {
    Rozkaz r = punkt(2, "fejk", "2026-09-07 13:00:00");
    r.priorytet = true;
    r.trybAlarmu = TrybAlarmu::glosny;
    OpcjeWiersza o;
    o.zaznaczanie = true;
    o.zaznaczony = true;
    // Goes into the class attribute as it stands, after the state and selection classes, so it may
    // hold several class names separated by spaces.
    o.klamra = "wiersz--grupa wiersz--grupa-poczatek";
    o.konto = "Kasia";
    EXPECT_EQ(htmlWiersza(r, TERAZ, o),
              "<li class=\"wiersz wiersz--oczekuje wiersz--zaznaczanie wiersz--grupa "
              "wiersz--grupa-poczatek\" id=\"wiersz-2\" data-nr=\"2\">"
              "<input class=\"wiersz__zazn\" type=\"checkbox\" aria-label=\"Zaznacz rozkaz\" checked>"
              "<span class=\"wiersz__czas\">13:00:00<span class=\"wiersz__punkt\" title=\"dokładny czas\"> ●</span></span>"
              "<span class=\"wiersz__typ typ--fejk\"><span class=\"wiersz__gwiazdka\" title=\"priorytet\">★</span>fejk"
              "<span class=\"wiersz__konto\" title=\"zastępstwo\">↪ Kasia</span></span>"
              "<span class=\"wiersz__sygnal\" title=\"sygnał: głośny\">📢</span>"
              "<span class=\"wiersz__status\"></span></li>");
    o.zaznaczony = false;
    // The label attribute is followed directly by the end of the tag, so nothing of the checked
    // attribute is left.
    EXPECT_NE(htmlWiersza(r, TERAZ, o).find("aria-label=\"Zaznacz rozkaz\">"), std::string::npos);
}

TEST(IkonaSygnalu, NieznanyTrybJestNormalny) {
    const std::pair<std::optional<std::string>, const char*> przypadki[] = {
        {"cichy", "<span class=\"wiersz__sygnal\" title=\"sygnał: cichy\">🔕</span>"},
        {"normalny", "<span class=\"wiersz__sygnal\" title=\"sygnał: normalny\">🔔</span>"},
        {"glosny", "<span class=\"wiersz__sygnal\" title=\"sygnał: głośny\">📢</span>"},
        {std::nullopt, "<span class=\"wiersz__sygnal\" title=\"sygnał: normalny\">🔔</span>"},
        {"GLOSNY", "<span class=\"wiersz__sygnal\" title=\"sygnał: normalny\">🔔</span>"},
    };
    for (const auto& [tryb, html] : przypadki) {
        Rozkaz r;
        // With no mode given the order keeps its default, which must show the same bell as
        // "normalny". Mode names are matched by case, so "GLOSNY" is unknown and falls back to
        // that bell too.
        if (tryb) r.trybAlarmu = trybZNazwy(tryb);
        EXPECT_EQ(ikonaSygnalu(r), html) << tryb.value_or("-");
    }
}

TEST(HtmlPlanu, KazdyWierszMaPustyUkrytySlotPaneluZaSoba) {
    const std::vector<Rozkaz> rozkazy = {punkt(1, "OFF", "2026-09-07 13:00:00"), punkt(2, "OFF", "2026-09-07 14:00:00")};
    const std::string html = htmlPlanu(rozkazy, TERAZ, {});
    const auto wiersz1 = html.find("id=\"wiersz-1\" data-nr=\"1\"");
    const auto slot1 = html.find("<li class=\"wiersz-szczegoly\" id=\"panel-1\" hidden></li>");
    ASSERT_NE(wiersz1, std::string::npos);
    ASSERT_NE(slot1, std::string::npos);
    EXPECT_LT(wiersz1, slot1);
    // Together with the check above this puts the slot between its own row and the next one, where
    // the unfolded panel has to appear.
    EXPECT_LT(slot1, html.find("data-nr=\"2\""));
    EXPECT_EQ(ileRazy(html, "class=\"wiersz-szczegoly\""), 2u);
    // Fresh markup says nothing about unfolding; the attribute is set later on the row by
    // Widok::rozwin.
    EXPECT_EQ(html.find("aria-expanded"), std::string::npos);
}

// Moving the unfolded order writes the two rows and their slots, never the
// list; after the list is written anew the panel is written again.
TEST(Widok, RozwinPrzenosiPanelBezListy) {
    testy::AtrapaSrodowiska dokument;
    // This document starts without the page's markup, so the list element is added by hand before
    // Widok writes into it.
    dokument.elementy["lista"] = {};
    Widok widok(dokument);
    widok.ustawHtml("lista", htmlPlanu({punkt(1, "OFF", "2026-09-07 13:00:00"), punkt(2, "OFF", "2026-09-07 14:00:00")},
                                       TERAZ, {}));
    const std::string lista = dokument.el("lista").html;

    widok.rozwin("1", "<p>A</p>");
    EXPECT_EQ(dokument.atrybut("wiersz-1", "aria-expanded"), "true");
    EXPECT_FALSE(dokument.ukryty("panel-1"));
    EXPECT_EQ(dokument.el("panel-1").html, "<p>A</p>");

    // Unfolding another order also folds the previous one: its attribute is cleared and its slot
    // is emptied and hidden, not merely covered by the new panel.
    widok.rozwin("2", "<p>B</p>");
    EXPECT_EQ(dokument.atrybut("wiersz-1", "aria-expanded"), "");
    EXPECT_TRUE(dokument.ukryty("panel-1"));
    EXPECT_EQ(dokument.el("panel-1").html, "");
    EXPECT_EQ(dokument.atrybut("wiersz-2", "aria-expanded"), "true");
    EXPECT_EQ(dokument.el("panel-2").html, "<p>B</p>");
    EXPECT_EQ(dokument.el("lista").html, lista);

    // Counts HTML writes. Repeating the same order with the same panel adds none, and after the
    // panel is forgotten the same call adds exactly one.
    const int zapisy = dokument.zapisyHtml;
    widok.rozwin("2", "<p>B</p>");
    EXPECT_EQ(dokument.zapisyHtml, zapisy);
    widok.zapomnij(Przerysuj{.panel = true});
    widok.rozwin("2", "<p>B</p>");
    EXPECT_EQ(dokument.zapisyHtml, zapisy + 1);

    // A new list has every slot empty and hidden: the panel goes in again.
    widok.zapomnij("lista");
    // The text is identical to the first list, yet it counts as newly written: slot 2 was open
    // until now and is found hidden again below.
    widok.ustawHtml("lista", lista);
    widok.listaNaNowo();
    EXPECT_TRUE(dokument.ukryty("panel-2"));
    widok.rozwin("2", "<p>B</p>");
    EXPECT_FALSE(dokument.ukryty("panel-2"));
    EXPECT_EQ(dokument.el("panel-2").html, "<p>B</p>");

    // No number means that nothing is unfolded, so the last open slot is closed and no other is
    // opened.
    widok.rozwin(std::nullopt, "");
    EXPECT_TRUE(dokument.ukryty("panel-2"));
    EXPECT_EQ(dokument.atrybut("wiersz-2", "aria-expanded"), "");
}

TEST(HtmlPlanu, ZaznaczanieIZastepstwaPoNumerze) {
    const std::vector<Rozkaz> rozkazy = {punkt(1, "OFF", "2026-09-07 13:00:00"), punkt(2, "OFF", "2026-09-07 14:00:00")};
    OpcjePlanu o;
    o.zaznaczanie = true;
    // Selections and substitutes are keyed by order number, not by position in the list. The
    // position checks below place the tick after the start of row 2 and the nick before it, thus
    // in row 1.
    o.zaznaczone = {2};
    o.zastepstwa = {{1, "Kasia"}};
    const std::string html = htmlPlanu(rozkazy, TERAZ, o);
    EXPECT_EQ(ileRazy(html, "class=\"wiersz__zazn\""), 2u);
    EXPECT_EQ(ileRazy(html, " checked>"), 1u);
    EXPECT_LT(html.find("data-nr=\"2\""), html.find(" checked>"));
    EXPECT_EQ(ileRazy(html, "wiersz__sygnal"), 2u);
    EXPECT_EQ(ileRazy(html, "↪ Kasia"), 1u);
    EXPECT_LT(html.find("↪ Kasia"), html.find("data-nr=\"2\""));
    // The signal icon belongs to selection mode; the same orders without the options show none.
    EXPECT_EQ(htmlPlanu(rozkazy, TERAZ).find("wiersz__sygnal"), std::string::npos);
}

// Three orders sharing 10:49:00 (group 1), one more at another time.
struct PrzypadekKlamry {
    const char* opis;
    std::vector<int> zrobione;  // which of the three are done
    std::vector<std::string> klasy;
    const char* naglowek;  // none: no group header
};

TEST(HtmlPlanu, KlamraGrupyIJejNaglowekWsrodPokazanych) {
    const PrzypadekKlamry przypadki[] = {
        {"cala grupa",
         {},
         {"wiersz--grupa wiersz--grupa-poczatek", "wiersz--grupa", "wiersz--grupa wiersz--grupa-koniec", ""},
         "razem o 10:49:00 · 3 rozkazy"},
        {"jeden zrobiony",
         {1},
         {"wiersz--grupa wiersz--grupa-poczatek", "wiersz--grupa wiersz--grupa-koniec", ""},
         "razem o 10:49:00 · 2 rozkazy"},
        {"dwa zrobione", {0, 2}, {"", ""}, nullptr},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        std::vector<Rozkaz> wszystkie = {punkt(4, "OFF", "2026-09-08 10:49:00"), punkt(5, "OFF", "2026-09-08 10:49:00"),
                                         punkt(6, "OFF", "2026-09-08 10:49:00"), punkt(7, "OFF", "2026-09-08 11:00:00")};
        for (int i : p.zrobione) wszystkie[i] = zrobiony(wszystkie[i]);
        OpcjePlanu o;
        // Group numbers come from all the orders, before the finished ones drop out, but the
        // brackets are worked out among those shown. With the middle one done, orders 4 and 6
        // become the start and the end and the header says 2. With two done, the one left has
        // neither bracket nor header.
        o.grupy = numeryGrup(wszystkie);
        const auto plan = podzielNaZakladki(wszystkie).plan;
        const ListaPlanu lista = kolejnoscPlanu(plan);
        // Guards the indexing of klasy in the loop below.
        ASSERT_EQ(lista.size(), p.klasy.size());
        for (std::size_t i = 0; i < lista.size(); ++i) EXPECT_EQ(klasaKlamry(lista, i, o.grupy), p.klasy[i]) << i;

        const std::string html = htmlPlanu(plan, TERAZ, o);
        if (p.naglowek) {
            const std::string naglowek = std::string("<li class=\"grupa\" aria-hidden=\"true\">") + p.naglowek + "</li>";
            EXPECT_EQ(ileRazy(html, naglowek), 1u) << html;
            // The end of the header must be the start of the first bracketed row, so nothing can
            // stand between them.
            EXPECT_EQ(html.find(naglowek) + naglowek.size(), html.find("<li class=\"wiersz wiersz--oczekuje wiersz--grupa"));
        } else {
            EXPECT_EQ(html.find("class=\"grupa\""), std::string::npos);
            EXPECT_EQ(html.find("wiersz--grupa"), std::string::npos);
        }
        // Grouping off: no brackets at all.
        EXPECT_EQ(htmlPlanu(plan, TERAZ).find("grupa"), std::string::npos);
    }
}

TEST(NaglowekGrupy, LiczyKolejneRozkazyZTymSamymCzasem) {
    std::vector<Rozkaz> rozkazy;
    for (int i = 1; i <= 5; ++i) rozkazy.push_back(punkt(i, "OFF", "2026-09-08 10:49:00"));
    rozkazy.push_back(punkt(6, "OFF", "2026-09-08 10:50:00"));
    const ListaPlanu lista = kolejnoscPlanu(rozkazy);
    // Counting runs forward from the given position and never looks back: 5 from position 0, but 2
    // from position 3 within the same group. The full count therefore needs the position of the
    // group's first order. The three calls also cover the Polish plural forms for 5, 2 and 1.
    EXPECT_EQ(naglowekGrupy(lista, 0), "<li class=\"grupa\" aria-hidden=\"true\">razem o 10:49:00 · 5 rozkazów</li>");
    EXPECT_EQ(naglowekGrupy(lista, 3), "<li class=\"grupa\" aria-hidden=\"true\">razem o 10:49:00 · 2 rozkazy</li>");
    EXPECT_EQ(naglowekGrupy(lista, 5), "<li class=\"grupa\" aria-hidden=\"true\">razem o 10:50:00 · 1 rozkaz</li>");
}

TEST(HtmlPlanu, TekstZZewnatrzNieWychodziZeZnacznikow) {
    const std::string zly = "<img src=x onerror=alert(1)>\"";
    std::vector<Rozkaz> rozkazy = {punkt(1, zly.c_str(), "2026-09-07 13:00:00")};
    OpcjePlanu o;
    o.zastepstwa = {{1, zly}};
    o.zaznaczanie = true;
    const std::string bezpieczny = "&lt;img src=x onerror=alert(1)&gt;&quot;";
    const std::string html = htmlPlanu(rozkazy, TERAZ, o);
    // The chosen filter is the same raw text as the type. The button must come out pressed, which
    // shows that names are compared before escaping and that escaping touches only the output.
    const std::string filtry = htmlFiltrow(rozkazy, zly);
    for (const std::string* markup : {&html, &filtry}) {
        EXPECT_EQ(markup->find("<img"), std::string::npos) << *markup;
        EXPECT_EQ(markup->find("\">\""), std::string::npos) << *markup;
    }
    EXPECT_EQ(ileRazy(html, bezpieczny), 2u) << html;  // the type and the nick
    EXPECT_EQ(ileRazy(filtry, bezpieczny), 3u) << filtry;  // the two attributes and the text
    EXPECT_NE(filtry.find("data-typ=\"" + bezpieczny + "\" aria-pressed=\"true\""), std::string::npos);
}

// What of the list can change while only time passes: the state of every
// order, whether its light counter shows, and which day is today.
std::string coWidac(const std::vector<Rozkaz>& rozkazy, Chwila t) {
    const PolaCzasu dzis = polaLokalne(t);
    std::string s = std::to_string(dzis.dzien) + ";";
    for (const auto& r : rozkazy) {
        const Stan stan = stanRozkazu(r, t, {});
        const Chwila zostalo = ostatecznyTermin(r) - t;
        // The plus stands for the light counter, which needs a waiting or open order with at most
        // five minutes left. Order 1, due at 23:50, has 300,750 ms left at 23:44:59.250 and no
        // plus, then 299,750 ms a second later and gets one. In an alarm the counter comes with
        // the state, so the state's name already covers it.
        const bool lekki = (stan == Stan::oczekuje || stan == Stan::mozna) && zostalo > 0 && zostalo <= LICZNIK_PRZED_MS;
        s += std::string(nazwaStanu(stan)) + (lekki ? "+," : ",");
    }
    return s;
}

TEST(HtmlPlanu, ZnacznikiStojaZSekundyNaSekundeDopokiNicSieNieZmieni) {
    // The deadlines lie on both sides of midnight, so the run meets counters, alarms, late orders,
    // opening windows and the change of today. Orders 5 and 6 share a time to bring a group into
    // the markup.
    const std::vector<Rozkaz> rozkazy = {
        punkt(1, "OFF", "2026-09-07 23:50:00"),
        punkt(2, "OFF", "2026-09-07 23:58:30.500"),
        okno(3, "fejk", "2026-09-07 23:40:00", "2026-09-08 00:05:00"),
        okno(4, "fejk", "2026-09-08 00:01:00", "2026-09-08 00:03:00"),
        punkt(5, "szlachcic", "2026-09-08 00:10:00"),
        punkt(6, "szlachcic", "2026-09-08 00:10:00"),
        zrobiony(punkt(7, "OFF", "2026-09-08 00:00:00")),
        punkt(8, "Taran", "2026-09-09 00:00:10"),
    };
    OpcjePlanu o;
    o.grupy = numeryGrup(rozkazy);
    std::size_t stale = 0, zmiany = 0;
    const Chwila poczatek = lok("2026-09-07 23:35:00.250");
    std::string przed = htmlPlanu(rozkazy, poczatek, o);
    // Takes 2400 steps of one second, from 23:35:00.250 to 00:15:00.250, and reuses each rendering
    // as the earlier half of the next pair.
    for (Chwila t = poczatek; t < lok("2026-09-08 00:15:00"); t += MS_SEKUNDA) {
        const std::string po = htmlPlanu(rozkazy, t + MS_SEKUNDA, o);
        // Checked both ways: an equal key demands identical HTML, and a different key demands
        // different HTML. Anything that ticks inside the markup would fail the first, and a change
        // of state that did not reach the page would fail the second.
        if (coWidac(rozkazy, t) == coWidac(rozkazy, t + MS_SEKUNDA)) {
            ASSERT_EQ(przed, po) << t;
            ++stale;
        } else {
            EXPECT_NE(przed, po) << t;
            ++zmiany;
        }
        przed = po;
    }
    // Keeps the loop from passing without having met a change, and the next check demands that
    // quiet seconds outnumber the changes.
    EXPECT_GT(zmiany, 0u);
    EXPECT_GT(stale, zmiany);
}

// The form and the quick edit are given separately, since either alone must count as editing;
// listaWypisana tells whether the list and the unfolded panel have reached the document.
struct PrzypadekEdycji {
    const char* opis;
    std::optional<int> formularz;
    std::optional<EdycjaCzasu> edycja;
    bool listaWypisana;
    bool wEdycji;
};

// An open form or quick edit holds the list wherever the focus is, but only
// once the list shows it.
TEST(WEdycji, ZalezyOdStanuNieOdSkupienia) {
    const std::vector<PrzypadekEdycji> przypadki = {
        {"nic otwartego", std::nullopt, std::nullopt, true, false},
        {"formularz pokazany", 3, std::nullopt, true, true},
        {"formularz jeszcze nie narysowany", 3, std::nullopt, false, false},
        {"szybka edycja pokazana", std::nullopt, EdycjaCzasu{3, "wejscie"}, true, true},
        {"szybka edycja jeszcze nie narysowana", std::nullopt, EdycjaCzasu{3, "wejscie"}, false, false},
    };
    for (const auto& p : przypadki) {
        testy::AtrapaSrodowiska dokument;
        dokument.elementy["lista"] = {};
        dokument.skupiony = "nick";  // the focus outside the list
        Widok widok(dokument);
        // When skipped, the page state already names an open edit but Widok has shown nothing, and
        // the answer must be no. The case with nothing open does unfold row 3, so an unfolded row
        // alone is not an edit.
        if (p.listaWypisana) {
            widok.ustawHtml("lista", "<li id=\"wiersz-3\"></li><li id=\"panel-3\" hidden></li>");
            widok.rozwin("3", "<form>");
        }
        StanStrony stan;
        stan.formularz = p.formularz;
        stan.edycja = p.edycja;
        EXPECT_EQ(wEdycji(stan, widok), p.wEdycji) << p.opis;
    }
}

}  // namespace
}  // namespace tykacz
