#include <gtest/gtest.h>

#include <cmath>

#include "tests/pomocnik.h"
#include "rozpiska/przyklady.h"
#include "rozpiska/parse.h"

using namespace tykacz::rozpiska;

namespace tykacz {
namespace {

// The parsed orders' numbers, in order.
using Numery = std::vector<std::optional<NrRozkazu>>;

using testy::lok;
using testy::przyklad;

const std::string LINK = "[url=https://pl231.wojowia.pl/game.php?village=1&screen=place&target=2]Wsparcie[/url]";

std::string blok(const std::string& naglowek, const std::string& czas = "2026-09-04 10:00:00 - 11:00:00",
                 const std::string& nr = "1") {
    return nr + ". " + naglowek + "\n\n" + czas + "\n" + LINK + "\n";
}

TEST(Blokowy, NaglowekTypSilaIBurzenie) {
    struct Przypadek {
        const char* naglowek;
        const char* typ;
        std::optional<double> off;
        std::optional<std::string> burzenie;
    } przypadki[] = {
        {"Wyślij OFF[13443 off + 100k na ZAGRODA]", "OFF", 13443, "100k na ZAGRODA"},
        {"OFF (Off-13443, Katapulty-100 Zagroda)", "OFF", 13443, "100 na ZAGRODA"},
        {"Wyślij FEJK[100 off]", "fejk", 100, std::nullopt},
        {"fejk (Off-100, ...)", "fejk", 100, std::nullopt},
        // Tags around the line or the type word change nothing; their names in any case.
        {"[color=#c00000][b]Wyślij OFF[13443 off + 100k na ZAGRODA][/b][/color]", "OFF", 13443, "100k na ZAGRODA"},
        {"Wyślij [b]OFF[/b][13443 off]", "OFF", 13443, std::nullopt},
        {"[COLOR=red][SIZE=12]OFF (Off-5)[/SIZE][/COLOR]", "OFF", 5, std::nullopt},
        // Only the leading capitals count, of any alphabet.
        {"Wyślij OFF[100k na Zagroda]", "OFF", std::nullopt, "100k na Z"},
        {"Wyślij OFF[5k  na ŚWIĄTYNIA]", "OFF", std::nullopt, "5k na ŚWIĄTYNIA"},
        {"Wyślij OFF[100k na zagroda]", "OFF", std::nullopt, std::nullopt},
        {"Wyślij OFF[100k na ZAGRODA] (Katapulty-5 Mur)", "OFF", std::nullopt, "100k na ZAGRODA"},
        // Catapults: the letters in capitals, whatever their case and alphabet.
        {"OFF (katapulty-30 świątynia)", "OFF", std::nullopt, "30 na ŚWIĄTYNIA"},
        {"OFF (KATAPULTY-8 Straße)", "OFF", std::nullopt, "8 na STRASSE"},
        {"OFF (Katapulty-8)", "OFF", std::nullopt, std::nullopt},
        // "Off-" wins over a number before "off".
        {"OFF 200 off (Off-300)", "OFF", 300, std::nullopt},
        {"OFF 200OFF", "OFF", 200, std::nullopt},
        // A header without text after cleaning: the type comes from the link's label.
        {"[b][/b][color=red][/color]", "wsparcie", std::nullopt, std::nullopt},
        // Brackets of other names stay and are tested like text.
        {"[bold]", "fejk", std::nullopt, std::nullopt},
    };
    for (const auto& p : przypadki) {
        const auto r = parsujBlokowy(blok(p.naglowek));
        ASSERT_EQ(r.size(), 1u) << p.naglowek;
        EXPECT_EQ(r[0].typ, p.typ) << p.naglowek;
        EXPECT_EQ(r[0].off, p.off) << p.naglowek;
        EXPECT_EQ(r[0].burzenie, p.burzenie) << p.naglowek;
    }
}

TEST(Blokowy, ZakresCzasu) {
    struct Przypadek {
        const char* czas;
        std::optional<std::pair<const char*, const char*>> okno;  // none: the block is dropped
    } przypadki[] = {
        {"2026-09-04 21:17:55 - 00:17:55", std::pair{"2026-09-04 21:17:55", "2026-09-05 00:17:55"}},
        {"2026-09-04 23:30:00 - 00:30:00", std::pair{"2026-09-04 23:30:00", "2026-09-05 00:30:00"}},
        {"2026-09-04 12:05:05-12:05:05", std::pair{"2026-09-04 12:05:05", "2026-09-04 12:05:05"}},
        {"Wysyłka: 2026-09-04 [color=red]10:00:00 - [color=blue]11:00:00[/color]",
         std::pair{"2026-09-04 10:00:00", "2026-09-04 11:00:00"}},
        {"2026-09-04 [b][i]10:00:00-[u] 11:00:00[/u][/i][/b]", std::pair{"2026-09-04 10:00:00", "2026-09-04 11:00:00"}},
        {"2026-09-04\n10:00:00\n-\n11:00:00", std::pair{"2026-09-04 10:00:00", "2026-09-04 11:00:00"}},
        // The first date with a range after it, not the first date.
        {"z 2026-09-03, okno 2026-09-04 10:00:00 - 11:00:00", std::pair{"2026-09-04 10:00:00", "2026-09-04 11:00:00"}},
        {"2026-09-04 [b]10:00:00[/b] - 11:00:00", std::nullopt},  // a tag after a time
        {"2026-09-04 [b] [i]10:00:00 - 11:00:00", std::nullopt},  // tags one after another only
        {"2026-09-04 9:00:00 - 10:00:00", std::nullopt},
        {"2026-09-04 10:00:00", std::nullopt},
        {"2026-09-04 [b 10:00:00 - 11:00:00", std::nullopt},
    };
    for (const auto& p : przypadki) {
        const auto r = parsujBlokowy(blok("OFF", p.czas));
        ASSERT_EQ(r.size(), p.okno ? 1u : 0u) << p.czas;
        if (!p.okno) continue;
        EXPECT_EQ(r[0].oknoOd, lok(p.okno->first)) << p.czas;
        EXPECT_EQ(r[0].oknoDo, lok(p.okno->second)) << p.czas;
        EXPECT_EQ(r[0].czasStrzalu, r[0].oknoOd);
        EXPECT_EQ(r[0].wejscieOd, std::nullopt);
        EXPECT_EQ(r[0].wejscieDo, std::nullopt);
    }
}

TEST(Blokowy, Wioski) {
    struct Przypadek {
        const char* linia;
        std::optional<std::string> zrodlo, cel;
    } przypadki[] = {
        {"499|612 [b]->[/b] 382|681", "499|612", "382|681"},
        {"499|612[b]->[/b]\n382|681", "499|612", "382|681"},
        {"Z 1000|612 [b]->[/b] 382|6811", "000|612", "382|681"},
        {"499|612 -> 382|681", std::nullopt, std::nullopt},
        {"499|6123 [b]->[/b] 382|681", std::nullopt, std::nullopt},
        {"499|612 [b]->[/b] 3821|681", std::nullopt, std::nullopt},
    };
    for (const auto& p : przypadki) {
        const auto r = parsujBlokowy("1. OFF\n" + std::string(p.linia) + "\n2026-09-04 10:00:00 - 11:00:00\n" + LINK);
        ASSERT_EQ(r.size(), 1u) << p.linia;
        EXPECT_EQ(r[0].zrodlo, p.zrodlo) << p.linia;
        EXPECT_EQ(r[0].cel, p.cel) << p.linia;
    }
}

TEST(Blokowy, PodzialNaBloki) {
    const auto numery = [](const std::string& tekst) {
        Numery nr;
        for (const auto& r : parsujBlokowy(tekst)) nr.push_back(r.nr);
        return nr;
    };
    // The empty line inside a standard block does not split it.
    EXPECT_EQ(numery("Tytuł\n\n" + blok("OFF", "2026-09-04 10:00:00 - 11:00:00", "1") + "\n" +
                     blok("OFF", "2026-09-04 09:00:00 - 11:00:00", "12")),
              (Numery{12, 1}));
    // An item on the very first line is read.
    EXPECT_EQ(numery(blok("OFF", "2026-09-04 10:00:00 - 11:00:00", "7")), (Numery{7}));
    EXPECT_EQ(numery("  " + blok("OFF")), (Numery{}));
    // A numbered line inside a block starts a new one: here the first block
    // loses its link and is dropped, the second lacks a time.
    EXPECT_EQ(numery("1. OFF\n2026-09-04 10:00:00 - 11:00:00\n2. uwaga\n" + LINK), (Numery{}));
    EXPECT_EQ(numery("1. OFF\n2026-09-04 10:00:00 - 11:00:00\n2.\tuwaga\n" + LINK), (Numery{}));
    // Not a numbered line: no white space after the dot, or not at a line start.
    EXPECT_EQ(numery("1. OFF\n2026-09-04 10:00:00 - 11:00:00\n3.5 km\n" + LINK + " 2. x"), (Numery{1}));
    // Windows line breaks.
    std::string crlf = blok("OFF", "2026-09-04 10:00:00 - 11:00:00", "1") + blok("Wyślij FEJK[5 off]", "2026-09-04 10:00:00 - 11:00:00", "2");
    for (std::size_t p = crlf.find('\n'); p != std::string::npos; p = crlf.find('\n', p + 2)) crlf.insert(p, "\r");
    const auto r = parsujBlokowy(crlf);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].typ, "fejk");
    EXPECT_EQ(r[1].off, 5);
}

TEST(Blokowy, PrzykladStandardowy) {
    const auto w = parsuj(przyklad("standard.txt"), {2026});
    ASSERT_EQ(w.format, "standard");
    ASSERT_EQ(w.rozkazy.size(), 4u);
    const Rozkaz& off = w.rozkazy[0];
    EXPECT_EQ(off.nr, 1);
    EXPECT_EQ(off.typ, "OFF");
    EXPECT_EQ(off.url, "https://pl231.wojowia.pl/game.php?village=10412&screen=place&target=22870");
    EXPECT_EQ(off.off, 13443);
    EXPECT_EQ(off.burzenie, "100k na ZAGRODA");
    EXPECT_EQ(off.oknoOd, lok("2026-12-15 21:17:55"));
    EXPECT_EQ(off.oknoDo, lok("2026-12-16 00:17:55"));
    EXPECT_EQ(off.zrodlo, "499|612");
    EXPECT_EQ(off.cel, "511|598");
    EXPECT_EQ(off.rodzaj, Rodzaj::okno);
    const Rozkaz& fejk = w.rozkazy[1];  // sorted by window start
    EXPECT_EQ(fejk.nr, 3);
    EXPECT_EQ(fejk.typ, "fejk");
    EXPECT_EQ(fejk.off, 100);
    EXPECT_EQ(fejk.rodzaj, Rodzaj::punkt);
    EXPECT_EQ(w.rozkazy[2].typ, "szlachcic");
    EXPECT_EQ(w.rozkazy[3].typ, "wsparcie");
    EXPECT_EQ(w.rozkazy[3].cel, "505|603");
}

TEST(Blokowy, PrzykladProsty) {
    const auto w = parsuj(przyklad("prosty.txt"), {2026});
    ASSERT_EQ(w.format, "prosty");
    ASSERT_EQ(w.rozkazy.size(), 4u);
    Numery numery;
    for (const auto& r : w.rozkazy) {
        numery.push_back(r.nr);
        EXPECT_EQ(r.zrodlo, std::nullopt);
        EXPECT_EQ(r.cel, std::nullopt);
    }
    EXPECT_EQ(numery, (Numery{2, 1, 4, 3}));
    EXPECT_EQ(w.rozkazy[0].burzenie, "1 na RATUSZ");
    const Rozkaz& off = w.rozkazy[1];
    EXPECT_EQ(off.typ, "OFF");
    EXPECT_EQ(off.off, 13443);
    EXPECT_EQ(off.burzenie, "100 na ZAGRODA");
    EXPECT_EQ(off.oknoOd, lok("2026-12-16 05:30:00"));
    EXPECT_EQ(w.rozkazy[2].rodzaj, Rodzaj::punkt);
    EXPECT_EQ(w.rozkazy[3].typ, "szlachcic");
    EXPECT_EQ(w.rozkazy[3].oknoDo, lok("2026-12-17 00:30:00"));
}

TEST(Blokowy, ZlyTekst) {
    // Long runs of what the scanners look for, none of it completed; each
    // must be read in one pass, not once per starting point.
    std::string daty, tagi, kolory;
    for (int i = 0; i < 20000; ++i) daty += "2026-09-04[";
    for (int i = 0; i < 20000; ++i) tagi += "[x]";
    for (int i = 0; i < 15000; ++i) kolory += "[color=";
    const std::vector<std::string> teksty = {
        "1. " + std::string(100000, '[') + "\n" + LINK,
        "1. " + daty + "]" + tagi + std::string(100000, ' ') + "\n" + LINK,
        "1. " + kolory + std::string(100000, '|') + "\n" + LINK,
        "1. " + std::string(50000, '1') + "|1 [b]->[/b]" + "\n" + LINK,
    };
    for (const auto& t : teksty) EXPECT_TRUE(parsujBlokowy(t).empty());
    // A force size beyond any number reads as infinite, not as an error.
    const auto r = parsujBlokowy(blok("OFF " + std::string(400, '9') + " off"));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].off, HUGE_VAL);
}

}  // namespace
}  // namespace tykacz
