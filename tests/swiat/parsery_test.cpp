/*
 * Checks how the comma-separated world files are read, from single fields up to whole records.
 * Name decoding, number reading and line splitting run as parameterised suites, one test for each
 * row of a table. The record tests then pass complete texts with damaged rows and compare the full
 * list, so a row wrongly kept or dropped shows as well as a wrong field. The tests share no state
 * and can run in any order.
 */
#include "swiat/parsery.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tykacz::swiat;

namespace tykacz {
namespace {

struct PrzypadekNazwy {
    std::string zapis;
    std::string nazwa;
};

// An empty fixture: it only binds the parameter type to the suite name that TEST_P and the
// instantiation below must both use.
class Odkoduj : public ::testing::TestWithParam<PrzypadekNazwy> {};

TEST_P(Odkoduj, Nazwa) { EXPECT_EQ(odkoduj(GetParam().zapis), GetParam().nazwa); }

// Hex digits may be of either case. The decoded bytes must also form valid UTF-8: %C0%AF is
// well-formed as escapes but an overlong slash, so the text stays as written.
INSTANTIATE_TEST_SUITE_P(
    Przypadki, Odkoduj,
    ::testing::Values(
        PrzypadekNazwy{"Operatorzy+kosiarki", "Operatorzy kosiarki"},
        PrzypadekNazwy{"1%2B1+%3D+2", "1+1 = 2"},  // pluses first: an encoded plus stays a plus
        PrzypadekNazwy{"%C5%81%C3%B3d%c5%ba", "Łódź"},
        PrzypadekNazwy{"%E2%82%AC%F0%9F%98%80", "€😀"},
        PrzypadekNazwy{"Gr%C3%B3d+ju%C5%BC", "Gród już"},
        PrzypadekNazwy{"", ""},
        // Any broken sequence leaves every sequence undecoded, pluses turned.
        PrzypadekNazwy{"Zly+%ZZ+i+%C5%81", "Zly %ZZ i %C5%81"},
        PrzypadekNazwy{"%C5%81+a%", "%C5%81 a%"},
        PrzypadekNazwy{"%C5%81%4", "%C5%81%4"},
        PrzypadekNazwy{"%C5", "%C5"},              // a character cut short
        PrzypadekNazwy{"%C5%41", "%C5%41"},        // lead byte without its continuation
        PrzypadekNazwy{"%81", "%81"},              // continuation without a lead byte
        PrzypadekNazwy{"%C0%AF", "%C0%AF"},        // overlong form
        PrzypadekNazwy{"%ED%A0%80", "%ED%A0%80"},  // surrogate
        PrzypadekNazwy{"%F4%90%80%80", "%F4%90%80%80"},  // past U+10FFFF
        PrzypadekNazwy{"%C5ł", "%C5ł"}));  // a character half encoded, half plain

struct PrzypadekLiczby {
    std::string pole;
    Liczba liczba;
};

class NaLiczbe : public ::testing::TestWithParam<PrzypadekLiczby> {};

TEST_P(NaLiczbe, Pole) { EXPECT_EQ(naLiczbe(GetParam().pole), GetParam().liczba); }

// A blank field is 0 and not absent, while anything left over after the number, as in "12abc" or
// "13 443", makes it absent. Prefixes select the base: 0x1F is 16 + 15 = 31 and 0o17 is 8 + 7 =
// 15. A value too large for a double is absent rather than infinite.
INSTANTIATE_TEST_SUITE_P(
    Przypadki, NaLiczbe,
    ::testing::Values(PrzypadekLiczby{"4877", 4877}, PrzypadekLiczby{"000123", 123}, PrzypadekLiczby{"", 0},
                      PrzypadekLiczby{" \t", 0}, PrzypadekLiczby{" 12 ", 12}, PrzypadekLiczby{"-3", -3},
                      PrzypadekLiczby{"1.5", 1.5}, PrzypadekLiczby{"1e3", 1000}, PrzypadekLiczby{"0x1F", 31},
                      PrzypadekLiczby{"0o17", 15}, PrzypadekLiczby{"0b101", 5},
                      PrzypadekLiczby{"12345678901234567", 12345678901234567.0},
                      PrzypadekLiczby{"abc", std::nullopt}, PrzypadekLiczby{"12abc", std::nullopt},
                      PrzypadekLiczby{"13 443", std::nullopt}, PrzypadekLiczby{"0x", std::nullopt},
                      PrzypadekLiczby{"1e400", std::nullopt}, PrzypadekLiczby{"-Infinity", std::nullopt}));

using Wiersz = std::vector<std::string_view>;

struct PrzypadekWierszy {
    std::string tekst;
    // Rows with fewer fields than this are left out.
    std::size_t minimum;
    std::vector<Wiersz> wiersze;
};

class Wiersze : public ::testing::TestWithParam<PrzypadekWierszy> {};

TEST_P(Wiersze, Tekst) { EXPECT_EQ(wiersze(GetParam().tekst, GetParam().minimum), GetParam().wiersze); }

// "x" has one field and falls below the minimum of 2, while "," passes with two empty ones. Blank
// lines are dropped even with a minimum of 0, and so is a final "\r" without a newline.
INSTANTIATE_TEST_SUITE_P(
    Przypadki, Wiersze,
    ::testing::Values(PrzypadekWierszy{"a,b\n\nc,d\r\n\r\n\n", 2, {{"a", "b"}, {"c", "d"}}},
                      PrzypadekWierszy{"a,b", 2, {{"a", "b"}}},
                      PrzypadekWierszy{"a,b,c\nx\n,\n", 2, {{"a", "b", "c"}, {"", ""}}},
                      PrzypadekWierszy{"a\r\r\n", 1, {{"a\r"}}},  // only one carriage return goes
                      PrzypadekWierszy{"", 0, {}}, PrzypadekWierszy{"\r\n\n\r", 0, {}}));

TEST(ParsujWioski, RekordyIZepsuteWiersze) {
    // Row 4 has six fields of the seven needed and is the only one lost; the eighth field of row 5
    // is ignored. Unreadable fields do not cost a row: in row 6 the x is absent, the empty y is 0
    // and "1 000" is absent.
    const std::string tekst =
        "1,A012,502,608,7,4877,3\r\n"
        "2,Wioska+barbarzy%C5%84ska,1,2,0,,x\r\n"
        "3,Bez+w%C5%82a%C5%9Bciciela,1,3,,abc,5\r\n"
        "4,Za+kr%C3%B3tka,1,4,7,10\r\n"
        "5,D%C5%82uga,1,5,8,20,1,nadmiar\r\n"
        "6,Zepsuta+%ZZ,x,,7,1 000,2\r\n"
        "\r\n\r\n";
    const std::vector<Wioska> oczekiwane{
        {1, "A012", 502, 608, 7, 4877, 3},
        {2, "Wioska barbarzyńska", 1, 2, std::nullopt, 0, std::nullopt},
        {3, "Bez właściciela", 1, 3, std::nullopt, std::nullopt, 5},
        {5, "Długa", 1, 5, 8, 20, 1},
        {6, "Zepsuta %ZZ", std::nullopt, 0, 7, std::nullopt, 2},
    };
    EXPECT_EQ(parsujWioski(tekst), oczekiwane);
}

TEST(ParsujWioski, NazwaNaStoKilobajtowZeZnacznikamiISterujacymi) {
    // Markup, an entity, a NUL and a bell, encoded: decoded as they are, the
    // next line read as usual.
    std::string zapis, nazwa;
    // Each round adds 17 encoded characters, so 6100 rounds give 103,700, just over the 102,400
    // checked below.
    for (int i = 0; i < 6100; ++i) {
        zapis += "%3Cb%3E%26%00%07+";
        // The length 7 is needed because the literal holds a NUL; without it the string would stop
        // after "<b>&".
        nazwa += std::string("<b>&\0\x07 ", 7);
    }
    const std::vector<Wioska> wioski = parsujWioski("1," + zapis + ",502,608,7,4877,3\n2,Dalej,1,2,7,1,0\n");
    ASSERT_EQ(wioski.size(), 2u);
    EXPECT_GT(zapis.size(), 100u * 1024);
    EXPECT_EQ(wioski[0].nazwa, nazwa);
    EXPECT_EQ(wioski[1], (Wioska{2, "Dalej", 1, 2, 7, 1, 0}));
}

TEST(ParsujGraczy, PlemieZeroPusteIZle) {
    // A tribe of 0, an empty one and an unreadable one all mean no tribe. The last row has five
    // fields where six are needed and is dropped.
    const std::string tekst =
        "7,Wojmir,0,1,4877,12\n"
        "8,%C5%81ucja,3,2,100,1\n"
        "9,Bez+plemienia,,1,5,2\n"
        "10,Zle,abc,1,5,2\n"
        "11,Krotki,3,1,5\n";
    const std::vector<Gracz> oczekiwane{
        {7, "Wojmir", std::nullopt, 1, 4877, 12},
        {8, "Łucja", 3, 2, 100, 1},
        {9, "Bez plemienia", std::nullopt, 1, 5, 2},
        {10, "Zle", std::nullopt, 1, 5, 2},
    };
    EXPECT_EQ(parsujGraczy(tekst), oczekiwane);
}

TEST(ParsujWojowia, NazwaITagOdkodowane) {
    // The name and the tag are both decoded. The second row lacks its rank, leaving seven fields
    // of eight, and is dropped rather than filled in.
    const std::string tekst =
        "3,Kr%C3%B3lowie+%C5%81%C4%85k,K%C5%81,12,340,150000,160000,4\n"
        "4,Bez+rangi,B,1,2,3,4\n";
    const std::vector<Plemie> oczekiwane{{3, "Królowie Łąk", "KŁ", 12, 340, 150000, 160000, 4}};
    EXPECT_EQ(parsujWojowia(tekst), oczekiwane);
}

}  // namespace
}  // namespace tykacz
