/*
 * Feeds small planner tables in forum markup to the parser and checks the orders that come back.
 * One helper builds a row and another puts a headed table around it, so a test can vary one cell
 * and keep the rest valid. Calls to parsujPlaner look at how a row is read, while calls to parsuj
 * also cover format detection and the sort by send time. The last test runs the same path on a
 * sample file.
 */
#include <gtest/gtest.h>

#include "tests/pomocnik.h"
#include "rozpiska/przyklady.h"
#include "rozpiska/parse.h"

using namespace tykacz::rozpiska;

namespace tykacz {
namespace {

using testy::lok;

// The source village carries a coord tag and the target is bare, so both spellings pass through
// the parser. A link argument without a url tag makes a row that must be dropped.
std::string wiersz(const std::string& jednostka, const std::string& czas,
                   const std::string& link = "[url=https://pl231.wojowia.pl/game.php?village=1&att_ram=5]Wyślij[/url]") {
    return "[*]" + jednostka + "[|][coord]499|612[/coord][|]511|598[|]" + czas + "[|]" + link + "\n";
}

std::string tabela(const std::string& wiersze) {
    return "[table]\n[**]Jednostka[||]Z wioski[||]Do wioski[||]Czas wyjścia[||]Rozkaz[/**]\n" + wiersze + "[/table]";
}

// One-digit fields are accepted, but a three-digit hour, missing seconds or a year in the date
// drop the row. In the carry-over case 31.9 is 1 October, 24:00 moves it to 2 October and 60
// seconds make 00:01:00.
TEST(Planer, CzasWyjscia) {
    struct Przypadek {
        const char* czas;
        int rok;
        std::optional<std::string> wynik;  // none: the row is skipped
    } przypadki[] = {
        {"5.9 12:39:16", 2026, "2026-09-05 12:39:16"},
        {"5.9 14:2:51", 2026, "2026-09-05 14:02:51"},
        {"[b]05.09\n 0:0:0[/b]", 2026, "2026-09-05 00:00:00"},
        {"[b]05.09[/b] 0:0:0", 2026, std::nullopt},
        {"31.12 23:59:59", 2025, "2025-12-31 23:59:59"},
        {"1.1 0:05:00", 2026, "2026-01-01 00:05:00"},  // a given year is taken as it is
        {"31.9 24:00:60", 2026, "2026-10-02 00:01:00"},  // out-of-range fields carry over
        {"5.9.2026 12:39:16", 2026, std::nullopt},
        {"5.9 12:39", 2026, std::nullopt},
        {"5.9 123:39:16", 2026, std::nullopt},
        {"2026-09-05 12:39:16", 2026, std::nullopt},
    };
    for (const auto& p : przypadki) {
        const auto r = parsujPlaner(tabela(wiersz("Taran", p.czas)), {p.rok});
        ASSERT_EQ(r.size(), p.wynik ? 1u : 0u) << p.czas;
        if (!p.wynik) continue;
        EXPECT_EQ(r[0].oknoOd, lok(*p.wynik)) << p.czas;
        // A planner row holds one instant, so both window ends and the shot time must agree.
        EXPECT_EQ(r[0].oknoDo, r[0].oknoOd);
        EXPECT_EQ(r[0].czasStrzalu, r[0].oknoOd);
    }
}

// The load moment picks the year that puts the date nearest. For 5.3 read on 4 May 2026, March
// 2026 is about 60 days back and March 2027 about 305 days ahead, so 2026 wins.
TEST(Planer, RokNajblizszyChwiliWczytania) {
    struct Przypadek {
        const char* czas;
        const char* teraz;
        const char* wynik;
    } przypadki[] = {
        // Pasted on New Year's Eve for the first night of January: the coming year.
        {"1.1 0:05:00", "2025-12-31 23:00:00", "2026-01-01 00:05:00"},
        // Pasted just after midnight, an order of the evening before stays in the past.
        {"31.12 23:59:00", "2026-01-01 00:30:00", "2025-12-31 23:59:00"},
        {"5.9 12:39:16", "2026-09-04 08:00:00", "2026-09-05 12:39:16"},
        {"5.3 12:00:00", "2026-05-04 08:00:00", "2026-03-05 12:00:00"},  // an old schedule stays old
    };
    for (const auto& p : przypadki) {
        // No case expects 1999, so a result in that year would show that the given year had
        // overruled the load moment.
        OpcjeParsowania opcje{1999, lok(p.teraz)};
        const auto r = parsujPlaner(tabela(wiersz("Taran", p.czas)), opcje);
        ASSERT_EQ(r.size(), 1u) << p.czas;
        EXPECT_EQ(r[0].oknoOd, lok(p.wynik)) << p.czas << " @ " << p.teraz;
    }
}

TEST(Planer, NazwaJednostki) {
    struct Przypadek {
        const char* komorka;
        const char* typ;
    } przypadki[] = {
        {"Szlachcic", "Szlachcic"},
        {"[b][color=#ff0000] Taran [/color][/b]", "Taran"},
        {"", "rozkaz"},
        {"[unit][/unit]", "rozkaz"},
        {"[/]x[]", "x[]"},
        {"Moja [nazwa", "Moja [nazwa"},
    };
    for (const auto& p : przypadki) {
        const auto r = parsujPlaner(tabela(wiersz(p.komorka, "5.9 12:39:16")), {2026});
        ASSERT_EQ(r.size(), 1u) << p.komorka;
        EXPECT_EQ(r[0].typ, p.typ) << p.komorka;
    }
}

// Both rejected rows are set at 10:00, so they would come first in the result if they slipped
// through. The two orders at 14:00 keep their table order.
TEST(Planer, NumeryWKolejnosciTabeliIPominieteWiersze) {
    const std::string wiersze = wiersz("Taran", "5.9 14:00:00") + "[*]za[|]mało[|]komórek[|]5.9 10:00:00\n" +
                                wiersz("Bez linku", "5.9 10:00:00", "brak") + wiersz("Topornik", "5.9 12:00:00") +
                                wiersz("Zwiadowca", "5.9 14:00:00");
    const auto w = parsuj(tabela(wiersze), {2026});
    ASSERT_EQ(w.format, "planer");
    ASSERT_EQ(w.rozkazy.size(), 3u);
    EXPECT_EQ(w.rozkazy[0].typ, "Topornik");
    EXPECT_EQ(w.rozkazy[0].nr, 2);  // numbered among the accepted rows, before sorting
    EXPECT_EQ(w.rozkazy[1].nr, 1);
    EXPECT_EQ(w.rozkazy[2].nr, 3);
    for (const auto& r : w.rozkazy) EXPECT_EQ(r.rodzaj, Rodzaj::punkt);
}

TEST(Planer, Przyklad) {
    const auto w = parsuj(testy::przyklad("planer.txt"), {2026});
    ASSERT_EQ(w.format, "planer");
    ASSERT_EQ(w.rozkazy.size(), 3u);
    const Rozkaz& szlachcic = w.rozkazy[0];
    EXPECT_EQ(szlachcic.nr, 2);
    EXPECT_EQ(szlachcic.typ, "Szlachcic");
    EXPECT_EQ(szlachcic.oknoOd, lok("2026-09-15 20:39:16"));
    EXPECT_EQ(szlachcic.zrodlo, "503|617");
    EXPECT_EQ(szlachcic.cel, "511|598");
    EXPECT_EQ(szlachcic.url,
              "https://pl231.wojowia.pl/game.php?village=10988&screen=place&target=22870&att_axe=500&att_snob=1");
    // The planner table has no columns for these values, so they must stay null instead of
    // becoming zero or empty text.
    EXPECT_EQ(szlachcic.wejscieOd, std::nullopt);
    EXPECT_EQ(szlachcic.off, std::nullopt);
    EXPECT_EQ(szlachcic.burzenie, std::nullopt);
    EXPECT_EQ(w.rozkazy[1].oknoOd, lok("2026-09-15 21:02:51"));
    // Sorting uses the full date: 00:05 on the 16th comes after 21:02 on the 15th.
    EXPECT_EQ(w.rozkazy[2].oknoOd, lok("2026-09-16 00:05:00"));
    EXPECT_EQ(w.rozkazy[2].typ, "Topornik");
}

}  // namespace
}  // namespace tykacz
