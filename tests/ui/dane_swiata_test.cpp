// World data on the page: the indexes of the orders' worlds arrive late and
// in any order, each labels only its own world's orders, the cache survives
// a restart in the page's storage or through the host, and every failure
// leaves bare coordinates.

#include <gtest/gtest.h>

#include <utility>

#include "swiat/cache_json.h"
#include "swiat/cache_zwarty.h"
#include "swiat/magazyn.h"
#include "tests/ui/pomocnik.h"
#include "ui/dane_swiata.h"

using namespace tykacz::swiat;
using namespace tykacz::ui;

namespace tykacz::testy {
namespace {

// One order from village 10412 on each of two worlds; the village belongs to
// Kowal on pl231 and to Nowak on pl232, so with the nick "ja" both orders
// are substitutions that show their owner once the world's data is there.
const std::string DWA_SWIATY =
    "[table]\n"
    "[**]Nr[||]Rozkaz[||]Off[||]Szl.[||]Burzenie[||]Wysyłka[||]Wejście[||]Z wioski[||]Do wioski[/**]\n"
    "[*]1[|][url=https://pl231.wojowia.pl/game.php?village=10412&screen=place&target=22870]Wyślij "
    "FEJK[/url][|][|]0[|]-[|]2026-12-15 22:41:03-22:41:03[|][|][coord]499|612[/coord][|][coord]511|598[/coord]\n"
    "[*]2[|][url=https://pl232.wojowia.pl/game.php?village=10412&screen=place&target=22871]Wyślij "
    "OFF[/url][|][|]0[|]-[|]2026-12-15 22:45:00-22:45:00[|][|][coord]499|612[/coord][|][coord]512|597[/coord]\n"
    "[/table]\n";

// The map files of a world whose village 10412 belongs to `wlasciciel`.
std::string plik(std::string_view adres, std::string_view wlasciciel) {
    if (adres.find("village.txt") != std::string_view::npos) return "10412,Gniazdo,499,612,7,300,1\n";
    if (adres.find("player.txt") != std::string_view::npos) return "7," + std::string(wlasciciel) + ",0,1,300,1\n";
    return "";
}
std::string wlascicielSwiata(std::string_view adres) {
    return adres.find("pl231.") != std::string_view::npos ? "Kowal" : "Nowak";
}

std::unique_ptr<Strona> start(AtrapaSrodowiska& s, Chwila t = PRZED_FEJKIEM) {
    s.zegar = t;
    return uruchomZSesja(s, nlohmann::json{{"tekst", DWA_SWIATY}, {"nick", "ja"}});
}

// Answers the browser's requests of one world (all when empty), in the
// order given, and forgets them.
void odpowiedzSieci(AtrapaSrodowiska& s, std::string_view swiat, int status = 200) {
    auto zapytania = std::move(s.zapytaniaSieci);
    s.zapytaniaSieci.clear();
    for (auto& z : zapytania) {
        if (!swiat.empty() && z.adres.find(std::string(swiat) + ".") == std::string::npos) {
            s.zapytaniaSieci.push_back(std::move(z));
            continue;
        }
        z.po(swiat::Wynik<swiat::OdpowiedzSurowa>::ok(
            {status, {{"etag", "\"v1\""}}, status == 200 ? plik(z.adres, wlascicielSwiata(z.adres)) : ""}));
    }
}

bool pokazuje(const AtrapaSrodowiska& s, std::string_view tekst) {
    return s.wMiejscu("lista").find(tekst) != std::string::npos;
}

TEST(DaneSwiataStrony, DwaSwiatyOdpowiadajaceOdwrotnieEtykietujaKazdyTylkoSwojeRozkazy) {
    auto s = dokumentStrony();
    auto strona = start(s);
    // Both worlds asked for at once, three files each, in the order of the plan.
    ASSERT_EQ(s.zapytaniaSieci.size(), 6u);
    EXPECT_NE(s.zapytaniaSieci[0].adres.find("pl231."), std::string::npos);
    EXPECT_NE(s.zapytaniaSieci[3].adres.find("pl232."), std::string::npos);
    EXPECT_EQ(s.zapytaniaSieci[0].limit, LIMIT_DANYCH);
    EXPECT_FALSE(pokazuje(s, "wiersz__konto"));

    odpowiedzSieci(s, "pl232");
    ASSERT_EQ(strona->stan().indeksy.size(), 1u);
    // The redraw and the stored copy come in the next turn, once.
    EXPECT_FALSE(pokazuje(s, "Nowak"));
    EXPECT_EQ(s.magazyn.count(std::string(swiat::KLUCZ_CACHE_DANYCH)), 0u);
    s.uplywCzasu();
    EXPECT_TRUE(pokazuje(s, "↪ Nowak"));
    EXPECT_FALSE(pokazuje(s, "Kowal"));
    const auto zapisana = swiat::cacheZJson(s.magazyn.at(std::string(swiat::KLUCZ_CACHE_DANYCH)));
    ASSERT_TRUE(zapisana);
    EXPECT_EQ(zapisana->size(), 3u);

    odpowiedzSieci(s, "pl231");
    s.uplywCzasu();
    EXPECT_TRUE(pokazuje(s, "↪ Kowal"));
    EXPECT_TRUE(pokazuje(s, "↪ Nowak"));
    for (const auto& r : strona->stan().rozkazy) {
        const Indeks* indeks = indeksDla(strona->stan(), r);
        ASSERT_NE(indeks, nullptr);
        const auto* wioska = wioskaPoId(indeks, 10412);
        ASSERT_NE(wioska, nullptr);
        EXPECT_EQ(wioska->wlasciciel(), r.url.find("pl231.") != std::string::npos ? "Kowal" : "Nowak");
    }
    EXPECT_EQ(swiat::cacheZJson(s.magazyn.at(std::string(swiat::KLUCZ_CACHE_DANYCH)))->size(), 6u);
}

TEST(DaneSwiataStrony, PoRestarcieSwiezyCacheDajeNazwyBezZapytan) {
    auto s = dokumentStrony();
    {
        auto strona = start(s);
        odpowiedzSieci(s, "");
        s.uplywCzasu();
    }
    s.timery.clear();
    auto strona = start(s, PRZED_FEJKIEM + 10 * MS_MINUTA);
    EXPECT_TRUE(s.zapytaniaSieci.empty());
    EXPECT_EQ(strona->stan().indeksy.size(), 2u);
    s.uplywCzasu();
    EXPECT_TRUE(pokazuje(s, "↪ Kowal"));

    // After the period the files are asked for again, with their validators.
    strona.reset();
    s.timery.clear();
    auto pozniej = start(s, PRZED_FEJKIEM + 2 * 60 * MS_MINUTA);
    ASSERT_EQ(s.zapytaniaSieci.size(), 6u);
    EXPECT_EQ(s.zapytaniaSieci[0].naglowki, (Naglowki{{"If-None-Match", "\"v1\""}}));
    // Names from the stored cache while the network answers 304.
    odpowiedzSieci(s, "", 304);
    s.uplywCzasu();
    EXPECT_TRUE(pokazuje(s, "↪ Kowal"));
}

// A stored value the page cannot use means an empty cache, never a failed start.
class ZlyCacheStrony : public testing::TestWithParam<const char*> {};

TEST_P(ZlyCacheStrony, DajePustyCacheIZwyklyStart) {
    auto s = dokumentStrony();
    s.magazyn[std::string(swiat::KLUCZ_CACHE_DANYCH)] = GetParam();
    auto strona = start(s);
    EXPECT_EQ(strona->stan().rozkazy.size(), 2u);
    EXPECT_EQ(s.zapytaniaSieci.size(), 6u);
    odpowiedzSieci(s, "");
    s.uplywCzasu();
    EXPECT_TRUE(pokazuje(s, "↪ Kowal"));
    EXPECT_TRUE(swiat::cacheZJson(s.magazyn.at(std::string(swiat::KLUCZ_CACHE_DANYCH))));
}

INSTANTIATE_TEST_SUITE_P(Wartosci, ZlyCacheStrony,
                         testing::Values("", "{nie json", "{\"pl231:wioski\": 1}", "[[\"pl231:wioski\"]]",
                                         "[[\"pl231:wioski\", {\"dane\": 5}]]", "\"tekst\""));

TEST(DaneSwiataStrony, PelnaPamiecNieZatrzymujeNazwIZostawiaPoprzedniZapis) {
    auto s = dokumentStrony();
    s.magazyn[std::string(swiat::KLUCZ_CACHE_DANYCH)] = "[]";
    auto strona = start(s);
    s.zapisZawodzi = true;
    odpowiedzSieci(s, "");
    s.uplywCzasu();
    EXPECT_TRUE(pokazuje(s, "↪ Kowal"));
    EXPECT_TRUE(pokazuje(s, "↪ Nowak"));
    EXPECT_EQ(s.magazyn.at(std::string(swiat::KLUCZ_CACHE_DANYCH)), "[]");
}

TEST(DaneSwiataStrony, BladSieciZostawiaKoordynatyBezSlowa) {
    auto s = dokumentStrony();
    auto strona = start(s);
    // One world fails outright, the other answers 404 with nothing cached.
    auto zapytania = std::move(s.zapytaniaSieci);
    s.zapytaniaSieci.clear();
    for (auto& z : zapytania) {
        if (z.adres.find("pl231.") != std::string::npos)
            z.po(swiat::Wynik<swiat::OdpowiedzSurowa>::porazka("Failed to fetch"));
        else
            z.po(swiat::Wynik<swiat::OdpowiedzSurowa>::ok({404, {}, "nie ma"}));
    }
    s.uplywCzasu();
    EXPECT_TRUE(strona->stan().indeksy.empty());
    EXPECT_FALSE(pokazuje(s, "wiersz__konto"));
    EXPECT_TRUE(s.ukryty("komunikat"));
}

TEST(DaneSwiataStrony, SpoznionaOdpowiedzTrafiaDoSwojegoSwiataAIndeksyZostaja) {
    auto s = dokumentStrony();
    auto strona = start(s);
    odpowiedzSieci(s, "pl232");
    // A new schedule of pl232 alone replaces the plan while pl231 still waits.
    const auto tylko232 = DWA_SWIATY.substr(0, DWA_SWIATY.find("[*]1")) +
                          DWA_SWIATY.substr(DWA_SWIATY.find("[*]2"));
    wklej(s, tylko232, "wczytaj");
    ASSERT_EQ(strona->stan().rozkazy.size(), 1u);
    odpowiedzSieci(s, "pl231");
    s.uplywCzasu();
    EXPECT_EQ(strona->stan().indeksy.count("pl231"), 1u);
    EXPECT_EQ(strona->stan().indeksy.count("pl232"), 1u);
    EXPECT_TRUE(pokazuje(s, "↪ Nowak"));
    EXPECT_FALSE(pokazuje(s, "Kowal"));

    // After the period a load asks again; the answers for a page that is
    // gone by then are dropped.
    s.zegar += 2 * 60 * MS_MINUTA;
    wklej(s, DWA_SWIATY, "wczytaj");
    ASSERT_EQ(s.zapytaniaSieci.size(), 6u);
    strona.reset();
    s.timery.clear();
    odpowiedzSieci(s, "");
    EXPECT_TRUE(s.timery.empty());
}

TEST(DaneSwiataStrony, DolaczenieInnegoSwiataPytaTylkoONiegoGdyPierwszyJestSwiezy) {
    auto s = dokumentStrony();
    s.zegar = PRZED_FEJKIEM;
    const auto tylko231 = DWA_SWIATY.substr(0, DWA_SWIATY.find("[*]2")) + "[/table]\n";
    auto strona = uruchomZSesja(s, nlohmann::json{{"tekst", tylko231}, {"nick", "ja"}});
    ASSERT_EQ(s.zapytaniaSieci.size(), 3u);
    odpowiedzSieci(s, "");
    wklej(s, DWA_SWIATY, "dodaj");
    ASSERT_EQ(s.zapytaniaSieci.size(), 3u);
    EXPECT_NE(s.zapytaniaSieci[0].adres.find("pl232."), std::string::npos);
}

// Inside the host: the cache comes from the host's file once, before any
// request; the fetch and the write go through the host's commands, the
// bodies and the cache as bytes under the one-time addresses they give.
TEST(DaneSwiataWHoscie, OdczytPrzedZapytaniamiPobieranieIZapisPrzezHosta) {
    auto s = dokumentStrony();
    s.host = true;
    s.odroczonePolecenia = {std::string(POLECENIE_POBIERZ_DANE), std::string(POLECENIE_ODCZYT_CACHE),
                            std::string(POLECENIE_ZAPIS_CACHE)};
    auto strona = start(s);
    ASSERT_EQ(s.odroczone.size(), 1u);
    EXPECT_EQ(s.odroczone[0].polecenie, POLECENIE_ODCZYT_CACHE);
    // The host's file is damaged or foreign: an empty cache.
    auto odczyt = std::move(s.odroczone[0]);
    s.odroczone.clear();
    odczyt.po(true, Json{{"adres", "tykacz://app/jednorazowe/c1"}});
    ASSERT_EQ(s.zapytaniaSieci.size(), 1u);
    EXPECT_EQ(s.zapytaniaSieci[0].adres, "tykacz://app/jednorazowe/c1");
    EXPECT_TRUE(s.odroczone.empty());  // no fetch before the cache is read
    std::exchange(s.zapytaniaSieci, {})[0].po(swiat::Wynik<swiat::OdpowiedzSurowa>::ok({200, {}, "[[1, 2]]"}));
    ASSERT_EQ(s.odroczone.size(), 6u);
    EXPECT_EQ(s.odroczone[0].argumenty,
              (nlohmann::json{{"adres", adresPliku("pl231", "wioski")}, {"naglowki", nlohmann::json::object()}}));
    EXPECT_TRUE(s.zapytaniaSieci.empty());

    auto wywolania = std::exchange(s.odroczone, {});
    // pl231's fetch fails in the host; pl232's answers, its bodies under
    // addresses the page fetches, one file per turn.
    int n = 0;
    for (auto& w : wywolania) {
        const std::string adres = w.argumenty["adres"];
        if (adres.find("pl231.") != std::string::npos) {
            w.po(false, nullptr);
            continue;
        }
        const std::string jednorazowy = "tykacz://app/jednorazowe/p" + std::to_string(++n);
        w.po(true, Json{{"status", 200}, {"naglowki", {{"etag", "\"v1\""}}}, {"adres", jednorazowy}});
        ASSERT_EQ(s.zapytaniaSieci.size(), 1u);
        EXPECT_EQ(s.zapytaniaSieci[0].adres, jednorazowy);
        std::exchange(s.zapytaniaSieci, {})[0].po(
            swiat::Wynik<swiat::OdpowiedzSurowa>::ok({200, {}, plik(adres, "Nowak")}));
        s.uplywCzasu();
    }
    EXPECT_TRUE(pokazuje(s, "↪ Nowak"));
    EXPECT_EQ(strona->stan().indeksy.count("pl231"), 0u);
    EXPECT_EQ(s.magazyn.count(std::string(swiat::KLUCZ_CACHE_DANYCH)), 0u);
    // One write for the world's three files, its bytes posted to the address the host gives.
    ASSERT_EQ(s.odroczone.size(), 1u);
    EXPECT_EQ(s.odroczone[0].polecenie, POLECENIE_ZAPIS_CACHE);
    EXPECT_EQ(s.odroczone[0].argumenty, nlohmann::json::object());
    std::exchange(s.odroczone, {})[0].po(true, Json{{"adres", "tykacz://app/jednorazowe/z1"}});
    ASSERT_EQ(s.wyslaneBajty.size(), 1u);
    EXPECT_EQ(s.wyslaneBajty[0].first, "tykacz://app/jednorazowe/z1");
    const std::string zapisany = s.wyslaneBajty[0].second;
    // The host's file takes the compact form.
    ASSERT_TRUE(swiat::cacheZeZwartego(zapisany));
    EXPECT_EQ(swiat::cacheZeZwartego(zapisany)->size(), 3u);

    // A restart reads those bytes back: pl232 needs no request.
    strona.reset();
    s.timery.clear();
    s.wywolaniaHosta.clear();
    auto znowu = start(s);
    ASSERT_EQ(s.odroczone.size(), 1u);
    odczyt = std::move(s.odroczone[0]);
    s.odroczone.clear();
    odczyt.po(true, Json{{"adres", "tykacz://app/jednorazowe/c2"}});
    ASSERT_EQ(s.zapytaniaSieci.size(), 1u);
    std::exchange(s.zapytaniaSieci, {})[0].po(swiat::Wynik<swiat::OdpowiedzSurowa>::ok({200, {}, zapisany}));
    EXPECT_EQ(znowu->stan().indeksy.count("pl232"), 1u);
    ASSERT_EQ(s.odroczone.size(), 3u);
    for (const auto& w : s.odroczone) EXPECT_NE(w.argumenty["adres"].get<std::string>().find("pl231."), std::string::npos);
}

// The host may pack the stored cache with gzip for the crossing: the page
// unpacks it before reading; bytes that do not unpack are an empty cache.
TEST(DaneSwiataWHoscie, SpakowanyCacheRozpakowanyPrzedOdczytem) {
    auto s = dokumentStrony();
    {
        auto strona = start(s);
        odpowiedzSieci(s, "");
        s.uplywCzasu();
    }
    const std::string zapisany =
        swiat::cacheDoZwartego(*swiat::cacheZJson(s.magazyn.at(std::string(swiat::KLUCZ_CACHE_DANYCH))));
    const std::string spakowany = "\x1f\x8b\x08 spakowany";
    for (const bool rozpakowany : {true, false}) {
        SCOPED_TRACE(rozpakowany);
        auto h = dokumentStrony();
        h.host = true;
        h.odroczonePolecenia = {std::string(POLECENIE_POBIERZ_DANE), std::string(POLECENIE_ODCZYT_CACHE)};
        auto strona = start(h, PRZED_FEJKIEM + 10 * MS_MINUTA);
        std::exchange(h.odroczone, {})[0].po(true, Json{{"adres", "tykacz://app/jednorazowe/c1"}});
        std::exchange(h.zapytaniaSieci, {})[0].po(swiat::Wynik<swiat::OdpowiedzSurowa>::ok({200, {}, spakowany}));
        ASSERT_EQ(h.rozpakowania.size(), 1u);
        EXPECT_EQ(h.rozpakowania[0].first, spakowany);
        EXPECT_TRUE(h.odroczone.empty());  // no fetch before the cache is read
        auto [bajty, po] = std::move(h.rozpakowania[0]);
        po(rozpakowany ? swiat::Wynik<std::string>::ok(zapisany) : swiat::Wynik<std::string>::porazka("zepsute"));
        EXPECT_EQ(strona->stan().indeksy.size(), rozpakowany ? 2u : 0u);
        EXPECT_EQ(h.odroczone.size(), rozpakowany ? 0u : 6u);
    }
}

// The bytes behind a host's address cannot be had: the file fails like a
// failed fetch, and a stored cache that cannot be read is an empty one.
TEST(DaneSwiataWHoscie, BajtyNieDoPobraniaToPorazka) {
    auto s = dokumentStrony();
    s.host = true;
    s.odroczonePolecenia = {std::string(POLECENIE_POBIERZ_DANE), std::string(POLECENIE_ODCZYT_CACHE)};
    auto strona = start(s);
    std::exchange(s.odroczone, {})[0].po(true, Json{{"adres", "tykacz://app/jednorazowe/c1"}});
    std::exchange(s.zapytaniaSieci, {})[0].po(swiat::Wynik<swiat::OdpowiedzSurowa>::ok({404, {}, "nie ma"}));
    auto wywolania = std::exchange(s.odroczone, {});
    ASSERT_EQ(wywolania.size(), 6u);
    for (auto& w : wywolania) {
        w.po(true, Json{{"status", 200}, {"naglowki", Json::object()}, {"adres", "tykacz://app/jednorazowe/x"}});
        auto z = std::exchange(s.zapytaniaSieci, {});
        ASSERT_EQ(z.size(), 1u);
        if (w.argumenty["adres"].get<std::string>().find("pl231.") != std::string::npos)
            z[0].po(swiat::Wynik<swiat::OdpowiedzSurowa>::porazka("Failed to fetch"));
        else
            z[0].po(swiat::Wynik<swiat::OdpowiedzSurowa>::ok({404, {}, "nie ma takiego zasobu"}));
    }
    s.uplywCzasu();
    EXPECT_TRUE(strona->stan().indeksy.empty());
    EXPECT_FALSE(pokazuje(s, "wiersz__konto"));
}

TEST(OdpowiedzHosta, KsztaltyOdpowiedzi) {
    struct Przypadek {
        Json wynik;
        bool udana;
        int status;
        std::string tekst;
        Naglowki naglowki;
    };
    const Przypadek przypadki[] = {
        {Json{{"status", 200}, {"naglowki", {{"etag", "\"x\""}, {"zle", 5}}}, {"tekst", "a"}}, true, 200, "a",
         {{"etag", "\"x\""}}},
        {Json{{"status", 304}, {"tekst", nullptr}}, true, 304, "", {}},
        {Json{{"status", 200}, {"adres", "tykacz://app/jednorazowe/1"}}, true, 200, "", {}},
        {Json{{"status", "200"}, {"tekst", "a"}}, false, 0, "", {}},
        {Json{{"status", 200}, {"tekst", 5}}, false, 0, "", {}},
        {Json("tekst"), false, 0, "", {}},
        {Json(nullptr), false, 0, "", {}},
    };
    EXPECT_EQ(adresBajtow(Json{{"adres", "tykacz://app/jednorazowe/1"}}), "tykacz://app/jednorazowe/1");
    for (const Json& bez : {Json(nullptr), Json("tykacz://app/jednorazowe/1"), Json{{"adres", 1}}, Json::object()})
        EXPECT_EQ(adresBajtow(bez), std::nullopt) << bez.dump();
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.wynik.dump());
        const auto w = odpowiedzHosta(p.wynik);
        ASSERT_EQ(w.udany(), p.udana);
        if (!p.udana) continue;
        EXPECT_EQ(w.wartosc->status, p.status);
        EXPECT_EQ(w.wartosc->tekst, p.tekst);
        EXPECT_EQ(w.wartosc->naglowki, p.naglowki);
    }
}

}  // namespace
}  // namespace tykacz::testy
