/*
 * Checks how a downloaded body becomes text: UTF-8 decoding with one leading mark dropped, the
 * gzip signature test, and the transport that joins a fetch with an unpacker. The transport tests
 * run on fakes that answer inside the call, so a result is ready when the call returns. The fakes
 * also record what they were given, which lets a test show whether a body reached the unpacker.
 */
#include "swiat/transport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tykacz::swiat;

namespace tykacz::swiat {
namespace {

// U+FFFD, the replacement character, as its three UTF-8 bytes.
const std::string ZASTEPCZY = "\xEF\xBF\xBD";

// Some literals below are split in two because a hex escape takes every hex digit that follows:
// "\xBF" "1" written as one would read as \xBF1.
TEST(TekstZBajtow, JakDekoderPrzegladarki) {
    struct Przypadek {
        std::string bajty, tekst;
    } przypadki[] = {
        {"1,Wioska,500,500,0,100,1\n", "1,Wioska,500,500,0,100,1\n"},
        {"\xEF\xBB\xBF" "1,A", "1,A"},
        // Only one mark is dropped, and only at the start.
        {"\xEF\xBB\xBF\xEF\xBB\xBF" "a", "\xEF\xBB\xBF" "a"},
        {"a\xEF\xBB\xBF", "a\xEF\xBB\xBF"},
        {"\xEF\xBB", ZASTEPCZY},
        {"\xC5\x81\xC3\xB3" "d\xC5\xBA", "\xC5\x81\xC3\xB3" "d\xC5\xBA"},
        {"\xF0\x9F\x8F\xB0", "\xF0\x9F\x8F\xB0"},
        {"a\x80" "b", "a" + ZASTEPCZY + "b"},
        // A sequence cut short is one replacement; the byte that broke it is read again.
        {"\xE2\x82", ZASTEPCZY},
        {"\xE2\x82" "A", ZASTEPCZY + "A"},
        {"\xE2\x82\xC5\x81", ZASTEPCZY + "\xC5\x81"},
        // Overlong forms, surrogates and code points past U+10FFFF: every byte alone.
        {"\xC0\x80", ZASTEPCZY + ZASTEPCZY},
        {"\xE0\x80\x80", ZASTEPCZY + ZASTEPCZY + ZASTEPCZY},
        {"\xED\xA0\x80", ZASTEPCZY + ZASTEPCZY + ZASTEPCZY},
        {"\xF4\x90\x80\x80", ZASTEPCZY + ZASTEPCZY + ZASTEPCZY + ZASTEPCZY},
        {"\xFF\xFE", ZASTEPCZY + ZASTEPCZY},
        {"\x1f\x8b", "\x1f" + ZASTEPCZY},
        {"", ""},
    };
    for (const auto& p : przypadki) EXPECT_EQ(tekstZBajtow(p.bajty), p.tekst) << testing::PrintToString(p.bajty);
}

TEST(Gzip, SygnaturaTylkoPrzedDalszymiBajtami) {
    // The two signature bytes alone are not enough: a third must follow before the body counts as
    // gzip.
    EXPECT_TRUE(zaczynaSieOdGzip("\x1f\x8b\x08"));
    EXPECT_FALSE(zaczynaSieOdGzip("\x1f\x8b"));
    EXPECT_FALSE(zaczynaSieOdGzip("\x1f"));
    EXPECT_FALSE(zaczynaSieOdGzip("\x8b\x1f\x08"));
    EXPECT_FALSE(zaczynaSieOdGzip("1,a,2"));
}

// A fetch that answers at once with what the test prepared, and an unpacker
// that writes down what it was given.
struct Atrapy {
    // Both answers start as failures, so a test that forgets to set one gets an error instead of
    // an empty success.
    Wynik<OdpowiedzSurowa> odpowiedz = Wynik<OdpowiedzSurowa>::porazka("nic");
    Wynik<std::string> rozpakowane = Wynik<std::string>::porazka("nic");
    std::vector<std::string> doRozpakowania;
    std::vector<std::pair<std::string, Naglowki>> zapytania;

    Transport transport() {
        // Both lambdas hold this, so the transport must not outlive its Atrapy.
        return transportFetch(
            [this](const std::string& url, const Naglowki& n, std::function<void(Wynik<OdpowiedzSurowa>)> po) {
                zapytania.emplace_back(url, n);
                po(odpowiedz);
            },
            [this](std::string gz, std::function<void(Wynik<std::string>)> po) {
                doRozpakowania.push_back(std::move(gz));
                po(rozpakowane);
            });
    }

    Wynik<OdpowiedzDanych> pobierz(const Naglowki& n = {}) {
        Wynik<OdpowiedzDanych> w = Wynik<OdpowiedzDanych>::porazka("brak odpowiedzi");
        // The callback writes to a local by reference, which works only because both fakes call
        // back before they return.
        transport()("https://pl231.wojowia.pl/map/village.txt.gz", n, [&](Wynik<OdpowiedzDanych> x) { w = std::move(x); });
        return w;
    }
};

TEST(TransportFetch, CzytaCialoJakStrona) {
    const std::string gz = "\x1f\x8b\x08\x00rest";
    const Naglowki etag{{"etag", "\"v1\""}};

    Atrapy a;
    a.odpowiedz = Wynik<OdpowiedzSurowa>::ok({200, etag, gz});
    a.rozpakowane = Wynik<std::string>::ok("\xEF\xBB\xBF" "1,A%C5%81,500,500,0,10,1\n\xC5");
    auto w = a.pobierz({{"If-None-Match", "\"v0\""}});
    ASSERT_TRUE(w.udany()) << w.blad;
    EXPECT_EQ(w.wartosc->status, 200);
    // The leading mark is gone, the percent escapes stay as they came, and the lone C5 at the end,
    // a sequence cut short, is one replacement.
    EXPECT_EQ(w.wartosc->tekst, "1,A%C5%81,500,500,0,10,1\n" + ZASTEPCZY);
    EXPECT_EQ(w.wartosc->naglowki, etag);
    EXPECT_EQ(a.doRozpakowania, std::vector<std::string>{gz});
    EXPECT_EQ(a.zapytania.at(0).second, (Naglowki{{"If-None-Match", "\"v0\""}}));

    // A 304 is never read, whatever its body; a plain body is never unpacked.
    for (const auto& [status, cialo, tekst] : std::vector<std::tuple<int, std::string, std::string>>{
             {304, gz, ""}, {200, "1,A,1,1,0,1,1", "1,A,1,1,0,1,1"}, {500, "\x1f\x8b", "\x1f" + ZASTEPCZY},
             {404, "\xEF\xBB\xBFnie ma", "nie ma"}}) {
        Atrapy b;
        b.odpowiedz = Wynik<OdpowiedzSurowa>::ok({status, etag, cialo});
        auto v = b.pobierz();
        // A 404 or 500 is still a successful result: the status is left for the caller to judge.
        ASSERT_TRUE(v.udany()) << status;
        EXPECT_EQ(v.wartosc->status, status);
        EXPECT_EQ(v.wartosc->tekst, tekst) << status;
        EXPECT_EQ(v.wartosc->naglowki, etag);
        EXPECT_TRUE(b.doRozpakowania.empty()) << status;
    }
}

TEST(TransportFetch, AwarieIdaDalej) {
    Atrapy a;
    a.odpowiedz = Wynik<OdpowiedzSurowa>::porazka("Failed to fetch");
    auto w = a.pobierz();
    EXPECT_FALSE(w.udany());
    EXPECT_EQ(w.blad, "Failed to fetch");

    Atrapy b;
    // The signature sends this body to the unpacker, whose failure becomes the whole result
    // although the status was 200.
    b.odpowiedz = Wynik<OdpowiedzSurowa>::ok({200, {}, "\x1f\x8b\x08garbage"});
    b.rozpakowane = Wynik<std::string>::porazka("uszkodzone dane gzip");
    w = b.pobierz();
    EXPECT_FALSE(w.udany());
    EXPECT_EQ(w.blad, "uszkodzone dane gzip");
}

}  // namespace
}  // namespace tykacz::swiat
