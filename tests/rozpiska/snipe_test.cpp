/*
 * Checks how a snipe calculator's text becomes orders: day-first times are read, target and
 * arrival come from the heading, and rows that form one send are merged. With a source, a target
 * and an arrival the send time is worked out from the distance and the slowest unit; otherwise the
 * time in the row stands. The helpers build a row from link parameters and place a heading before
 * the table, so a test can switch that calculation on or off. Calls to parsuj add format detection
 * and numbering.
 */
#include <gtest/gtest.h>

#include "tests/pomocnik.h"
#include "rozpiska/parse.h"
#include "rozpiska/przyklady.h"

using namespace tykacz::rozpiska;

namespace tykacz {
namespace {

using testy::lok;

const std::string NAGLOWEK = "[b]Target:[/b] 511|598\n[b]Landing Time:[/b] 28/09/2026 10:30:00:000\n";
// The address already has a query, so the parameters appended to it must start with &.
const std::string PLAC = "https://pl231.wojowia.pl/game.php?screen=place";

// The unit cell always reads x, so an expected name such as taran can only come from the link
// parameters.
std::string wiersz(const std::string& wioska, const std::string& czas, const std::string& parametry) {
    return "[*][unit]x[/unit][|]" + wioska + "[|]" + czas + "[|][url=" + PLAC + parametry + "]Send[/url]\n";
}

// The heading is joined directly to the table and must bring its own line break. An empty one
// gives a table with neither target nor arrival.
std::string snipe(const std::string& naglowek, const std::string& wiersze) {
    return naglowek + "[table]\n[**]Unit[||]Village[||]Launch Time[||]Command[/**]\n" + wiersze + "[/table]";
}

// Day, month and hour may have one digit, but minutes need two and the year four. Leading text and
// milliseconds are ignored, and only white space may part date from time. 31/09 23:59:60 is 1
// October plus a full last minute, hence 2 October 00:00:00.
TEST(Snipe, CzasSnipe) {
    struct Przypadek {
        const char* tekst;
        std::optional<std::string> wynik;
    } przypadki[] = {
        {"28/09/2026 09:47:00", "2026-09-28 09:47:00"},
        {"5/09/2026 09:47:00", "2026-09-05 09:47:00"},
        {"Start: 5/9/2026\n9:47:00:123", "2026-09-05 09:47:00"},
        {"31/09/2026 23:59:60", "2026-10-02 00:00:00"},
        {"28/09/26 09:47:00", std::nullopt},
        {"28/09/2026 09:7:00", std::nullopt},
        {"28/09/2026T09:47:00", std::nullopt},
        {"2026-09-28 09:47:00", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& p : przypadki) {
        const auto t = czasSnipe(p.tekst);
        EXPECT_EQ(t, p.wynik ? std::optional(lok(*p.wynik)) : std::nullopt) << p.tekst;
    }
}

// The target may stand on the line after its label, but the arrival must be on the same line as
// its own. 5110|598 is refused as a whole; reading 110|598 out of it would send the order to
// another village.
TEST(Snipe, Naglowek) {
    struct Przypadek {
        std::string naglowek;
        std::optional<std::string> cel;
        std::optional<std::string> wejscie;
    } przypadki[] = {
        {NAGLOWEK, "511|598", "2026-09-28 10:30:00"},
        {"Target: [/b]\n511|598 Landing Time: 28/09/2026 10:30:00", "511|598", "2026-09-28 10:30:00"},
        // Without a heading target the link's x and y; the labels are case-sensitive.
        {"target: 511|598\nlanding time: 28/09/2026 10:30:00", "500|501", std::nullopt},
        {"Target: 5110|598\nLanding Time:\n28/09/2026 10:30:00", "500|501", std::nullopt},
    };
    for (const auto& p : przypadki) {
        const auto r = parsujSnipe(snipe(p.naglowek, wiersz("503|617", "28/09/2026 04:18:55", "&x=500&y=501&axe=3")));
        ASSERT_EQ(r.size(), 1u) << p.naglowek;
        EXPECT_EQ(r[0].cel, p.cel) << p.naglowek;
        const auto wejscie = p.wejscie ? std::optional(lok(*p.wejscie)) : std::nullopt;
        EXPECT_EQ(r[0].wejscieOd, wejscie) << p.naglowek;
        // The heading names one instant of arrival, so the arrival window has equal ends, or both
        // are null.
        EXPECT_EQ(r[0].wejscieDo, wejscie) << p.naglowek;
    }
    // No target anywhere: no travel time, the calculator's time stands.
    const auto r = parsujSnipe(snipe("Landing Time: 28/09/2026 10:30:00\n",
                                     wiersz("503|617", "28/09/2026 04:18:55", "&village=1&axe=3")));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].cel, std::nullopt);
    EXPECT_EQ(r[0].oknoOd, lok("2026-09-28 04:18:55"));
    EXPECT_EQ(r[0].czasZRozpiski, std::nullopt);
}

// Rows merge when they share the second and the village number in the link. Without a number the
// raw cell text is compared, so 499|612 with and without a coord tag stay apart. The first row's
// link is kept and later rows add only their unit counts, under the short name: att_spy=1 becomes
// spy=1, while mode and the second village are left out.
TEST(Snipe, SklejanieKomend) {
    struct Przypadek {
        const char* opis;
        std::string wiersze;
        std::vector<std::string> linki;  // of the orders, in order
        std::vector<std::string> typy;
    } przypadki[] = {
        {"one village, one second: one order, the slowest unit first in the link names it",
         wiersz("499|612", "28/09/2026 01:16:50", "&village=7&x=1&y=2&ram=2") +
             wiersz("499|612", "28/09/2026 01:16:50", "&village=7&catapult=5&att_spy=1&mode=x"),
         {PLAC + "&village=7&x=1&y=2&ram=2&catapult=5&spy=1"},
         {"taran"}},
        {"one village, two seconds",
         wiersz("499|612", "28/09/2026 01:16:50", "&village=7&ram=2") +
             wiersz("499|612", "28/09/2026 01:16:51", "&village=7&catapult=5"),
         {PLAC + "&village=7&ram=2", PLAC + "&village=7&catapult=5"},
         {"taran", "katapulta"}},
        {"two villages, one second",
         wiersz("499|612", "28/09/2026 01:16:50", "&village=7&ram=2") +
             wiersz("499|612", "28/09/2026 01:16:50", "&village=8&ram=2"),
         {PLAC + "&village=7&ram=2", PLAC + "&village=8&ram=2"},
         {"taran", "taran"}},
        {"no village number: the village cell decides",
         wiersz("[coord]499|612[/coord]", "28/09/2026 01:16:50", "&axe=2") +
             wiersz("[coord]499|612[/coord]", "28/09/2026 01:16:50", "&snob=1") +
             wiersz("499|612", "28/09/2026 01:16:50", "&light=9"),
         {PLAC + "&axe=2&snob=1", PLAC + "&light=9"},
         {"szlachcic", "lekka kawaleria"}},
        {"a village parameter only after ? or &",
         wiersz("a", "28/09/2026 01:16:50", "&xvillage=7&axe=2") + wiersz("b", "28/09/2026 01:16:50", "&xvillage=7&axe=2"),
         {PLAC + "&xvillage=7&axe=2", PLAC + "&xvillage=7&axe=2"},
         {"topornik", "topornik"}},
        {"unknown parameters only", wiersz("499|612", "28/09/2026 01:16:50", "&foo=3&AXE=5"),
         {PLAC + "&foo=3&AXE=5"}, {"snipe"}},
        {"rows without a link or a time are dropped",
         "[*]x[|]499|612[|]28/09/2026 01:16:50[|]bez linku\n" + wiersz("499|612", "jutro", "&axe=1") +
             "[*]x[|]499|612[|]28/09/2026 01:16:50\n",
         {}, {}},
    };
    for (const auto& p : przypadki) {
        // No heading: the calculator's times stand and the order follows the rows.
        const auto r = parsujSnipe(snipe("", p.wiersze));
        // Whole lists are compared, so a missing or extra order fails the case without an index
        // past the end.
        std::vector<std::string> linki, typy;
        for (const auto& rozkaz : r) {
            linki.push_back(rozkaz.url);
            typy.push_back(rozkaz.typ);
        }
        EXPECT_EQ(linki, p.linki) << p.opis;
        EXPECT_EQ(typy, p.typy) << p.opis;
    }
}

// The villages are 8 and 19 fields apart, which is 20.6155 fields; at 1080 s a field this gives
// the axes' 22264.77 s. Taking 22264 s from 10:30:00 leaves 04:18:56, and 22265 s leaves 04:18:55.
// The rams cover 12 and 14 fields, 18.439 in all, at 1800 s each.
TEST(Snipe, CzasWyliczonyZPrzybycia) {
    // From 503|617 to 511|598 axes need 22264.77 s: the calculator rounds to
    // 22265 and sends a second early; the game cuts to 22264.
    const std::string wiersze = wiersz("[coord]503|617[/coord]", "28/09/2026 04:18:55", "&village=9&axe=3000") +
                                // 499|612 with rams: 33190.36 s, both agree.
                                wiersz("[coord]499|612[/coord]", "28/09/2026 01:16:50", "&village=7&ram=20");
    const auto w = parsuj(snipe(NAGLOWEK, wiersze), {2026});
    ASSERT_EQ(w.format, "snipe");
    ASSERT_EQ(w.rozkazy.size(), 2u);
    const Rozkaz& taran = w.rozkazy[0];
    // The rams stand second in the table but leave first. Numbers here follow the send time,
    // unlike the planner's, which follow the rows.
    EXPECT_EQ(taran.nr, 1);
    EXPECT_EQ(taran.oknoOd, lok("2026-09-28 01:16:50"));
    // The written time is kept beside the order only when the calculated one differs from it.
    EXPECT_EQ(taran.czasZRozpiski, std::nullopt);
    const Rozkaz& topornik = w.rozkazy[1];
    EXPECT_EQ(topornik.nr, 2);
    EXPECT_EQ(topornik.oknoOd, lok("2026-09-28 04:18:56"));
    EXPECT_EQ(topornik.oknoDo, topornik.oknoOd);
    EXPECT_EQ(topornik.czasStrzalu, topornik.oknoOd);
    EXPECT_EQ(topornik.czasZRozpiski, lok("2026-09-28 04:18:55"));
    EXPECT_EQ(topornik.rodzaj, Rodzaj::punkt);
    EXPECT_EQ(topornik.zrodlo, "503|617");

    // A target far off the map gives a travel time beyond any instant: the
    // calculator's time stands.
    const auto daleko = parsujSnipe(snipe("Landing Time: 28/09/2026 10:30:00\n",
                                          wiersz("1|1", "28/09/2026 04:18:55",
                                                 "&x=" + std::string(300, '9') + "&y=1&snob=1")));
    ASSERT_EQ(daleko.size(), 1u);
    // An impossible travel time does not cost the order its place in the list.
    EXPECT_EQ(daleko[0].oknoOd, lok("2026-09-28 04:18:55"));
    EXPECT_EQ(daleko[0].czasZRozpiski, std::nullopt);
}

TEST(Snipe, ZlyTekst) {
    // Long runs of digits where times and villages are looked for: each
    // position of a run is a possible start, and must not rescan the run.
    const std::string cyfry(100000, '1');
    // Both texts go through both parsers and must yield nothing. Rescanning from each of the
    // 100000 positions would take about 5 billion digit steps; no time limit is set, so that would
    // show only as a very long run.
    const std::vector<std::string> teksty = {
        snipe("Target: " + cyfry + "\nLanding Time: " + cyfry, wiersz(cyfry, cyfry + "/" + cyfry, "&village=" + cyfry)),
        "[table][*]" + cyfry + "[|]1[|]1[|]" + cyfry + "." + cyfry + " " + cyfry + "[|][url=x]",
    };
    for (const auto& t : teksty) {
        EXPECT_TRUE(parsujSnipe(t).empty());
        EXPECT_TRUE(parsujPlaner(t, {2026}).empty());
    }
}

TEST(Snipe, Przyklad) {
    const auto w = parsuj(testy::przyklad("snipe.txt"), {2026});
    ASSERT_EQ(w.format, "snipe");
    struct Oczekiwany {
        const char* typ;
        const char* czas;
        // Set where the sample's own time is a second earlier than the one worked out.
        std::optional<std::string> zRozpiski;
    } oczekiwane[] = {
        {"taran", "2026-09-28 01:16:50", std::nullopt},
        {"szlachcic", "2026-09-28 03:28:33", std::nullopt},
        {"topornik", "2026-09-28 04:18:56", "2026-09-28 04:18:55"},
        {"lekka kawaleria", "2026-09-28 07:31:58", "2026-09-28 07:31:57"},
        {"zwiadowca", "2026-09-28 08:21:09", "2026-09-28 08:21:08"},
    };
    // Stops the test here on a wrong count, since the loop uses the same index for both lists.
    ASSERT_EQ(w.rozkazy.size(), std::size(oczekiwane));
    for (std::size_t i = 0; i < w.rozkazy.size(); ++i) {
        const Rozkaz& r = w.rozkazy[i];
        EXPECT_EQ(r.nr, static_cast<double>(i + 1));
        EXPECT_EQ(r.typ, oczekiwane[i].typ);
        EXPECT_EQ(r.oknoOd, lok(oczekiwane[i].czas)) << r.typ;
        EXPECT_EQ(r.czasZRozpiski, oczekiwane[i].zRozpiski ? std::optional(lok(*oczekiwane[i].zRozpiski)) : std::nullopt)
            << r.typ;
        EXPECT_EQ(r.wejscieOd, lok("2026-09-28 10:30:00"));
        EXPECT_EQ(r.cel, "511|598");
    }
    // Rams and catapults share this link, and the order takes its name from the ram.
    EXPECT_EQ(w.rozkazy[0].url,
              "https://pl231.wojowia.pl/game.php?village=10412&screen=place&x=511&y=598&ram=20&catapult=50");
    EXPECT_EQ(w.rozkazy[0].zrodlo, "499|612");
}

}  // namespace
}  // namespace tykacz
