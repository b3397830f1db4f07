/*
 * Checks how an order is tied to a player account through a world's index of villages and players.
 * The village number in the order's link, or failing that its coordinates, leads to the owner, and
 * comparing the owner with the given nick decides whether the village is the player's own or a
 * substitution. That role then decides which t parameter the opened link carries. The remaining
 * tests cover the list of substitutions, world labels and the hints shown for a nick.
 */
#include "swiat/konta.h"

#include <gtest/gtest.h>

using namespace tykacz::swiat;
using namespace tykacz::rozpiska;

namespace tykacz {
namespace {

// World pl231: WojMir owns villages 1 (500|500) and 2 (501|501), Łucja owns
// 3 (502|502); 4 (503|503) is barbarian, 5 (504|504) belongs to a player
// missing from the player list. World pl230 knows only Łucja.
Indeksy indeksy() {
    Indeksy m;
    // In a village row the third and fourth values are the coordinates and the fifth is the
    // owner's number, where 0 means no owner. Player names arrive percent-encoded, so %C5%81ucja
    // has to be decoded before it can match a typed nick.
    m.emplace("pl231", zbudujIndeks({parsujWioski("1,A,500,500,7,100,1\n2,B,501,501,7,100,2\n"
                                                  "3,C,502,502,8,100,3\n4,D,503,503,0,100,4\n"
                                                  "5,E,504,504,99,100,5\n"),
                                     parsujGraczy("7,WojMir,0,2,200,1\n8,%C5%81ucja,0,1,100,2\n"),
                                     {}}));
    // This world has a player but no villages, which is enough for looking up a nick though not
    // for finding a role.
    m.emplace("pl230", zbudujIndeks({{}, parsujGraczy("8,%C5%81ucja,0,1,100,2\n"), {}}));
    return m;
}

const Indeksy INDEKSY = indeksy();
constexpr const char* GRA = "https://pl231.wojowia.pl/game.php";

// The optional last argument is the text with the village's coordinates, used when the link
// doesn't settle the village.
Rozkaz rozkaz(std::optional<NrRozkazu> nr, std::string url, std::optional<std::string> zrodlo = std::nullopt) {
    Rozkaz r;
    r.nr = nr;
    r.url = std::move(url);
    r.zrodlo = std::move(zrodlo);
    return r;
}

// The digits at the start of the value count, so "45x" gives 45, while "abc" has none and the
// search goes on to the next village parameter. The name must match in full: "xvillage" and
// "myvillage" are other parameters.
TEST(IdWioski, PierwszyParametrVillageZCyframi) {
    const std::pair<std::string, std::optional<double>> przypadki[] = {
        {std::string(GRA) + "?village=123&screen=place", 123},
        {std::string(GRA) + "?screen=place&village=45x&village=6", 45},
        {std::string(GRA) + "?village=abc&village=6", 6},
        {std::string(GRA) + "?xvillage=5&myvillage=7", std::nullopt},
        {std::string(GRA) + "?screen=place", std::nullopt},
        // Only the query counts: not the path, not the anchor.
        {"https://pl231.wojowia.pl/x&village=5/game.php?village=9", 9},
        {std::string(GRA) + "?screen=place#&village=5", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [link, id] : przypadki) EXPECT_EQ(idWioski(link), id) << link;
}

// Only the first t goes, so "t=1&t=2" leaves "t=2". The separators are repaired with it: the
// parameter after a removed first one follows "?" directly, and a query left empty loses its "?"
// too.
TEST(BezT, UsuwaPierwszyParametrT) {
    const std::pair<std::string, std::string> przypadki[] = {
        {"a?village=1&t=99&screen=place", "a?village=1&screen=place"},
        {"a?t=99&screen=place", "a?screen=place"},
        {"a?t=99", "a"},
        {"a?village=1&t=99", "a?village=1"},
        {"a?t=1&t=2", "a?t=2"},
        {"a?target=5&st=3&t=", "a?target=5&st=3"},
        {"a?target=5", "a?target=5"},
        {"a", "a"},
        // A "&t=" before the query is part of the host or path: removing it
        // would send the link somewhere else.
        {"https://pl231.evil.example&t=1@pl231.wojowia.pl/game.php?village=5&screen=place",
         "https://pl231.evil.example&t=1@pl231.wojowia.pl/game.php?village=5&screen=place"},
    };
    for (const auto& [adres, wynik] : przypadki) EXPECT_EQ(bezT(adres), wynik) << adres;
}

TEST(RolaRozkazu, ZNumeruWioskiAlboKoordynat) {
    const Indeks* pl231 = &INDEKSY.at("pl231");
    const std::string wlasna = std::string(GRA) + "?village=1&screen=place";
    // The name expected in gracz is the village's owner, not the nick that was asked about. For a
    // substitution the two differ.
    struct Przypadek {
        Rozkaz r;
        std::string nick;
        std::optional<std::string_view> rola;
        std::string gracz;
    };
    // The nick is trimmed and compared without regard to case, and a blank one gives no role. A
    // village without a known owner gives none either, since there is nobody to compare with.
    const Przypadek przypadki[] = {
        {rozkaz(1, wlasna), "WojMir", MOJE, "WojMir"},
        {rozkaz(1, wlasna), "  wojmir \t", MOJE, "WojMir"},
        {rozkaz(1, wlasna), "łucja", ZASTEPSTWO, "WojMir"},
        {rozkaz(1, wlasna), "", std::nullopt, ""},
        {rozkaz(1, wlasna), "   ", std::nullopt, ""},
        // The number in the link wins over coordinates of an own village.
        {rozkaz(1, std::string(GRA) + "?village=3", "500|500"), "WojMir", ZASTEPSTWO, "Łucja"},
        // No number, or one the index does not know: the coordinates.
        {rozkaz(1, GRA, "502|502"), "Łucja", MOJE, "Łucja"},
        {rozkaz(1, std::string(GRA) + "?village=77", "(501|501) K55"), "WojMir", MOJE, "WojMir"},
        {rozkaz(1, GRA, "503|503"), "WojMir", std::nullopt, ""},  // barbarian
        {rozkaz(1, GRA, "504|504"), "WojMir", std::nullopt, ""},  // owner not in the player list
        {rozkaz(1, GRA), "WojMir", std::nullopt, ""},
    };
    for (const auto& p : przypadki) {
        const auto rola = rolaRozkazu(p.r, pl231, p.nick);
        SCOPED_TRACE(p.r.url + " " + p.nick);
        // Stops here on a mismatch, because the lines below read the role and must not do so when
        // there is none.
        ASSERT_EQ(rola.has_value(), p.rola.has_value());
        if (!rola) continue;
        EXPECT_EQ(rola->rola, *p.rola);
        EXPECT_EQ(rola->gracz->nazwa, p.gracz);
    }
    // A world whose index isn't loaded gives no role, not an error.
    EXPECT_EQ(rolaRozkazu(rozkaz(1, wlasna), nullptr, "WojMir"), std::nullopt);
}

TEST(LinkRozkazu, TWedlugKonta) {
    const std::string q = std::string(GRA) + "?";
    // Removing and adding are separate steps. For village 3 opened by WojMir, "t=1&t=2" first
    // loses t=1, and then the owner's number is appended, giving "t=2&t=8".
    const std::tuple<std::string, std::string, std::string> przypadki[] = {
        // An own village opens without any t, the neighbours joined.
        {q + "village=1&t=8&screen=place", "WojMir", q + "village=1&screen=place"},
        {q + "t=8&village=1#kotwica", "WojMir", q + "village=1#kotwica"},
        // A substitution gets the owner's number at the end, before the anchor.
        {q + "village=1&t=5&screen=place#x", "Łucja", q + "village=1&screen=place&t=7#x"},
        {q + "village=3", "WojMir", q + "village=3&t=8"},
        {q + "village=3&t=1&t=2", "WojMir", q + "village=3&t=2&t=8"},
        // No role: the link as the schedule gives it.
        {q + "village=1&t=5", "", q + "village=1&t=5"},
        {q + "village=4&t=5", "WojMir", q + "village=4&t=5"},
        {"https://pl999.wojowia.pl/game.php?village=1&t=5", "WojMir",
         "https://pl999.wojowia.pl/game.php?village=1&t=5"},
    };
    for (const auto& [url, nick, link] : przypadki) EXPECT_EQ(linkRozkazu(rozkaz(1, url), INDEKSY, nick), link) << url;

    // A cleaned address without a query gets "?".
    const auto rola = rolaRozkazu(rozkaz(1, q + "village=3"), &INDEKSY.at("pl231"), "WojMir");
    // The role is passed in ready-made, so the address needs no village of its own. The parameter
    // goes before the anchor, since whatever follows "#" is not part of the query.
    EXPECT_EQ(linkDoOtwarcia("https://x/y#kotwica", rola), "https://x/y?t=8#kotwica");
    EXPECT_EQ(linkDoOtwarcia("", rola), "");
}

TEST(Zastepstwa, NumerDoNazwyWlasciciela) {
    const std::vector<Rozkaz> rozkazy{rozkaz(1, std::string(GRA) + "?village=1"),
                                      rozkaz(2, std::string(GRA) + "?village=3"),
                                      rozkaz(3, std::string(GRA) + "?village=4"),
                                      rozkaz(std::nullopt, std::string(GRA) + "?village=3")};
    // Order 1 is WojMir's own village, order 3 has no owner, and the last one has no number to be
    // listed under. That leaves order 2, whose village belongs to Łucja.
    EXPECT_EQ(zastepstwa(rozkazy, INDEKSY, " wojmir "), (std::map<int, std::string>{{2, "Łucja"}}));
    EXPECT_TRUE(zastepstwa(rozkazy, INDEKSY, " ").empty());
    // Each world is listed once, though two links lead to pl231, and a link with no recognisable
    // world is passed over.
    EXPECT_EQ(swiatyRozkazow({rozkaz(1, GRA), rozkaz(2, "brak"), rozkaz(3, "https://plc1.wojowia.pl/"),
                              rozkaz(4, std::string(GRA) + "?x")}),
              (std::vector<std::string>{"pl231", "plc1"}));
}

TEST(OpisSwiata, KrotkaEtykieta) {
    // Only "pl" followed by digits is shortened to the digits. Other codes are shown whole, and a
    // missing or empty code has no label.
    const std::pair<std::optional<std::string>, std::optional<std::string>> przypadki[] = {
        {"pl231", "świat 231"}, {"plc1", "świat plc1"}, {"pl", "świat pl"}, {"de12", "świat de12"},
        {std::nullopt, std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [kod, opis] : przypadki) EXPECT_EQ(opisSwiata(kod), opis) << kod.value_or("-");
}

TEST(PodpowiedzNicka, ZnalezionyINieznany) {
    // A separate copy, because the shared INDEKSY is constant and these cases need more worlds. An
    // index without players, like pl99, still counts as read, so a nick can be reported as not
    // found there.
    Indeksy wiecej = indeksy();
    wiecej.emplace("pl99", zbudujIndeks({}));
    wiecej.emplace("plc1", zbudujIndeks({{}, parsujGraczy("8,%C5%81ucja,0,1,100,2\n"), {}}));
    using Swiaty = std::optional<std::vector<std::string>>;
    // Without a list of worlds every indexed one is searched. An empty list, or one naming only
    // worlds without an index, leaves nothing to search and gives the waiting hint.
    const std::tuple<std::string, Swiaty, std::string> przypadki[] = {
        {"  ", std::nullopt, ""},
        {" ŁUCJA ", Swiaty({"pl230", "pl231"}), "znaleziony: 230, 231"},
        {"WojMir", Swiaty({"pl230", "pl231"}), "znaleziony: 231 · nie ma takiego gracza na: 230"},
        {"łucja", Swiaty({"pl231"}), "znaleziony: 231"},
        // Text order: 99 comes after 231; codes other than pl + digits whole.
        {"Łucja", std::nullopt, "znaleziony: 230, 231, plc1 · nie ma takiego gracza na: 99"},
        {"nikt", Swiaty({"pl1"}), "Sprawdzę po wczytaniu rozpiski i danych świata."},
        {"nikt", Swiaty(std::vector<std::string>{}), "Sprawdzę po wczytaniu rozpiski i danych świata."},
    };
    for (const auto& [nick, swiaty, podpowiedz] : przypadki)
        EXPECT_EQ(podpowiedzNicka(wiecej, nick, swiaty), podpowiedz) << nick;
    EXPECT_EQ(podpowiedzNicka({}, "WojMir"), "Sprawdzę po wczytaniu rozpiski i danych świata.");
}

TEST(PodpowiedzNicka, DaneKtorychNieUdaloSiePobrac) {
    using Swiaty = std::optional<std::vector<std::string>>;
    // A failed download matters only for worlds the schedule uses and that have no index. In the
    // last case pl231 is in this set but has an index, so only 232 is reported as failed.
    const std::set<std::string> bezDanych{"pl231", "pl232"};
    EXPECT_EQ(podpowiedzNicka({}, "WojMir", Swiaty({"pl231"}), bezDanych), PODPOWIEDZ_BLAD_DANYCH);
    // Another schedule's failure says nothing about this one's worlds.
    EXPECT_EQ(podpowiedzNicka({}, "WojMir", Swiaty({"pl1"}), bezDanych), PODPOWIEDZ_BEZ_DANYCH);
    // A world with an index is read, whatever an earlier request met.
    EXPECT_EQ(podpowiedzNicka(indeksy(), "WojMir", Swiaty({"pl231", "pl232"}), bezDanych),
              "znaleziony: 231 · nie udało się pobrać danych: 232");
}

}  // namespace
}  // namespace tykacz
