// The bridge's commands that answer later, and the world data commands on
// it: the fetch against the stand-in game server on loopback, and the cache
// file read and replaced through the bridge.
#include "atrapy.h"
#include "most/most.h"
#include "most/polecenia_danych.h"
#include "pomocnik.h"
#include "swiat/cache_zwarty.h"
#include "swiat/magazyn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace tykacz::host {
namespace {

using testy::czytajPlik;
using testy::KatalogTymczasowy;

TEST(PoleceniaPozniej, OdpowiedzDochodziGdyPraceSkonczonoDoOknaKtoreJeszczeJest) {
    AtrapaPlatformy platforma;
    Polecenia polecenia;
    std::vector<Polecenia::Odpowiedz> czekajace;
    polecenia.dodajPozniej("licz", [&](Okno&, const nlohmann::json& argumenty, Polecenia::Odpowiedz odpowiedz) {
        Polecenia::tekst(argumenty, "co");
        czekajace.push_back(std::move(odpowiedz));
    });
    polecenia.dodaj("teraz", [](Okno&, const nlohmann::json&) { return nlohmann::json(7); });
    Most most(platforma, std::move(polecenia));
    AtrapaOkna& okno = platforma.okno_;

    most.odbierz(okno, R"({"id":1,"polecenie":"licz","argumenty":{"co":"a"}})");
    most.odbierz(okno, R"({"id":2,"polecenie":"licz","argumenty":{"co":"b"}})");
    most.odbierz(okno, R"({"id":3,"polecenie":"licz","argumenty":{}})");  // refused before it starts
    most.odbierz(okno, R"({"id":4,"polecenie":"teraz"})");
    ASSERT_EQ(czekajace.size(), 2u);
    ASSERT_EQ(okno.odpowiedzi.size(), 2u);
    EXPECT_EQ(okno.odpowiedzi[0]["id"], 3);
    EXPECT_EQ(okno.odpowiedzi[0]["blad"], "brak argumentu co");
    EXPECT_EQ(okno.odpowiedzi[1], (nlohmann::json{{"id", 4}, {"wynik", 7}}));

    // Answers in the order the work ends, each to its own call.
    czekajace[1]({nlohmann::json{{"x", 1}}, std::nullopt});
    czekajace[0]({nullptr, "nie wyszlo"});
    ASSERT_EQ(okno.odpowiedzi.size(), 4u);
    EXPECT_EQ(okno.odpowiedzi[2], (nlohmann::json{{"id", 2}, {"wynik", {{"x", 1}}}}));
    EXPECT_EQ(okno.odpowiedzi[3], (nlohmann::json{{"id", 1}, {"blad", "nie wyszlo"}}));

    // The window went away meanwhile: the answer has nowhere to go.
    most.odbierz(okno, R"({"id":5,"polecenie":"licz","argumenty":{"co":"c"}})");
    platforma.oknoIstnieje = false;
    czekajace[2]({1, std::nullopt});
    EXPECT_EQ(okno.odpowiedzi.size(), 4u);
}

TEST(PoleceniaPozniej, WprostNieDaSieIchWykonac) {
    Polecenia polecenia;
    bool ruszone = false;
    polecenia.dodajPozniej("licz", [&](Okno&, const nlohmann::json&, Polecenia::Odpowiedz) { ruszone = true; });
    AtrapaOkna okno;
    EXPECT_THROW(polecenia.wykonaj(okno, "licz", nlohmann::json::object()), BladPolecenia);
    EXPECT_THROW(polecenia.wykonaj(okno, "licz", "zle", [](Polecenia::Wynik) {}), BladPolecenia);
    EXPECT_FALSE(ruszone);
}

// The bridge over the program's commands and the world data commands of a
// fetch that reaches the stand-in server, with a cache file in a throwaway
// folder. One server for the whole group: its certificate takes a moment.
class DaneSwiataNaMoscie : public ::testing::Test {
protected:
    static void SetUpTestSuite() { serwer_ = new testy::SerwerDanych({"wojowia.pl", "tykacz-wojowia.pl"}); }
    static void TearDownTestSuite() {
        delete serwer_;
        serwer_ = nullptr;
    }

    static std::shared_ptr<const Pobieranie> pobieranie(std::optional<std::string> serwer = std::nullopt) {
        UstawieniaPobierania u;
        u.zakres = {"wojowia.pl", "tykacz-wojowia.pl"};
        return std::make_shared<const Pobieranie>(
            u, zapleczeSystemu().klientHttp(
                   {.dodatkoweCa = serwer_->ca(), .serwerTestowy = serwerTestowyZ(serwer ? *serwer : serwer_->adres())}));
    }

    struct Stanowisko {
        explicit Stanowisko(std::shared_ptr<const Pobieranie> p, std::optional<std::filesystem::path> plik)
            : dane(std::move(p), std::move(plik), "tykacz://app") {
            rozszerzenia.daneSwiata = &dane;
            most.emplace(platforma, utworzPolecenia(platforma, rozszerzenia));
        }
        AtrapaOkna& okno() { return platforma.okno_; }
        // What the page's fetch of an address the host gave gets (none: not 200).
        std::optional<std::string> pobierz(const nlohmann::json& adres) {
            if (!adres.is_string()) return std::nullopt;
            const std::string a = adres.get<std::string>();
            ZadanieZasobu z;
            z.sciezka = a.substr(std::string("tykacz://app").size());
            z.pochodzenie = "tykacz://app";
            const Odpowiedz o = dane.sklad->obsluz(std::move(z));
            if (o.status != 200) return std::nullopt;
            return *o.tresc;
        }
        // The page's post of bytes to an address the host gave; its status.
        int wyslij(const nlohmann::json& adres, std::string bajty) {
            ZadanieZasobu z;
            z.metoda = "POST";
            z.sciezka = adres.get<std::string>().substr(std::string("tykacz://app").size());
            z.pochodzenie = "tykacz://app";
            z.tresc = std::move(bajty);
            return dane.sklad->obsluz(std::move(z)).status;
        }
        // Sends one call and waits (bounded) for its answer to reach the main thread.
        nlohmann::json wywolaj(const nlohmann::json& wywolanie) {
            const std::size_t przed = okno().odpowiedzi.size();
            most->odbierz(okno(), wywolanie.dump());
            if (okno().odpowiedzi.size() == przed) {
                EXPECT_TRUE(platforma.wykonajKolejke(1)) << wywolanie;
            }
            EXPECT_EQ(okno().odpowiedzi.size(), przed + 1) << wywolanie;
            return okno().odpowiedzi.size() > przed ? okno().odpowiedzi.back() : nlohmann::json();
        }

        AtrapaPlatformy platforma;
        Rozszerzenia rozszerzenia;
        DaneSwiataHosta dane;
        std::optional<Most> most;
    };

    static std::size_t zapytaniaDo(const std::string& host) {
        std::size_t n = 0;
        for (const auto& z : serwer_->zapytania())
            if (z["host"].get<std::string>().starts_with(host)) ++n;
        return n;
    }

    static testy::SerwerDanych* serwer_;
};

testy::SerwerDanych* DaneSwiataNaMoscie::serwer_ = nullptr;

nlohmann::json pobierzDane(int id, const std::string& adres, nlohmann::json naglowki = nlohmann::json::object()) {
    return {{"id", id}, {"polecenie", "pobierz_dane"}, {"argumenty", {{"adres", adres}, {"naglowki", naglowki}}}};
}

TEST_F(DaneSwiataNaMoscie, PobranieOdpowiadaPoPowrocieNaGlownyWatek) {
    Stanowisko s(pobieranie(), std::nullopt);
    s.most->odbierz(s.okno(), pobierzDane(1, "https://pl231.wojowia.pl/map/village.txt.gz").dump());
    EXPECT_TRUE(s.okno().odpowiedzi.empty());  // nothing before the main thread runs the answer
    ASSERT_TRUE(s.platforma.wykonajKolejke(1));
    ASSERT_EQ(s.okno().odpowiedzi.size(), 1u);
    const nlohmann::json& o = s.okno().odpowiedzi[0];
    ASSERT_TRUE(o.contains("wynik")) << o;
    EXPECT_EQ(o["id"], 1);
    const nlohmann::json& w = o["wynik"];
    EXPECT_EQ(w["status"], 200);
    EXPECT_FALSE(w.contains("tekst")) << "the body never rides in the answer";
    // The body's text comes once from the address the answer gives.
    const auto tekst = s.pobierz(w["adres"]);
    ASSERT_TRUE(tekst.has_value()) << w;
    EXPECT_TRUE(tekst->starts_with("1000,Gr%C3%B3d+000,500,600,101,")) << *tekst;
    EXPECT_FALSE(s.pobierz(w["adres"]).has_value());
    ASSERT_TRUE(w["naglowki"].contains("etag")) << w;
    EXPECT_EQ(w["naglowki"]["last-modified"], "Mon, 14 Dec 2026 05:00:00 GMT");

    // The validators come back to the server, which confirms with 304.
    const auto potwierdzenie = s.wywolaj(
        pobierzDane(2, "https://pl231.wojowia.pl/map/village.txt.gz", {{"If-None-Match", w["naglowki"]["etag"]}}));
    EXPECT_EQ(potwierdzenie["wynik"]["status"], 304) << potwierdzenie;
    EXPECT_FALSE(potwierdzenie["wynik"].contains("adres")) << potwierdzenie;
    EXPECT_EQ(s.dane.sklad->trzymaneBajty(), 0u);
}

TEST_F(DaneSwiataNaMoscie, BledyIOdpowiedziPobierania) {
    Stanowisko s(pobieranie(), std::nullopt);
    struct Przypadek {
        const char* adres;
        nlohmann::json naglowki;
        std::optional<int> status;  // none: the call is rejected
        const char* blad;           // ... with a text that contains this
    } przypadki[] = {
        // A server's answer of any status is the page's to judge.
        {"https://pl231.wojowia.pl/blad?kod=500", nlohmann::json::object(), 500, nullptr},
        {"https://pl231.wojowia.pl/err", nlohmann::json::object(), 200, nullptr},
        {"https://pl231.wojowia.pl/przekieruj?do=https://evil.example/x", nlohmann::json::object(), std::nullopt,
         "przekierowanie poza zakres pobierania"},
        {"https://pl231.wojowia.pl/map/ally.txt.gz", {{"Cookie", "sid=1"}}, std::nullopt, "niedozwolony naglowek"},
    };
    int id = 0;
    for (const auto& p : przypadki) {
        const auto o = s.wywolaj(pobierzDane(++id, p.adres, p.naglowki));
        EXPECT_EQ(o["id"], id) << p.adres;
        if (p.status) {
            ASSERT_TRUE(o.contains("wynik")) << p.adres << ": " << o;
            EXPECT_EQ(o["wynik"]["status"], *p.status) << p.adres;
        } else {
            ASSERT_TRUE(o.contains("blad")) << p.adres << ": " << o;
            EXPECT_NE(o["blad"].get<std::string>().find(p.blad), std::string::npos) << o;
        }
    }
    EXPECT_EQ(zapytaniaDo("evil.example"), 0u);
}

TEST_F(DaneSwiataNaMoscie, ZlyAdresIZleArgumentyOdrzuconeOdRazuBezWysylania) {
    Stanowisko s(pobieranie(), std::nullopt);
    const std::size_t przed = serwer_->zapytania().size();
    const nlohmann::json zle[] = {
        pobierzDane(1, "https://evil.example/map/village.txt.gz"),
        pobierzDane(2, "http://pl231.wojowia.pl/map/village.txt.gz"),
        pobierzDane(3, "https://pl231.wojowia.pl:8443/map/village.txt.gz"),
        pobierzDane(4, "https://user:haslo@pl231.wojowia.pl/map/village.txt.gz"),
        pobierzDane(5, "https://pl231.wojowia.pl/map/village.txt.gz", {{"If-None-Match", 5}}),
        pobierzDane(6, "https://pl231.wojowia.pl/map/village.txt.gz", "naglowki"),
        {{"id", 7}, {"polecenie", "pobierz_dane"}, {"argumenty", {{"adres", 5}}}},
        {{"id", 8}, {"polecenie", "pobierz_dane"}},
    };
    for (const auto& w : zle) {
        s.most->odbierz(s.okno(), w.dump());
        ASSERT_FALSE(s.okno().odpowiedzi.empty()) << w;  // at once, not later
        const auto& o = s.okno().odpowiedzi.back();
        EXPECT_EQ(o["id"], w["id"]);
        EXPECT_TRUE(o.contains("blad")) << o;
    }
    EXPECT_EQ(s.okno().odpowiedzi.size(), std::size(zle));
    EXPECT_NE(s.okno().odpowiedzi[0]["blad"].get<std::string>().find("adres poza zakresem pobierania"),
              std::string::npos);
    EXPECT_EQ(serwer_->zapytania().size(), przed);
}

TEST_F(DaneSwiataNaMoscie, BrakOdpowiedziToBladWywolania) {
    // Nothing listens on the test server's address: no response can be had.
    Stanowisko s(pobieranie("127.0.0.1:1"), std::nullopt);
    const auto o = s.wywolaj(pobierzDane(1, "https://pl231.wojowia.pl/map/village.txt.gz"));
    ASSERT_TRUE(o.contains("blad")) << o;
    EXPECT_FALSE(o["blad"].get<std::string>().empty());
}

// Two game servers whose clocks run 7.4 s ahead and 3 s behind: five GETs
// each, and the bound holds the truth within +/- 0.6 s.
TEST_F(DaneSwiataNaMoscie, ZegarGrySerwerowNaPetli) {
    std::ofstream(serwer_->katalog() / "zegary.json") << R"({"pl7.wojowia.pl": 7.4, "pl3.wojowia.pl": -3})";
    Stanowisko s(pobieranie(), std::nullopt);
    const auto zmierz = [](int id, const char* adres) {
        return nlohmann::json{{"id", id}, {"polecenie", "zmierz_zegar_gry"}, {"argumenty", {{"adres", adres}}}};
    };
    const std::size_t przed = serwer_->zapytania().size();
    s.most->odbierz(s.okno(), zmierz(1, "https://pl7.wojowia.pl/").dump());
    s.most->odbierz(s.okno(), zmierz(2, "https://pl3.wojowia.pl/").dump());
    s.most->odbierz(s.okno(), zmierz(3, "https://evil.example/").dump());
    s.most->odbierz(s.okno(), zmierz(4, "https://pl3.wojowia.pl/przekieruj?do=https://evil.example/").dump());
    ASSERT_EQ(s.okno().odpowiedzi.size(), 1u);  // out of scope: refused at once
    EXPECT_NE(s.okno().odpowiedzi[0]["blad"].get<std::string>().find("poza zakresem"), std::string::npos);
    ASSERT_TRUE(s.platforma.wykonajKolejke(3));

    std::map<int, nlohmann::json> wyniki;
    for (const auto& o : s.okno().odpowiedzi) wyniki[o["id"].get<int>()] = o;
    for (const auto& [id, prawda] : {std::pair{1, 7'400}, std::pair{2, -3'000}}) {
        const nlohmann::json& w = wyniki[id]["wynik"];
        ASSERT_TRUE(w.is_object()) << wyniki[id];
        const Chwila przesuniecie = w["przesuniecie"], niepewnosc = w["niepewnosc"];
        EXPECT_EQ(w["probki"], 5) << w;
        EXPECT_LE(std::abs(przesuniecie - prawda), niepewnosc) << w;
        EXPECT_LE(niepewnosc, 600) << w;
    }
    // A redirect out of the game is followed by nothing: no sample, a quiet null.
    EXPECT_EQ(wyniki[4], (nlohmann::json{{"id", 4}, {"wynik", nullptr}}));
    const auto zapytania = serwer_->zapytania();
    EXPECT_EQ(zapytania.size(), przed + 15);
    for (std::size_t i = przed; i < zapytania.size(); ++i)
        EXPECT_TRUE(zapytania[i]["host"].get<std::string>().ends_with(".wojowia.pl")) << zapytania[i];
    std::filesystem::remove(serwer_->katalog() / "zegary.json");
}

TEST_F(DaneSwiataNaMoscie, PlikCacheCzytanyIZastepowanyPrzezMost) {
    KatalogTymczasowy k;
    const auto plik = k / "podreczne" / "dane-swiata.txt";
    const std::string pusty(swiat::NAGLOWEK_CACHE_ZWARTEGO);
    const std::string tekst = pusty + "pl231:wioski\t-\t-\t1796706000000\t0\t0\n";
    {
        Stanowisko s(pobieranie(), plik);
        const nlohmann::json odczyt = {{"id", 1}, {"polecenie", "dane_swiata_odczyt"}};
        EXPECT_EQ(s.wywolaj(odczyt), (nlohmann::json{{"id", 1}, {"wynik", nullptr}}));  // no file yet
        // The write answers at once with the address the bytes are posted to.
        const auto zapis = s.wywolaj({{"id", 3}, {"polecenie", "dane_swiata_zapis"}});
        ASSERT_TRUE(zapis["wynik"].contains("adres")) << zapis;
        const auto drugi = s.wywolaj({{"id", 4}, {"polecenie", "dane_swiata_zapis"}});
        EXPECT_NE(drugi["wynik"]["adres"], zapis["wynik"]["adres"]);
        EXPECT_EQ(s.wyslij(zapis["wynik"]["adres"], tekst), 200);
        EXPECT_EQ(s.wyslij(zapis["wynik"]["adres"], "[]"), 404);  // once only
    }  // the write still due is done when the commands go
    EXPECT_EQ(czytajPlik(plik), tekst);
    {
        Stanowisko s(pobieranie(), plik);
        // The text crosses packed with gzip.
        const auto odczyt = s.wywolaj({{"id", 1}, {"polecenie", "dane_swiata_odczyt"}});
        const auto bajty = s.pobierz(odczyt["wynik"]["adres"]);
        ASSERT_TRUE(bajty && swiat::zaczynaSieOdGzip(*bajty)) << odczyt;
        EXPECT_EQ(rozpakujGzip(*bajty, 1 << 20).wartosc, tekst);
        EXPECT_EQ(s.pobierz(odczyt["wynik"]["adres"]), std::nullopt);
        // A later read (a reloaded page) reads the file anew.
        std::ofstream(plik, std::ios::binary) << pusty;
        const auto znowu = s.wywolaj({{"id", 2}, {"polecenie", "dane_swiata_odczyt"}});
        EXPECT_EQ(rozpakujGzip(s.pobierz(znowu["wynik"]["adres"]).value_or(""), 1 << 20).wartosc, pusty);
    }
    // A file of another form (here cut short in its first line) reads as an empty cache.
    std::ofstream(plik, std::ios::binary) << tekst.substr(0, 10);
    {
        Stanowisko s(pobieranie(), plik);
        EXPECT_EQ(s.wywolaj({{"id", 1}, {"polecenie", "dane_swiata_odczyt"}})["wynik"], nullptr);
    }
    // Without a cache file both commands still answer.
    Stanowisko s(pobieranie(), std::nullopt);
    EXPECT_EQ(s.wywolaj({{"id", 1}, {"polecenie", "dane_swiata_odczyt"}})["wynik"], nullptr);
    const auto zapis = s.wywolaj({{"id", 2}, {"polecenie", "dane_swiata_zapis"}});
    EXPECT_EQ(s.wyslij(zapis["wynik"]["adres"], "[]"), 200);
}

TEST(DaneSwiataHosta, SerwerTestowySpozaPetliNieUruchamiaProgramu) {
    UstawieniaUruchomienia u;
    u.serwerTestowy = "10.0.0.1:443";
    const Zaplecze zaplecze = zapleczeSystemu();
    EXPECT_THROW(przygotujKlientaHttp(u, zaplecze), BladUruchomienia);
    u.serwerTestowy.reset();
    const auto klient = przygotujKlientaHttp(u, zaplecze);
    EXPECT_FALSE(przygotujDaneSwiata(u, klient, std::nullopt)->plik.has_value());
    const FolderyUzytkownika foldery{.dane = "/dane", .podreczne = "/nie-ma", .dom = "/dom"};
    const auto zPlikiem = przygotujDaneSwiata(u, klient, foldery);
    ASSERT_TRUE(zPlikiem->plik.has_value());
    EXPECT_EQ(zPlikiem->plik->sciezka(), "/nie-ma/pl.wojowia.tykacz/dane-swiata.txt");
    EXPECT_EQ(zPlikiem->pobieranie->ustawienia().zakres.domenaGry, "wojowia.pl");
    u.profil = "/profil";
    EXPECT_EQ(przygotujDaneSwiata(u, klient, foldery)->plik->sciezka(), "/profil/podreczne/dane-swiata.txt");
}

}  // namespace
}  // namespace tykacz::host
