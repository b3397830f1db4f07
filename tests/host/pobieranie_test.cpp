// The world data fetch: its scope, gzip, and real requests to the stand-in
// game server on loopback over HTTPS.
#include "siec/pobieranie.h"

#include "siec/adres.h"

#include "pomocnik.h"

#include "swiat/parsery.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cctype>
#include <future>
#include <tuple>

using namespace tykacz::swiat;

namespace tykacz::host {
namespace {

const ZakresPobierania ZAKRES{"wojowia.pl", "tykacz-wojowia.pl"};

TEST(ZakresPobierania, TylkoHttpsNaDomenachZakresu) {
    for (const char* w : {"https://pl231.wojowia.pl/map/village.txt.gz", "https://wojowia.pl", "https://wojowia.pl/",
                          "https://www.wojowia.pl/x?y=1#z", "HTTPS://PL231.WOJOWIA.PL/map/ally.txt.gz",
                          "https://a.b.wojowia.pl/", "https://pl231.wojowia.pl:443/map/", "https://tykacz-wojowia.pl/a",
                          "https://xn--d-bga.wojowia.pl/"})
        EXPECT_EQ(pozaZakresem(w, ZAKRES), std::nullopt) << w;
    for (const char* w : {"http://pl231.wojowia.pl/map/village.txt.gz", "ftp://wojowia.pl/", "file:///etc/passwd",
                          "pl231.wojowia.pl/map/village.txt.gz", "//pl231.wojowia.pl/", "", "https://",
                          "https://evilwojowia.pl/", "https://wojowia.pl.evil.example/", "https://wojowia.pl./",
                          "https://user:haslo@pl231.wojowia.pl/", "https://user@wojowia.pl/",
                          "https://pl231.wojowia.pl@evil.example/", "https://evil.example#@wojowia.pl/",
                          "https://evil.example\\@wojowia.pl/", "https://pl231.wojowia.pl:8443/",
                          "https://www.tykacz-wojowia.pl/", "https://127.0.0.1/", "https://[::1]/",
                          "https://pl231.wojowia.pl/a b", "https://pl231.wojowia.pl/\r\nX-Wstrzykniety: 1",
                          "https://ż.wojowia.pl/", "https://pl231..wojowia.pl/"})
        EXPECT_NE(pozaZakresem(w, ZAKRES), std::nullopt) << w;
}

// A redirect's Location taken against the address it came from, as the
// fetch follows it hop by hop before checking the scope again.
TEST(Adres, OdniesienieWzgledemBazy) {
    const char* baza = "https://pl231.wojowia.pl/map/a/b.txt?x=1#f";
    for (const auto& [odniesienie, wynik] : std::vector<std::pair<const char*, const char*>>{
             {"https://www.wojowia.pl/map/ally.txt.gz", "https://www.wojowia.pl/map/ally.txt.gz"},
             {"//tykacz-wojowia.pl/x", "https://tykacz-wojowia.pl/x"},
             {"/map/ally.txt.gz", "https://pl231.wojowia.pl/map/ally.txt.gz"},
             {"c.txt", "https://pl231.wojowia.pl/map/a/c.txt"},
             {"../c.txt?y=2", "https://pl231.wojowia.pl/map/c.txt?y=2"},
             {"./../../../../c", "https://pl231.wojowia.pl/c"},
             {"/a/./b/../c", "https://pl231.wojowia.pl/a/c"},
             {"?y=2", "https://pl231.wojowia.pl/map/a/b.txt?y=2"},
             {"", "https://pl231.wojowia.pl/map/a/b.txt?x=1"},
             {"#g", "https://pl231.wojowia.pl/map/a/b.txt?x=1#g"},
         })
        EXPECT_EQ(rozwiazAdres(baza, odniesienie), std::optional<std::string>(wynik)) << odniesienie;
    for (const char* zle : {"https://a b/", "/a\r\nX: 1", "mailto:a@b.pl", "/\xc5\xbc"})
        EXPECT_EQ(rozwiazAdres(baza, zle), std::nullopt) << zle;

    const auto c = rozbierzAdres("HTTPS://u:p@[::1]:8443/a?b#c");
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->schemat, "https");
    EXPECT_EQ(c->uzytkownik, "u:p");
    EXPECT_EQ(c->host, "[::1]");
    EXPECT_EQ(c->port, "8443");
    EXPECT_EQ(c->sciezka, "/a");
    EXPECT_EQ(c->zapytanie, "b");
    EXPECT_EQ(c->fragment, "c");
    EXPECT_EQ(rozbierzAdres("https://a:x/"), std::nullopt);
}

TEST(NaglowkiOdpowiedzi, MalymiLiteramiPowtorzoneRazem) {
    EXPECT_EQ(naglowkiOdpowiedzi({{"ETag", "\"a\""}, {"Set-Cookie", "a=1"}, {"set-cookie", "b=2"}, {"X", ""}}),
              (Naglowki{{"etag", "\"a\""}, {"set-cookie", "a=1, b=2"}, {"x", ""}}));
}

std::string gzip(const std::string& tekst) {
    z_stream s{};
    EXPECT_EQ(deflateInit2(&s, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::string wynik(deflateBound(&s, tekst.size()) + 32, '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(tekst.data()));
    s.avail_in = static_cast<uInt>(tekst.size());
    s.next_out = reinterpret_cast<Bytef*>(wynik.data());
    s.avail_out = static_cast<uInt>(wynik.size());
    EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
    wynik.resize(s.total_out);
    deflateEnd(&s);
    return wynik;
}

TEST(RozpakujGzip, CalyStrumienWGranicach) {
    const std::string a = gzip("1,Gr%C3%B3d,500,500,0,1,1\n");
    const std::string b = gzip("2,B,1,1,0,1,1\n");
    struct Przypadek {
        const char* nazwa;
        std::string dane;
        std::size_t limit;
        std::optional<std::string> tekst;  // none: fails
    } przypadki[] = {
        {"one member", a, 1000, "1,Gr%C3%B3d,500,500,0,1,1\n"},
        {"two members", a + b, 1000, "1,Gr%C3%B3d,500,500,0,1,1\n2,B,1,1,0,1,1\n"},
        {"empty content", gzip(""), 1000, ""},
        {"exactly the limit", gzip(std::string(100, 'x')), 100, std::string(100, 'x')},
        {"over the limit", gzip(std::string(101, 'x')), 100, std::nullopt},
        {"cut short", a.substr(0, a.size() - 5), 1000, std::nullopt},
        {"bytes after the end", a + "xyz", 1000, std::nullopt},
        {"damaged", a.substr(0, 10) + std::string(20, '\x55') + a.substr(30), 1000, std::nullopt},
        {"not gzip", "\x1f\x8bxyz", 1000, std::nullopt},
    };
    for (const auto& p : przypadki) {
        const auto w = rozpakujGzip(p.dane, p.limit);
        EXPECT_EQ(w.wartosc, p.tekst) << p.nazwa << ": " << w.blad;
        if (!p.tekst) {
            EXPECT_FALSE(w.blad.empty()) << p.nazwa;
        }
    }
    EXPECT_EQ(rozpakujGzip(gzip(std::string(200, 'x')), 100).blad, "rozpakowane dane wieksze niz 100 B");
}

TEST(ZapytanieDanych, KsztaltZMostu) {
    const auto z = zapytanieZJson({{"adres", "https://pl1.wojowia.pl/map/ally.txt.gz"},
                                   {"naglowki", {{"If-None-Match", "\"a\""}}}});
    ASSERT_TRUE(z.has_value());
    EXPECT_EQ(z->adres, "https://pl1.wojowia.pl/map/ally.txt.gz");
    EXPECT_EQ(z->naglowki, (Naglowki{{"If-None-Match", "\"a\""}}));
    EXPECT_TRUE(zapytanieZJson({{"adres", "https://wojowia.pl/"}})->naglowki.empty());
    EXPECT_TRUE(zapytanieZJson({{"adres", "https://wojowia.pl/"}, {"naglowki", nullptr}}).has_value());
    for (const auto& zle : {nlohmann::json(nullptr), nlohmann::json::object(), nlohmann::json{{"adres", 5}},
                            nlohmann::json{{"adres", "https://wojowia.pl/"}, {"naglowki", {{"a", 1}}}},
                            nlohmann::json{{"adres", "https://wojowia.pl/"}, {"naglowki", "a"}}})
        EXPECT_FALSE(zapytanieZJson(zle).has_value()) << zle.dump();

    // The body never rides in the answer: only the address of its bytes.
    const auto j = odpowiedzDoJson({200, "ERR", {{"etag", "\"a\""}, {"x-\xff", "\xfe"}}}, "tykacz://app/jednorazowe/1");
    EXPECT_EQ(j, (nlohmann::json{{"status", 200},
                                 {"naglowki", {{"etag", "\"a\""}, {"x-\xEF\xBF\xBD", "\xEF\xBF\xBD"}}},
                                 {"adres", "tykacz://app/jednorazowe/1"}}));
    EXPECT_FALSE(odpowiedzDoJson({304, "", {}}, "").contains("adres"));
}

TEST(SerwerTestowy, TylkoNaPetli) {
    for (const char* zly : {"10.0.0.1:443", "localhost:8443", "127.0.0.1", "127.0.0.1:0", "127.0.0.1:70000",
                            "127.0.0.1.evil.example:443", "example.org:443", "127.0.0.256:1", "127.0.0:1",
                            "[::2]:1", "127.0.0.1:+1"})
        EXPECT_THROW(serwerTestowyZ(zly), std::invalid_argument) << zly;
    for (const auto& [dobry, adres, port] : std::vector<std::tuple<const char*, const char*, int>>{
             {"127.0.0.1:8443", "127.0.0.1", 8443}, {"127.1.2.3:1", "127.1.2.3", 1}, {"[::1]:65535", "::1", 65535}}) {
        const SerwerTestowy s = serwerTestowyZ(dobry);
        EXPECT_EQ(s.adres, adres);
        EXPECT_EQ(s.port, port);
    }
}

// One server for the whole group: making its certificate takes a moment.
class PobieranieZSerwerem : public ::testing::Test {
protected:
    static void SetUpTestSuite() { serwer_ = new testy::SerwerDanych({"wojowia.pl", "tykacz-wojowia.pl"}); }
    static void TearDownTestSuite() {
        delete serwer_;
        serwer_ = nullptr;
    }

    static UstawieniaPobierania ustawienia() {
        UstawieniaPobierania u;
        u.zakres = ZAKRES;
        return u;
    }

    static swiat::Wynik<swiat::OdpowiedzDanych> pobierz(const std::string& adres, const Naglowki& n = {}) {
        return Pobieranie(ustawienia(), testy::klientDo(*serwer_)).pobierz(adres, n);
    }

    static std::string naglowek(const swiat::OdpowiedzDanych& o, const std::string& nazwa) {
        for (const auto& [n, w] : o.naglowki)
            if (n == nazwa) return w;
        return "(none)";
    }

    static testy::SerwerDanych* serwer_;
};

testy::SerwerDanych* PobieranieZSerwerem::serwer_ = nullptr;

TEST_F(PobieranieZSerwerem, PlikMapyRozpakowanyZeZnacznikamiI304) {
    const std::string url = "https://pl231.wojowia.pl/map/village.txt.gz";
    const auto w = pobierz(url);
    ASSERT_TRUE(w.udany()) << w.blad;
    EXPECT_EQ(w.wartosc->status, 200);
    EXPECT_TRUE(w.wartosc->tekst.starts_with("1000,Gr%C3%B3d+000,500,600,101,100,1\n")) << w.wartosc->tekst.substr(0, 80);
    const auto wioski = parsujWioski(w.wartosc->tekst);
    ASSERT_EQ(wioski.size(), 40u);
    EXPECT_EQ(wioski[0].nazwa, "Gród 000");
    const std::string etag = naglowek(*w.wartosc, "etag");
    EXPECT_EQ(etag.size(), 18u) << etag;
    EXPECT_EQ(naglowek(*w.wartosc, "last-modified"), "Mon, 14 Dec 2026 05:00:00 GMT");

    for (const Naglowki& warunek : {Naglowki{{"If-None-Match", etag}},
                                    Naglowki{{"If-Modified-Since", "Mon, 14 Dec 2026 05:00:00 GMT"}},
                                    Naglowki{{"if-none-match", etag}, {"IF-MODIFIED-SINCE", "x"}}}) {
        const auto v = pobierz(url, warunek);
        ASSERT_TRUE(v.udany()) << v.blad;
        EXPECT_EQ(v.wartosc->status, 304);
        EXPECT_EQ(v.wartosc->tekst, "");
        EXPECT_EQ(naglowek(*v.wartosc, "etag"), etag);
    }
    const auto ostatnie = serwer_->zapytania().back();
    EXPECT_EQ(ostatnie["host"], "pl231.wojowia.pl");
    EXPECT_EQ(ostatnie["naglowki"]["if-none-match"], etag);
}

TEST_F(PobieranieZSerwerem, StatusyIBledyGrySaOdpowiedziami) {
    struct Przypadek {
        std::string sciezka;
        int status;
        std::string tekst;
    } przypadki[] = {
        {"/blad", 500, "<html>blad serwera</html>"},
        {"/blad?kod=404", 404, "<html>blad serwera</html>"},
        {"/err", 200, "ERR Nie ma takiego świata\nreszta\n"},
        // Read as the page reads bytes: one mark dropped, bad bytes replaced,
        // two bytes of the signature alone are no gzip.
        {"/bajty?hex=efbbbf312c41", 200, "1,A"},
        {"/bajty?hex=41ff42c5", 200, "A\xEF\xBF\xBD" "B\xEF\xBF\xBD"},
        {"/bajty?hex=1f8b", 200, "\x1f\xEF\xBF\xBD"},
    };
    for (const auto& p : przypadki) {
        const auto w = pobierz("https://www.wojowia.pl" + p.sciezka);
        ASSERT_TRUE(w.udany()) << p.sciezka << ": " << w.blad;
        EXPECT_EQ(w.wartosc->status, p.status) << p.sciezka;
        EXPECT_EQ(w.wartosc->tekst, p.tekst) << p.sciezka;
    }
    const auto uszkodzony = pobierz("https://www.wojowia.pl/bajty?hex=1f8b0800000000000003ffffffff");
    EXPECT_FALSE(uszkodzony.udany());
    EXPECT_TRUE(uszkodzony.blad.starts_with("uszkodzone dane gzip")) << uszkodzony.blad;
}

TEST_F(PobieranieZSerwerem, PrzekierowaniaSprawdzaneNaKazdymKroku) {
    auto przekieruj = [](const std::string& dokad, int kod = 302) {
        std::string zakodowany;
        for (const char c : dokad) {
            static constexpr char HEX[] = "0123456789ABCDEF";
            const auto b = static_cast<unsigned char>(c);
            if (std::isalnum(b)) {
                zakodowany += c;
            } else {
                zakodowany += '%';
                zakodowany += HEX[b >> 4];
                zakodowany += HEX[b & 15];
            }
        }
        return "https://pl231.wojowia.pl/przekieruj?kod=" + std::to_string(kod) + "&do=" + zakodowany;
    };

    // Within the scope it is followed, to another host or a relative address.
    for (const auto& [start, host] : std::vector<std::pair<std::string, std::string>>{
             {przekieruj("https://www.wojowia.pl/map/ally.txt.gz"), "www.wojowia.pl"},
             {przekieruj("/map/ally.txt.gz", 301), "pl231.wojowia.pl"},
             {przekieruj("https://tykacz-wojowia.pl/map/ally.txt.gz", 307), "tykacz-wojowia.pl"},
             {przekieruj(przekieruj("https://wojowia.pl/map/ally.txt.gz", 308), 303), "wojowia.pl"}}) {
        const auto w = pobierz(start);
        ASSERT_TRUE(w.udany()) << start << ": " << w.blad;
        EXPECT_EQ(w.wartosc->status, 200);
        EXPECT_TRUE(w.wartosc->tekst.starts_with("1,Bractwo+%C5%BBbika,")) << w.wartosc->tekst;
        EXPECT_EQ(serwer_->zapytania().back()["host"], host);
        EXPECT_EQ(naglowek(*w.wartosc, "location"), "(none)");  // the headers are the last response's
    }

    // Out of the scope nothing more is sent.
    for (const std::string& poza : {std::string("https://evil.example/map/ally.txt.gz"),
                                    std::string("http://www.wojowia.pl/map/ally.txt.gz"),
                                    std::string("https://user:haslo@www.wojowia.pl/map/ally.txt.gz"),
                                    std::string("https://www.wojowia.pl:8443/map/ally.txt.gz")}) {
        const auto przed = serwer_->zapytania().size();
        const auto w = pobierz(przekieruj(poza));
        EXPECT_FALSE(w.udany()) << poza;
        EXPECT_TRUE(w.blad.starts_with("przekierowanie poza zakres pobierania")) << w.blad;
        EXPECT_EQ(serwer_->zapytania().size(), przed + 1) << poza;
    }

    // Ten hops are followed, the eleventh is not.
    const auto w = pobierz("https://pl231.wojowia.pl/skoki?n=11");
    EXPECT_FALSE(w.udany());
    EXPECT_TRUE(w.blad.starts_with("za duzo przekierowan")) << w.blad;
    EXPECT_TRUE(pobierz("https://pl231.wojowia.pl/skoki?n=10").udany());
}

TEST_F(PobieranieZSerwerem, PozaZakresemINiedozwoloneNaglowkiNicNieWysylaja) {
    const auto przed = serwer_->zapytania().size();
    for (const auto& [adres, naglowki] : std::vector<std::pair<std::string, Naglowki>>{
             {"https://evil.example/map/village.txt.gz", {}},
             {"http://pl231.wojowia.pl/map/village.txt.gz", {}},
             {"https://pl231.wojowia.pl/naglowki", {{"Cookie", "sid=1"}}},
             {"https://pl231.wojowia.pl/naglowki", {{"Authorization", "Basic YTpi"}}},
             {"https://pl231.wojowia.pl/naglowki", {{"If-None-Match", "\"a\"\r\nCookie: sid=1"}}},
         }) {
        const auto w = pobierz(adres, naglowki);
        EXPECT_FALSE(w.udany()) << adres;
        EXPECT_FALSE(w.blad.empty());
    }
    EXPECT_EQ(pobierz("https://evil.example/").blad, "adres poza zakresem pobierania (host evil.example jest poza "
                                                       "zakresem): https://evil.example/");
    EXPECT_EQ(serwer_->zapytania().size(), przed);

    // What does go out carries no cookies and no credentials.
    const auto w = pobierz("https://pl231.wojowia.pl/naglowki", {{"If-None-Match", "\"a\""}});
    ASSERT_TRUE(w.udany()) << w.blad;
    const auto wyslane = nlohmann::json::parse(w.wartosc->tekst);
    EXPECT_EQ(wyslane["if-none-match"], "\"a\"");
    EXPECT_FALSE(wyslane.contains("cookie"));
    EXPECT_FALSE(wyslane.contains("authorization"));
}

TEST_F(PobieranieZSerwerem, LimityPamieci) {
    UstawieniaPobierania male = ustawienia();
    male.limitCiala = 1 * MB;
    const Pobieranie p(male, testy::klientDo(*serwer_));
    for (const char* dlugosc : {"0", "1"}) {
        const auto w = p.pobierz("https://pl231.wojowia.pl/duze?bajty=2097152&dlugosc=" + std::string(dlugosc), {});
        EXPECT_FALSE(w.udany()) << dlugosc;
        EXPECT_TRUE(w.blad.starts_with("odpowiedz wieksza niz 1 MB")) << w.blad;
        EXPECT_TRUE(p.pobierz("https://pl231.wojowia.pl/duze?bajty=1048576&dlugosc=" + std::string(dlugosc), {})
                        .udany())
            << dlugosc;
    }
    // The default limits: a small gzip body that unpacks past 64 MB.
    const auto bomba = pobierz("https://pl231.wojowia.pl/bomba?bajty=" + std::to_string(64 * MB + 1));
    EXPECT_FALSE(bomba.udany());
    EXPECT_TRUE(bomba.blad.starts_with("rozpakowane dane wieksze niz 64 MB")) << bomba.blad;
}

TEST_F(PobieranieZSerwerem, CertyfikatTestowyTylkoPrzezPrzelacznik) {
    const auto klient =
        zapleczeSystemu().klientHttp({.dodatkoweCa = std::nullopt, .serwerTestowy = serwerTestowyZ(serwer_->adres())});
    const auto w = Pobieranie(ustawienia(), klient).pobierz("https://pl231.wojowia.pl/map/ally.txt.gz", {});
    EXPECT_FALSE(w.udany());
    EXPECT_FALSE(w.blad.empty());
}

TEST_F(PobieranieZSerwerem, WTleOddajeWynik) {
    auto p = std::make_shared<const Pobieranie>(ustawienia(), testy::klientDo(*serwer_));
    std::promise<swiat::Wynik<swiat::OdpowiedzDanych>> obietnica;
    auto wynik = obietnica.get_future();
    pobierzWTle(p, "https://pl231.wojowia.pl/map/player.txt.gz", {},
                [&](swiat::Wynik<swiat::OdpowiedzDanych> w) { obietnica.set_value(std::move(w)); });
    const auto w = wynik.get();
    ASSERT_TRUE(w.udany()) << w.blad;
    EXPECT_EQ(parsujGraczy(w.wartosc->tekst).at(1).nazwa, "Łucja Śmiała");
}

}  // namespace
}  // namespace tykacz::host
