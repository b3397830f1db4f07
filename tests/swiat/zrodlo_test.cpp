/*
 * Checks the helpers around downloading world data: validation of a world code, the addresses
 * built from it, error lines sent in place of data, conditional request headers and the refresh
 * period. The code becomes part of the host name, so the address tests expect an exception for a
 * malformed one.
 */
#include "swiat/zrodlo.h"

#include <gtest/gtest.h>

using namespace tykacz::swiat;

namespace tykacz {
namespace {

TEST(KodSwiata, Poprawnosc) {
    // The accepted codes have two or three lowercase letters and then one to four digits, and the
    // whole text has to match: "pl23123" has five digits, "abcd1" four letters.
    for (const char* dobry : {"pl231", "plc1", "plp12", "pls1", "ab1", "abc1234"}) EXPECT_TRUE(poprawnyKodSwiata(dobry)) << dobry;
    for (const char* zly : {"PL231", "pl23123", "p1", "pl231x", "pl231/../..", "pl", "abcd1", "", "pl 1", "pl-1"})
        EXPECT_FALSE(poprawnyKodSwiata(zly)) << zly;
    // A JSON number is refused, not turned into text.
    EXPECT_FALSE(poprawnyKodSwiata(nlohmann::json(231)));
    EXPECT_FALSE(poprawnyKodSwiata(nlohmann::json(nullptr)));
    EXPECT_TRUE(poprawnyKodSwiata(nlohmann::json("pl231")));
}

TEST(Adresy, BazaIPlik) {
    EXPECT_EQ(bazaSwiata("pl231"), "https://pl231.wojowia.pl");
    EXPECT_EQ(adresPliku("pl231", "wioski"), "https://pl231.wojowia.pl/map/village.txt.gz");
    EXPECT_EQ(adresPliku("plp12", "gracze"), "https://plp12.wojowia.pl/map/player.txt.gz");
    EXPECT_EQ(adresPliku("pls1", "wojowia"), "https://pls1.wojowia.pl/map/ally.txt.gz");

    struct Blad {
        std::string kod, rodzaj, komunikat;
    } bledy[] = {
        {"pl231/../..", "wioski", "Niepoprawny kod świata: \"pl231/../..\""},
        {"a\"b", "wioski", "Niepoprawny kod świata: \"a\\\"b\""},
        {"pl231", "konfiguracja", "Nieznany plik danych: konfiguracja"},
    };
    for (const auto& b : bledy) {
        try {
            adresPliku(b.kod, b.rodzaj);
            // Without this line a call that does not throw would pass unnoticed.
            ADD_FAILURE() << "no error for " << b.kod;
        } catch (const BladDanych& e) {
            EXPECT_EQ(std::string(e.what()), b.komunikat);
        }
    }
}

TEST(BladGry, PierwszaLiniaPoBialychZnakach) {
    struct Przypadek {
        const char* tresc;
        std::optional<std::string> blad;
    } przypadki[] = {
        {"\n\n  ERR nie ma takiego świata  \r\ndalej\n", "ERR nie ma takiego świata"},
        {"ERROR: przeciążenie", "ERROR: przeciążenie"},
        {"1,Wioska,500,500,0,100,1\nERR", std::nullopt},
        {"ok ERR", std::nullopt},
        {"err", std::nullopt},
        {"", std::nullopt},
    };
    // Only the first line with content counts, and the mark has to open it in capitals. The result
    // loses the blanks around it.
    for (const auto& p : przypadki) EXPECT_EQ(bladGry(p.tresc), p.blad) << p.tresc;
}

TEST(Warunkowe, NaglowkiIZnaczniki) {
    using N = Naglowki;
    EXPECT_EQ(naglowkiWarunkowe(std::nullopt), N{});
    EXPECT_EQ(naglowkiWarunkowe(Znacznik{std::nullopt, "Mon, 14 Dec 2026 05:00:00 GMT"}),
              (N{{"If-Modified-Since", "Mon, 14 Dec 2026 05:00:00 GMT"}}));
    EXPECT_EQ(naglowkiWarunkowe(Znacznik{"\"abc\"", "wt"}), (N{{"If-None-Match", "\"abc\""}, {"If-Modified-Since", "wt"}}));
    // Empty stored tags count as missing, so no empty header is sent.
    EXPECT_EQ(naglowkiWarunkowe(Znacznik{"", ""}), N{});

    EXPECT_EQ(znacznikZOdpowiedzi(N{{"ETag", "\"x\""}, {"Last-Modified", "wt"}}), (Znacznik{"\"x\"", "wt"}));
    EXPECT_EQ(znacznikZOdpowiedzi(N{{"content-type", "text/plain"}}), Znacznik{});
    // The JSON form misses the capitalised "Last-Modified" that is found through Naglowki above.
    EXPECT_EQ(znacznikZOdpowiedzi(nlohmann::json{{"etag", "\"x\""}, {"Last-Modified", "wt"}}),
              (Znacznik{"\"x\"", std::nullopt}));
}

TEST(Odswiezanie, OkresWlacznie) {
    const double godzina = 3'600'000;
    EXPECT_TRUE(trzebaOdswiezyc(std::nullopt, 5'000'000, godzina));
    // An age of exactly one period is already due; one millisecond less is not.
    EXPECT_TRUE(trzebaOdswiezyc(1'000'000, 1'000'000 + 3'600'000, godzina));
    EXPECT_FALSE(trzebaOdswiezyc(1'000'000, 1'000'000 + 3'599'999, godzina));
}

}  // namespace
}  // namespace tykacz
