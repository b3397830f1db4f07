/*
 * Checks how a flight time is worked out from two coordinate texts and a unit composition, and the
 * way back from a measured time to the units that fit it. Distance and slowest unit feed the
 * flight time, so a missing coordinate or composition comes out there as std::nullopt. Other tests
 * read a composition or a world name out of a page address and look up unit names. The tests share
 * no state, and the tables of cases print their label or address on failure.
 */
#include "dane/przelot.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tykacz::dane;

namespace tykacz {
namespace {

// Coordinates are found inside longer text and leading zeros do not count: 0503|0504 reads as
// 503|504, so the distance is sqrt(9 + 16) = 5. Half a pair gives std::nullopt, not zero.
TEST(Przelot, Dystans) {
    EXPECT_EQ(dystans("500|500", "503|504"), 5.0);
    EXPECT_EQ(dystans("Wioska (500|500) K55", "[coord]0503|0504[/coord]"), 5.0);
    EXPECT_EQ(dystans("bez", "503|504"), std::nullopt);
    EXPECT_EQ(dystans("500|", "503|504"), std::nullopt);
    EXPECT_DOUBLE_EQ(*dystans("1|1", "2|2"), std::sqrt(2.0));
}

// On a tie in speed the unit listed first wins, so the order within a Sklad matters. A zero count
// or a unit without a known speed is passed over, which leaves spy beside five militia.
TEST(Przelot, NajwolniejszaIPrzelot) {
    struct Przypadek {
        const char* opis;
        Sklad sklad;
        std::optional<std::string> jednostka;
    } przypadki[] = {
        {"taran i topory", {{"axe", 3641}, {"ram", 330}}, "ram"},
        {"remis: pierwszy w składzie", {{"light", 1}, {"knight", 1}}, "light"},
        {"taran przed katapultą", {{"catapult", 1}, {"ram", 1}}, "catapult"},
        {"zero toporów", {{"axe", 0}}, std::nullopt},
        {"nieznana jednostka", {{"militia", 5}, {"spy", 1}}, "spy"},
        {"pusty", {}, std::nullopt},
    };
    for (const auto& p : przypadki) EXPECT_EQ(najwolniejsza(p.sklad), p.jednostka) << p.opis;

    // Five fields at the ram's 30 minutes each make 150 minutes, or 9 000 000 ms.
    EXPECT_EQ(przelotMs({"500|500", "503|504", Sklad{{"ram", 1}}}), 9'000'000);
    EXPECT_EQ(przelotMs({"500|500", "501|501", Sklad{{"spy", 1}}}), 763'000);  // 763.68 s, rounded down
    EXPECT_EQ(przelotMs({"500|500", "501|501", std::nullopt}), std::nullopt);
    EXPECT_EQ(przelotMs({"500|500", "x", Sklad{{"spy", 1}}}), std::nullopt);
    EXPECT_EQ(przelotMs({std::nullopt, "1|1", Sklad{{"spy", 1}}}), std::nullopt);
    // A table given here replaces the usual speeds: one field at 90 minutes is 5 400 000 ms. It is
    // passed by pointer, so it must outlive the call.
    const TabelaPredkosci wolne = {{"spy", 90}};
    EXPECT_EQ(przelotMs({"0|0", "1|0", Sklad{{"spy", 1}}, &wolne}), 5'400'000);
}

// Units count with or without the att_ prefix, while x, y, village and the like do not. Names are
// case-sensitive, a number is read up to its first non-digit (12abc is 12), and zero counts and
// the part after # are dropped.
TEST(Przelot, SkladZUrl) {
    struct Przypadek {
        const char* url;
        Sklad sklad;
    } przypadki[] = {
        {"https://pl231.wojowia.pl/game.php?screen=place&village=12&target=99&att_axe=3641&att_ram=330",
         {{"axe", 3641}, {"ram", 330}}},
        {"https://pl231.wojowia.pl/game.php?village=1&screen=place&x=500&y=501&spy=1", {{"spy", 1}}},
        {"https://a/?att_axe=0&light=5&LIGHT=7&heavy=x&sword=12abc", {{"light", 5}, {"sword", 12}}},
        {"https://a/?axe=5&att_axe=7&mode=2", {{"axe", 7}}},
        {"https://a/?militia=3#axe=9", {{"militia", 3}}},
        {"", {}},
        {"?&=&att_=5&a", {}},
    };
    for (const auto& p : przypadki) EXPECT_EQ(skladZUrl(p.url), p.sklad) << p.url;
}

// The world is the first label of the host, returned in lower case. It needs an http or https
// scheme, digits after the letters and a domain behind it.
TEST(Przelot, SwiatZUrl) {
    struct Przypadek {
        const char* url;
        std::optional<std::string> swiat;
    } przypadki[] = {
        {"https://pl231.wojowia.pl/game.php", "pl231"},
        {"HTTPS://PLP12.WOJOWIA.PL/game.php", "plp12"},
        {"http://plc1.wojowia.pl", "plc1"},
        {"https://pls1.wojowia.pl", "pls1"},
        {"pl231.wojowia.pl/game.php", std::nullopt},
        {"https://www.wojowia.pl/", std::nullopt},
        {"https://pl23145.wojowia.pl/", std::nullopt},
        {"https://abcd1.wojowia.pl/", std::nullopt},
        {"https://pl231", std::nullopt},
        {"ftp://pl231.wojowia.pl", std::nullopt},
    };
    for (const auto& p : przypadki) EXPECT_EQ(swiatZUrl(p.url), p.swiat) << p.url;
}

TEST(Przelot, JednostkiZTempa) {
    using V = std::vector<std::string>;
    // The flight covers ten fields, so the function has to divide by the distance: 30.5 minutes a
    // field is 1.7% off the ram's 30 and fits, 31 is 3.3% off and does not.
    const auto tempo = [](double minutNaPole) { return jednostkiZTempa(minutNaPole * 60000 * 10, 10); };
    EXPECT_EQ(tempo(30.5), (V{"ram", "catapult"}));
    EXPECT_EQ(tempo(31), V{});
    // Exactly 2% off is accepted (numbers chosen to be exact in binary).
    const TabelaPredkosci piecdziesiat = {{"x", 50}};
    EXPECT_EQ(jednostkiZTempa(51 * 60000.0, 1, piecdziesiat), V{"x"});
    EXPECT_EQ(jednostkiZTempa(51.01 * 60000.0, 1, piecdziesiat), V{});
    EXPECT_EQ(tempo(10), (V{"light", "knight", "marcher"}));
    EXPECT_EQ(tempo(18), (V{"spear", "axe", "archer"}));
    EXPECT_EQ(tempo(35), V{"snob"});
    // A zero distance or a zero time gives no units, so there is no division by zero to reach the
    // caller.
    EXPECT_EQ(jednostkiZTempa(60000, 0), V{});
    EXPECT_EQ(jednostkiZTempa(0, 5), V{});
}

TEST(Jednostki, Nazwy) {
    EXPECT_EQ(nazwaJednostki("ram"), "taran");
    EXPECT_EQ(nazwaJednostki("marcher"), "łucznik konny");
    EXPECT_EQ(nazwaJednostki("militia"), "militia");
    // The sizes must agree, so a unit added to only one of the two tables fails here.
    EXPECT_EQ(PREDKOSCI.size(), NAZWY_JEDNOSTEK.size());
}

}  // namespace
}  // namespace tykacz
