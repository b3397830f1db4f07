/*
 * Checks the lookup layer over a world's villages, players and tribes: parsed rows go through
 * zbudujIndeks, and the resulting Indeks is queried by coordinates, by identifier and by player
 * name. Most tests start from the one small data set returned by swiat(), so changing a row there
 * changes expectations in several tests. Found records are compared as pointers, which proves that
 * different routes lead to the same object and not to equal copies. The rest covers missing data,
 * repeated identifiers or places, and moving or replacing a whole index.
 */
#include "swiat/indeks.h"

#include <gtest/gtest.h>

using namespace tykacz::swiat;

namespace tykacz {
namespace {

// One input text with its expected place; nullopt means the text holds no usable coordinates.
struct PrzypadekKoordynat {
    std::string tekst;
    std::optional<Polozenie> polozenie;
};

class RozbijKoordynaty : public ::testing::TestWithParam<PrzypadekKoordynat> {};

TEST_P(RozbijKoordynaty, Tekst) { EXPECT_EQ(rozbijKoordynaty(GetParam().tekst), GetParam().polozenie); }

// At most three digits are taken on each side of the bar, those nearest to it: "1234|5678" gives
// 234 and 567. Digits must touch the bar, so "502 | 608" fails, and in "| 5| |6 1|2 3|4" the first
// three bars are passed over until "1|2" fits. Leading zeros are dropped and the number stays
// decimal: "010" is 10.
INSTANTIATE_TEST_SUITE_P(
    Przypadki, RozbijKoordynaty,
    ::testing::Values(PrzypadekKoordynat{"Atak na wioskę (502|608) K56", Polozenie{502, 608}},
                      PrzypadekKoordynat{"1234|5678", Polozenie{234, 567}},
                      PrzypadekKoordynat{"wioska7|9x", Polozenie{7, 9}},
                      PrzypadekKoordynat{"007|010", Polozenie{7, 10}},
                      PrzypadekKoordynat{"| 5| |6 1|2 3|4", Polozenie{1, 2}},
                      PrzypadekKoordynat{"502-608", std::nullopt}, PrzypadekKoordynat{"502 | 608", std::nullopt},
                      PrzypadekKoordynat{"", std::nullopt}));

// The key is plain decimal text: negative zero loses its sign, a fraction keeps its digits, and
// 1e21 is written out in full instead of with an exponent.
TEST(KluczKoordynat, LiczbyDziesietnieBezZer) {
    EXPECT_EQ(kluczKoordynat(502, 608), "502|608");
    EXPECT_EQ(kluczKoordynat(-0.0, 7), "0|7");
    EXPECT_EQ(kluczKoordynat(1.5, 1e21), "1.5|1000000000000000000000");
}

// A small world: two players, one with a tribe, one tribe missing from the
// tribe list, villages of every kind of owner.
DaneSwiata swiat() {
    // Village rows start with identifier, name, x, y, owner and points; player rows with
    // identifier, name and tribe; tribe rows with identifier, name and tag. Names are URL-encoded,
    // so "+" is a space and "%C5%84" is "ń". Owner 0 means no player, while 99 is an owner absent
    // from the player rows. Rows 6 and 7 share the place 7|10, once written with leading zeros.
    return DaneSwiata{
        parsujWioski("1,A012,502,608,7,4877,1\n"
                     "2,Wioska+barbarzy%C5%84ska,500,500,0,50,2\n"
                     "3,Gr%C3%B3d,501,501,8,100,3\n"
                     "4,Bez+gracza+w+pliku,502,502,99,10,4\n"
                     "5,Plemie+nieznane,503,503,9,20,5\n"
                     "6,Nadpisana,7,10,7,1,6\n"
                     "7,Nowsza,007,010,8,2,7\n"
                     "8,Bez+punktow,9,9,0,abc,8\n"),
        parsujGraczy("7,WojMir,0,2,4879,1\n"
                     "8,%C5%81ucja,3,2,102,2\n"
                     "9,Sierota,44,1,20,3\n"),
        parsujWojowia("3,Kr%C3%B3lowie,K%C5%81,1,2,102,102,1\n"),
    };
}

struct PrzypadekPodpisu {
    std::string tekst;
    std::string podpis;
};

// The index is built once and shared by all cases; they only read it, so their order does not
// matter.
class PodpisWioski : public ::testing::TestWithParam<PrzypadekPodpisu> {
protected:
    static inline const Indeks indeks = zbudujIndeks(swiat());
};

TEST_P(PodpisWioski, Tekst) { EXPECT_EQ(podpisWioski(&indeks, GetParam().tekst), GetParam().podpis); }

// A full label is name, place, owner, tribe tag in brackets and points. Parts without data drop
// out: no tag for a player whose tribe is unknown, no points when the field was "abc". An owner
// that is 0 or not listed reads as Barbarzyńska. When no village stands on the place, the label is
// the normalised coordinates, so "(001|002)" becomes "1|2"; text without coordinates comes back
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Przypadki, PodpisWioski,
    ::testing::Values(PrzypadekPodpisu{"cel (502|608)", "A012 (502|608) WojMir \u00B7 4877"},
                      PrzypadekPodpisu{"501|501", "Gród (501|501) Łucja [KŁ] \u00B7 100"},
                      PrzypadekPodpisu{"500|500", "Wioska barbarzyńska (500|500) Barbarzyńska \u00B7 50"},
                      PrzypadekPodpisu{"502|502", "Bez gracza w pliku (502|502) Barbarzyńska \u00B7 10"},
                      PrzypadekPodpisu{"503|503", "Plemie nieznane (503|503) Sierota \u00B7 20"},
                      PrzypadekPodpisu{"9|9", "Bez punktow (9|9) Barbarzyńska"},
                      // Two villages on one place: the later row wins.
                      PrzypadekPodpisu{"007|010", "Nowsza (7|10) Łucja [KŁ] \u00B7 2"},
                      PrzypadekPodpisu{"bez współrzędnych", "bez współrzędnych"},
                      PrzypadekPodpisu{"", ""},
                      PrzypadekPodpisu{"(001|002)", "1|2"}));

// Without an index the label falls back the same way as for an unknown village.
TEST(Indeks, PodpisBezIndeksu) {
    EXPECT_EQ(podpisWioski(nullptr, "(502|608)"), "502|608");
    EXPECT_EQ(podpisWioski(nullptr, "nic"), "nic");
}

TEST(Indeks, WyszukiwanieIPowiazania) {
    const Indeks indeks = zbudujIndeks(swiat());
    const WioskaIndeksu* a = wioskaZIndeksu(&indeks, "(502|608)");
    // The ASSERT ends the test here on a null, since the pointer is dereferenced below.
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, wioskaZIndeksu(&indeks, 502, 608));
    EXPECT_EQ(a, wioskaPoId(&indeks, 1));
    ASSERT_NE(a->gracz, nullptr);
    EXPECT_EQ(a->gracz, graczZIndeksu(&indeks, "wojmir"));
    EXPECT_EQ(a->plemie, nullptr);

    const WioskaIndeksu* grod = wioskaPoId(&indeks, 3);
    ASSERT_NE(grod, nullptr);
    ASSERT_NE(grod->plemie, nullptr);
    // The tribe is reachable from the village directly, through its player and through the tribe
    // map, and all three must give the same record.
    EXPECT_EQ(grod->plemie, grod->gracz->plemieDane);
    EXPECT_EQ(grod->plemie, indeks.wgPlemienia().at(3));
    EXPECT_EQ(indeks.wgGracza().at(9)->plemieDane, nullptr);  // tribe 44 is not in the list

    // The overwritten village keeps its identifier entry.
    EXPECT_EQ(wioskaPoId(&indeks, 6)->wioska->nazwa, "Nadpisana");
    // Village 7 took over the place 7|10, so a search by place no longer reaches village 6,
    // although a search by identifier does.
    EXPECT_EQ(wioskaZIndeksu(&indeks, 7, 10), wioskaPoId(&indeks, 7));

    // Every kind of miss gives nullptr: text without coordinates, an empty place, an unknown
    // identifier, and a null index.
    EXPECT_EQ(wioskaZIndeksu(&indeks, "502-608"), nullptr);
    EXPECT_EQ(wioskaZIndeksu(&indeks, 1, 1), nullptr);
    EXPECT_EQ(wioskaPoId(&indeks, 1000), nullptr);
    EXPECT_EQ(wioskaZIndeksu(nullptr, "502|608"), nullptr);
    EXPECT_EQ(wioskaZIndeksu(nullptr, 502, 608), nullptr);
    EXPECT_EQ(wioskaPoId(nullptr, 1), nullptr);
    EXPECT_EQ(graczZIndeksu(nullptr, "wojmir"), nullptr);
}

TEST(Indeks, GraczPoNazwieWKazdejWielkosciLiter) {
    const Indeks indeks = zbudujIndeks(swiat());
    const GraczIndeksu* wojmir = indeks.wgGracza().at(7);
    for (const char* nazwa : {"WojMir", "wojmir", "WOJMIR"}) EXPECT_EQ(graczZIndeksu(&indeks, nazwa), wojmir) << nazwa;
    // Only letter case is forgiven: surrounding spaces are not trimmed and a prefix is no match,
    // so callers must trim a typed name first.
    for (const char* nazwa : {" WojMir", "WojMir ", "Woj", ""}) EXPECT_EQ(graczZIndeksu(&indeks, nazwa), nullptr) << nazwa;
    // Case folding must also cover letters outside ASCII, here "Ł" and "ł".
    EXPECT_EQ(graczZIndeksu(&indeks, "ŁUCJA"), indeks.wgGracza().at(8));
}

TEST(Indeks, PozniejszyRekordZastepujeWczesniejszy) {
    // Player 1 appears twice: the later record is the player; its name is
    // indexed where the identifier was first seen, so "ala" goes to player 2,
    // which comes later.
    const Indeks indeks = zbudujIndeks({{},
                                        parsujGraczy("1,Ala,0,1,1,1\n2,ALA,0,1,1,1\n1,Ola,5,1,1,1\n"),
                                        parsujWojowia("5,Pierwsze,P,1,1,1,1,1\n5,Drugie,D,1,1,1,1,1\n")});
    // Three player rows with two distinct identifiers leave two records.
    EXPECT_EQ(indeks.wgGracza().size(), 2u);
    EXPECT_EQ(indeks.wgGracza().at(1)->nazwa, "Ola");
    // Tribe 5 is repeated too, and the player is linked to the later record, tagged "D".
    EXPECT_EQ(indeks.wgGracza().at(1)->plemieDane->tag, "D");
    EXPECT_EQ(graczZIndeksu(&indeks, "ala")->id, 2);
    EXPECT_EQ(graczZIndeksu(&indeks, "ola")->id, 1);
}

// Places are the places of their text keys: 0 and -0 are one place, a
// fraction is its own, and a later village on a place replaces the earlier.
TEST(Indeks, MiejscaJakKluczeTekstowe) {
    const Indeks indeks = zbudujIndeks({{{1, "Zero", -0.0, 7, std::nullopt, 1, 1},
                                         {2, "Pol", 1.5, 2, std::nullopt, 1, 1},
                                         {3, "Dwa", 2, 1.5, std::nullopt, 1, 1},
                                         {4, "Nowa", 0, 7, std::nullopt, 1, 1},
                                         {5, "Bez y", 9, std::nullopt, std::nullopt, 1, 1}},
                                        {},
                                        {}});
    // Five villages give three places: villages 1 and 4 share 0|7, and village 5 has no y, so it
    // gets no place.
    EXPECT_EQ(indeks.wgKoordynat().size(), 3u);
    EXPECT_EQ(wioskaZIndeksu(&indeks, 0, 7)->wioska->nazwa, "Nowa");
    EXPECT_EQ(wioskaZIndeksu(&indeks, -0.0, 7)->wioska->nazwa, "Nowa");
    EXPECT_EQ(wioskaZIndeksu(&indeks, "0|7")->wioska->nazwa, "Nowa");
    EXPECT_EQ(wioskaZIndeksu(&indeks, 1.5, 2)->wioska->nazwa, "Pol");
    EXPECT_EQ(wioskaZIndeksu(&indeks, 2, 1.5)->wioska->nazwa, "Dwa");
    // Coordinates are not rounded or cut: 2|1.5 exists, yet 2|1 finds nothing.
    EXPECT_EQ(wioskaZIndeksu(&indeks, 2, 1), nullptr);
}

TEST(Indeks, SameWioskiIPusty) {
    DaneSwiata dane = swiat();
    dane.gracze.clear();
    dane.wojowia.clear();
    const Indeks samoWioski = zbudujIndeks(std::move(dane));
    EXPECT_TRUE(samoWioski.wgGracza().empty());
    EXPECT_TRUE(samoWioski.graczWgNazwy().empty());
    // The village rows still carry owner numbers such as 7 and 8, but with no player records to
    // link to, each village must read as barbarian and without a tribe.
    for (const auto& [klucz, wioska] : samoWioski.wgKoordynat()) {
        EXPECT_EQ(wioska->wlasciciel(), BARBARZYNSKA) << kluczKoordynat(klucz.x, klucz.y);
        EXPECT_EQ(wioska->plemie, nullptr) << kluczKoordynat(klucz.x, klucz.y);
    }
    EXPECT_EQ(podpisWioski(&samoWioski, "(501|501)"), "Gród (501|501) Barbarzyńska \u00B7 100");

    const Indeks pusty = zbudujIndeks(PUSTY);
    EXPECT_TRUE(pusty.wgKoordynat().empty());
    EXPECT_EQ(podpisWioski(&pusty, "502|608"), "502|608");
}

TEST(Indeks, PrzeniesionyIndeksWskazujeSwojeRekordy) {
    Indeks pierwszy = zbudujIndeks(swiat());
    // Records point at one another inside the index, so a move must leave those links valid in the
    // new object. The source is not used afterwards.
    Indeks drugi = std::move(pierwszy);
    EXPECT_EQ(podpisWioski(&drugi, "501|501"), "Gród (501|501) Łucja [KŁ] \u00B7 100");
    EXPECT_EQ(graczZIndeksu(&drugi, "łucja"), wioskaPoId(&drugi, 3)->gracz);
    // A fresh download replaces the index whole.
    drugi = zbudujIndeks({parsujWioski("3,Nowa,501,501,0,5,1\n"), {}, {}});
    EXPECT_EQ(podpisWioski(&drugi, "501|501"), "Nowa (501|501) Barbarzyńska \u00B7 5");
    // Nothing of the old index survives the assignment, so record pointers taken from it must not
    // be kept across a replacement.
    EXPECT_EQ(graczZIndeksu(&drugi, "łucja"), nullptr);
}

}  // namespace
}  // namespace tykacz
