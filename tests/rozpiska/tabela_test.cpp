/*
 * Builds rows of a bracket-tagged table as text, passes them to parsuj and compares the returned
 * orders field by field. The row helper and the shared link supply well-formed input, so a test
 * spells out just the cells it varies. The cases cover a full row, rows that are dropped, cells
 * that read as null, the sort order with the ids that depend on it, and text after the closing
 * tag. Expected instants are written as dates and converted by testy::lok.
 */
#include <gtest/gtest.h>


#include "tests/pomocnik.h"
#include "rozpiska/parse.h"

using namespace tykacz::rozpiska;

namespace tykacz {
namespace {

using testy::lok;

// Joins nine cells with [|]; the fourth is fixed at 0 and no test here reads it back. The trailing
// newline lets rows be concatenated directly.
std::string wiersz(const std::string& nr, const std::string& link, const std::string& off,
                   const std::string& burzenie, const std::string& wysylka, const std::string& wejscie,
                   const std::string& zrodlo = "[coord]499|612[/coord]",
                   const std::string& cel = "[coord]511|598[/coord]") {
    return "[*]" + nr + "[|]" + link + "[|]" + off + "[|]0[|]" + burzenie + "[|]" + wysylka + "[|]" + wejscie +
           "[|]" + zrodlo + "[|]" + cel + "\n";
}

const std::string LINK = "[url=https://pl231.wojowia.pl/game.php?village=1&screen=place&target=2]Wyślij OFF[/url]";

TEST(Tabela, PelnyWiersz) {
    // The heading row uses [**] and [||] and must leave no order behind, hence the size of 1
    // below.
    const std::string tekst = "[table]\n[**]Nr[||]Rozkaz[/**]\n" +
                              wiersz("1", LINK, "13 443", "100k na ZAGRODA", "2026-09-04 21:17:55-00:17:55",
                                     "2026-09-05 03:00:00-02:00:00") +
                              "[/table]";
    const auto w = parsuj(tekst, {2026});
    ASSERT_EQ(w.format, "tabela");
    ASSERT_EQ(w.rozkazy.size(), 1u);
    const Rozkaz& r = w.rozkazy[0];
    EXPECT_EQ(r.nr, 1);
    EXPECT_EQ(r.url, "https://pl231.wojowia.pl/game.php?village=1&screen=place&target=2");
    EXPECT_EQ(r.typ, "OFF");
    EXPECT_EQ(r.off, 13443);
    EXPECT_EQ(r.burzenie, "100k na ZAGRODA");
    EXPECT_EQ(r.oknoOd, lok("2026-09-04 21:17:55"));
    // The end 00:17:55 is earlier in the day than the start 21:17:55, so the window closes on the
    // next day, 5 September.
    EXPECT_EQ(r.oknoDo, lok("2026-09-05 00:17:55"));
    EXPECT_EQ(r.czasStrzalu, r.oknoOd);
    EXPECT_EQ(r.wejscieOd, lok("2026-09-05 03:00:00"));
    EXPECT_EQ(r.wejscieDo, lok("2026-09-06 02:00:00"));  // the arrival end is on the day after its own date
    EXPECT_EQ(r.zrodlo, "499|612");
    EXPECT_EQ(r.cel, "511|598");
    EXPECT_FALSE(r.reczny);
    EXPECT_EQ(r.czasZRozpiski, std::nullopt);
    EXPECT_EQ(r.rodzaj, Rodzaj::okno);
    EXPECT_EQ(r.status, std::nullopt);
}

TEST(Tabela, PominieteIPusteKomorki) {
    const std::string naglowek = "[*]Nr[|]Rozkaz[|]Off[|]Szl[|]Burz[|]Wysyłka[|]Wejście[|]Z[|]Do\n";
    // Eight cells instead of nine: the target is missing, and the row is dropped although its link
    // and times are valid.
    const std::string osiem = "[*]9[|]" + LINK + "[|]1[|]0[|]-[|]2026-09-04 10:00:00-10:00:00[|][|]499|612\n";
    // Only rows 4 and 5 become orders. Row 2 has no link and row 3 has a date without times. Row 4
    // has equal times split by a space instead of a dash and still parses, as a point.
    const std::string tekst = "[table]" + naglowek + osiem +
                              wiersz("2", "bez linku", "1", "-", "2026-09-04 10:00:00-11:00:00", "") +
                              wiersz("3", LINK, "1", "-", "2026-09-04 bez czasu", "") +
                              wiersz("4", LINK, "", "", "2026-09-04 12:05:05 12:05:05", "", " 500|500 ", "x") +
                              wiersz("5", LINK, "-", "-", "2026-09-04 12:00:00-13:00:00", "tylko 12:00:00") +
                              "[/table]";
    const auto w = parsuj(tekst, {2026});
    ASSERT_EQ(w.rozkazy.size(), 2u);
    const Rozkaz& punkt = w.rozkazy[1];  // sorted by window start: 12:00 before 12:05:05
    EXPECT_EQ(punkt.nr, 4);
    EXPECT_EQ(punkt.off, 0);             // an empty force cell reads 0
    EXPECT_EQ(punkt.burzenie, std::nullopt);
    EXPECT_EQ(punkt.rodzaj, Rodzaj::punkt);
    EXPECT_EQ(punkt.zrodlo, "500|500");
    EXPECT_EQ(punkt.cel, std::nullopt);
    const Rozkaz& okno = w.rozkazy[0];
    EXPECT_EQ(okno.off, std::nullopt);   // "-" reads null
    // The arrival cell holds a time but no date, so both ends stay null while the order itself is
    // kept.
    EXPECT_EQ(okno.wejscieOd, std::nullopt);
    EXPECT_EQ(okno.wejscieDo, std::nullopt);
}

TEST(Tabela, SortowanieIPowtorzoneWiersze) {
    const std::string a = wiersz("1", LINK, "1", "-", "2026-09-04 12:00:00-13:00:00", "");
    const std::string b = wiersz("2", "[url=https://inny]Fejk[/url]", "1", "-", "2026-09-04 11:00:00-13:00:00", "");
    const std::string c = wiersz("3", "[url=https://inny]Fejk[/url]", "1", "-", "2026-09-04 11:00:00-11:30:00", "");
    // Row a appears twice on purpose: repeated rows are kept as separate orders and told apart by
    // their ids.
    const auto w = parsuj("[table]" + a + b + a + c + "[/table]", {2026});
    ASSERT_EQ(w.rozkazy.size(), 4u);
    std::vector<std::optional<NrRozkazu>> numery;
    for (const auto& r : w.rozkazy) numery.push_back(r.nr);
    EXPECT_EQ(numery, (std::vector<std::optional<NrRozkazu>>{2, 3, 1, 1}));  // equal starts keep the table order
    EXPECT_EQ(w.rozkazy[2].zrodloId + "#2", w.rozkazy[3].zrodloId);
    EXPECT_EQ(w.rozkazy[0].zrodloId, "https://inny|" + std::to_string(lok("2026-09-04 11:00:00")));
    // Rows 2 and 3 share the link and the start but end at 13:00 and 11:30. The id is built from
    // link and start alone, so the second one in sorted order needs the #2 suffix.
    EXPECT_EQ(w.rozkazy[1].zrodloId, "https://inny|" + std::to_string(lok("2026-09-04 11:00:00")) + "#2");
}

TEST(Tabela, NumerNiebedacyLiczba) {
    const auto w = parsuj("[table]" + wiersz("#1", LINK, "1", "-", "2026-09-04 12:00:00-13:00:00", "") +
                              wiersz("", LINK, "1", "-", "2026-09-04 12:00:00-13:00:00", "") + "[/table]",
                          {2026});
    ASSERT_EQ(w.rozkazy.size(), 2u);
    // "#1" is not a number and gives null, whereas the empty cell of the second row reads as 0.
    EXPECT_EQ(w.rozkazy[0].nr, std::nullopt);
    EXPECT_EQ(w.rozkazy[1].nr, 0);
}

TEST(Tabela, TekstPoZamknieciuTabeli) {
    const std::string podpisWCoord = "[*]1[|]" + LINK +
                                     "[|]1[|]0[|]-[|]2026-09-04 12:00:00-13:00:00[|][|]499|612[|][coord]511|598[/coord]"
                                     "[/table]\nPowodzenia! 500|500";
    const auto zTagiem = parsuj("[table]" + podpisWCoord, {2026});
    ASSERT_EQ(zTagiem.rozkazy.size(), 1u);
    // The pair inside the coord tag is taken, not the 500|500 that follows the table.
    EXPECT_EQ(zTagiem.rozkazy[0].cel, "511|598");

    const std::string goleKoordynaty = "[*]1[|]" + LINK +
                                       "[|]1[|]0[|]-[|]2026-09-04 12:00:00-13:00:00[|][|]499|612[|]511|598"
                                       "[/table]\nPowodzenia!";
    const auto bezTagu = parsuj("[table]" + goleKoordynaty, {2026});
    ASSERT_EQ(bezTagu.rozkazy.size(), 1u);
    // A bare pair alone in its cell is accepted, as 500|500 is in PominieteIPusteKomorki. Here the
    // closing tag and a line of text follow it, and the expected target is null.
    EXPECT_EQ(bezTagu.rozkazy[0].cel, std::nullopt);
}

}  // namespace
}  // namespace tykacz
