/*
 * Drives the store of downloaded world data through a transport that merely queues requests, so a
 * test decides when, in what order and with what answer a download ends. The fixture also supplies
 * a settable clock and a pair of persistence hooks. Store tests then compare what reached the
 * callback, what the cache list holds and what was handed to the writing hook. The later tests
 * work without a store on the two text forms of the cache, JSON and a compact one: exact output,
 * round trips, and damaged input that must be refused whole.
 */
#include "swiat/cache_json.h"
#include "swiat/cache_zwarty.h"
#include "swiat/magazyn.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>

#include "wspolne/czas_iso.h"

using namespace tykacz;
using namespace tykacz::swiat;

namespace tykacz::swiat {
namespace {

// A row holds id, name, x, y, owner id, points and rank. Names are URL-encoded with + for a space,
// so the first reads "Gród A". Owner 0 in the second row means no owner, which the label shows as
// "Barbarzyńska".
const std::string WIOSKI =
    "1,Gr%C3%B3d+A,500,501,100,1000,1\n"
    "2,Wioska+barbarzy%C5%84ska,502,503,0,50,2\n";
// The ids chain the three files together: village 1 names owner 100, player 100 names tribe 7, and
// tribe 7 has the tag BR. Change one id and the expected labels with "Wojmir [BR]" no longer come
// out.
const std::string GRACZE = "100,Wojmir,7,1,1000,1\n";
const std::string WOJOWIA = "7,Bractwo,BR,1,1,1000,1000,1\n";

// The store has to build exactly these addresses from the code "pl231": the fixture finds a
// waiting request by comparing the whole string.
const std::string URL_WIOSEK = "https://pl231.wojowia.pl/map/village.txt.gz";
const std::string URL_GRACZY = "https://pl231.wojowia.pl/map/player.txt.gz";
const std::string URL_PLEMION = "https://pl231.wojowia.pl/map/ally.txt.gz";

// Milliseconds since 1970. The real clock is not used, so ages around the one-hour limit can be
// set to the millisecond.
const Chwila T0 = 1'800'000'000'000;

// An HTTP error is still a successful result here, because the transport did bring an answer. A
// request that got no answer at all is made with porazka instead.
Wynik<OdpowiedzDanych> odp(int status, std::string tekst = {}, Naglowki n = {}) {
    return Wynik<OdpowiedzDanych>::ok({status, std::move(tekst), std::move(n)});
}

// Gives both validators by default, so a later unforced request for the same file is expected to
// carry both conditional headers.
Wynik<OdpowiedzDanych> ok200(std::string tekst, std::string etag = "\"w1\"",
                             std::string zmieniono = "Mon, 14 Dec 2026 05:00:00 GMT") {
    return odp(200, std::move(tekst), {{"ETag", std::move(etag)}, {"Last-Modified", std::move(zmieniono)}});
}

// A network the test answers by hand, request by request, in any order; and
// a clock the test sets. Every write of the persistence hook is kept.
class MagazynTest : public ::testing::Test {
protected:
    // A request held back together with its callback. Until po is called, the store regards the
    // download as still running.
    struct Zapytanie {
        std::string url;
        Naglowki naglowki;
        PoOdpowiedzi po;
    };

    // The store reads this through a lambda at the moment it asks, so assigning it between a
    // request and its answer shifts the time the answer is stamped with.
    Chwila czas = T0;
    std::deque<Zapytanie> czekajace;
    // The log of requests sent. Unlike czekajace it does not shrink when a request is answered, so
    // a test clears it before counting the requests of its next step.
    std::vector<std::pair<std::string, Naglowki>> wyslane;
    // Each element is a copy of the whole cache as it stood at that write, so zapisy[0] still
    // shows the state after the first change when later ones have followed.
    std::vector<PamiecCache> zapisy;
    // A test sets this before utworz(); left empty, it stands for a first start with nothing
    // saved.
    std::optional<PamiecCache> zapisane;  // what the hook's reading gives

    Transport transport() {
        // The callback is stored and not called here, so the store's call returns before any
        // answer exists. That is what lets a test reverse answers or destroy the store in between.
        return [this](const std::string& url, const Naglowki& n, PoOdpowiedzi po) {
            wyslane.emplace_back(url, n);
            czekajace.push_back({url, n, std::move(po)});
        };
    }

    // The lambdas hold the fixture by pointer, so a store made here must not be used after the
    // fixture is gone. A local variable of the test body meets this.
    Magazyn utworz() {
        return utworzMagazyn(
            transport(), [this] { return czas; },
            {[this] { return zapisane; }, [this](const PamiecCache& p) { zapisy.push_back(p); }});
    }

    // Answers the oldest waiting request for this address.
    void odpowiedz(const std::string& url, Wynik<OdpowiedzDanych> w) {
        for (auto it = czekajace.begin(); it != czekajace.end(); ++it) {
            if (it->url != url) continue;
            // The callback is moved out and the request erased before the call. The store could
            // send a new request from inside it, and the push_back would then invalidate the
            // iterator. For the same reason the loop is left right after the call.
            auto po = std::move(it->po);
            czekajace.erase(it);
            po(std::move(w));
            return;
        }
        // FAIL returns from this helper alone, so the calling test goes on and its later checks
        // can fail as well.
        FAIL() << "no request waits for " << url;
    }

    // Needs one waiting request for each of the three addresses. The order of the answers fixes
    // the order of new cache entries: villages, players, tribes.
    void odpowiedzSwiatem() {
        odpowiedz(URL_WIOSEK, ok200(WIOSKI));
        odpowiedz(URL_GRACZY, ok200(GRACZE));
        odpowiedz(URL_PLEMION, ok200(WOJOWIA));
    }

    // The outer optional tells whether an answer has come, the Wynik inside it whether it was a
    // success. The slot is shared with the callback, so a test may drop the returned pointer while
    // requests still wait, and an answer given before m.indeks returns is caught too.
    static std::shared_ptr<std::optional<Wynik<Indeks>>> indeks(Magazyn& m, const std::string& kod, bool wymus = false) {
        auto wynik = std::make_shared<std::optional<Wynik<Indeks>>>();
        m.indeks(kod, {wymus}, [wynik](Wynik<Indeks> w) {
            EXPECT_FALSE(wynik->has_value()) << "answered twice";
            wynik->emplace(std::move(w));
        });
        return wynik;
    }

    // The same slot for a single kind of data. A success carries a shared pointer to a list, so
    // tests can check that the very same list was handed on, not just an equal one.
    static std::shared_ptr<std::optional<Wynik<DaneWspolne>>> daj(Magazyn& m, const std::string& kod,
                                                                  const std::string& rodzaj, bool wymus = false) {
        auto wynik = std::make_shared<std::optional<Wynik<DaneWspolne>>>();
        m.daj(kod, rodzaj, {wymus}, [wynik](Wynik<DaneWspolne> w) {
            EXPECT_FALSE(wynik->has_value()) << "answered twice";
            wynik->emplace(std::move(w));
        });
        return wynik;
    }

    // Gives nullptr when the key is absent. The pointer leads into the store's own list, so take
    // it after the last download that may change the cache and not before.
    static const WpisCache* wpis(const Magazyn& m, std::string_view klucz) {
        for (const auto& [k, w] : m.pamiec())
            if (k == klucz) return &w;
        return nullptr;
    }

    // Keeps the order of the entries, so comparing the result with a list checks their places as
    // well as their presence.
    static std::vector<std::string> klucze(const PamiecCache& p) {
        std::vector<std::string> k;
        for (const auto& para : p) k.push_back(para.first);
        return k;
    }
};

TEST_F(MagazynTest, BezTransportuNiePowstaje) {
    try {
        // The refusal must come at creation, not at the first download, and it must be the data
        // error type with this exact text.
        utworzMagazyn({});
        FAIL() << "created without a transport";
    } catch (const BladDanych& e) {
        EXPECT_STREQ(e.what(), "utworzMagazyn wymaga funkcji `pobierz`");
    }
}

// Every situation of one download, once with a stale entry in the cache and
// once without one.
TEST_F(MagazynTest, AwarieZWpisemIBezNiego) {
    // What a stale entry leads to. Odnowione: the old data is given and its time moves to the
    // answer's. BezZmian: the old data is given, but time and saved state stay as they were. Blad:
    // the caller gets an error and nothing is written.
    enum class Z { Odnowione, BezZmian, Blad };
    struct Przypadek {
        const char* nazwa;
        std::string kod, rodzaj;
        std::optional<Wynik<OdpowiedzDanych>> odpowiedz;  // none: no request may go out
        Z zWpisem;
        std::string bladZWpisem, bladBezWpisu;
    };
    // The common start of the messages for a bad status; the rows below add 304, 500 or 404 to it.
    const std::string b404 = "Nie udało się pobrać " + URL_WIOSEK + ": HTTP ";
    // A transport failure is reported even when old data exists, while a bad status or a refusal
    // in the body falls back to that data. In the ERR row the status is 200, so the text alone
    // decides; the message drops the leading blanks and everything after the first line. A 304
    // without an entry is an error, as there is no data it could confirm.
    const Przypadek przypadki[] = {
        {"nieznany rodzaj", "pl231", "budynki", std::nullopt, Z::Blad, "Nieznane dane: budynki", "Nieznane dane: budynki"},
        {"zly kod", "PL231", "wioski", std::nullopt, Z::Blad, "Niepoprawny kod świata: \"PL231\"",
         "Niepoprawny kod świata: \"PL231\""},
        {"transport", "pl231", "wioski", Wynik<OdpowiedzDanych>::porazka("brak sieci"), Z::Blad, "brak sieci", "brak sieci"},
        {"304", "pl231", "wioski", odp(304), Z::Odnowione, "", b404 + "304"},
        {"500", "pl231", "wioski", odp(500, "<html>"), Z::BezZmian, "", b404 + "500"},
        {"404", "pl231", "wioski", odp(404), Z::BezZmian, "", b404 + "404"},
        {"ERR", "pl231", "wioski", ok200("  ERR Nie ma takiego świata\nreszta"), Z::BezZmian, "",
         "Gra odmówiła danych (" + URL_WIOSEK + "): ERR Nie ma takiego świata"},
    };
    // One shared list for all cases. Comparing against it later compares pointers, so a store that
    // copied or parsed the data again would fail.
    const auto stare = std::make_shared<const DaneRodzaju>(std::vector<Wioska>{{1, "Stara", 1, 1, {}, 5, 1}});
    // With an ETag and no modification date, the request must carry If-None-Match alone.
    const Znacznik znacznik{"\"w0\"", std::nullopt};
    for (const auto& p : przypadki) {
        for (const bool zWpisem : {true, false}) {
            SCOPED_TRACE(std::string(p.nazwa) + (zWpisem ? ", with an entry" : ", without an entry"));
            // The fixture is built once per test, not once per pass of this loop, so leftovers of
            // the previous case have to be removed by hand.
            czekajace.clear();
            wyslane.clear();
            zapisy.clear();
            zapisane.reset();
            // Two hours old against a limit of one, so the store has to ask. It must be set before
            // utworz(), since the store gets its saved entries through the reading hook.
            if (zWpisem) zapisane = PamiecCache{{p.kod + ":" + p.rodzaj, {stare, znacznik, T0 - 2 * MS_GODZINA}}};
            czas = T0;
            Magazyn m = utworz();
            auto w = daj(m, p.kod, p.rodzaj);
            if (!p.odpowiedz) {
                EXPECT_TRUE(wyslane.empty());
            } else {
                ASSERT_EQ(czekajace.size(), 1u);
                EXPECT_EQ(czekajace[0].naglowki, (zWpisem ? Naglowki{{"If-None-Match", "\"w0\""}} : Naglowki{}));
                // The clock moves between request and answer. A renewed entry must show T0 + 5,
                // the time of the answer, and not T0, the time of the question.
                czas = T0 + 5;
                odpowiedz(URL_WIOSEK, *p.odpowiedz);
            }
            ASSERT_TRUE(w->has_value());
            const auto& wynik = **w;
            const Z oczekiwane = zWpisem ? p.zWpisem : Z::Blad;
            if (oczekiwane == Z::Blad) {
                EXPECT_FALSE(wynik.udany());
                EXPECT_EQ(wynik.blad, zWpisem ? p.bladZWpisem : p.bladBezWpisu);
                EXPECT_TRUE(zapisy.empty());
                // The cases that send no request use the keys "pl231:budynki" and "PL231:wioski",
                // for which this lookup could give nullptr. The condition keeps them out.
                if (zWpisem && p.odpowiedz) {
                    EXPECT_EQ(wpis(m, "pl231:wioski")->pobranoO, T0 - 2 * MS_GODZINA);
                }
                continue;
            }
            ASSERT_TRUE(wynik.udany()) << wynik.blad;
            EXPECT_EQ(*wynik.wartosc, stare);
            const WpisCache* e = wpis(m, "pl231:wioski");
            EXPECT_EQ(e->dane, stare);
            EXPECT_EQ(e->znacznik, znacznik);
            if (oczekiwane == Z::Odnowione) {
                EXPECT_EQ(e->pobranoO, T0 + 5);
                ASSERT_EQ(zapisy.size(), 1u);
                EXPECT_EQ(zapisy[0][0].second.pobranoO, T0 + 5);
            } else {
                EXPECT_EQ(e->pobranoO, T0 - 2 * MS_GODZINA);
                EXPECT_TRUE(zapisy.empty());
            }
        }
    }
}

TEST_F(MagazynTest, IndeksZTrzechPlikowIPowtorkaBezSieci) {
    Magazyn m = utworz();
    auto w = indeks(m, "pl231");
    ASSERT_EQ(czekajace.size(), 3u);  // all three at once, before any answer
    odpowiedz(URL_GRACZY, ok200(GRACZE));
    odpowiedz(URL_PLEMION, ok200(WOJOWIA));
    // Two of three files are not enough; the index is answered with the last one.
    EXPECT_FALSE(w->has_value());
    odpowiedz(URL_WIOSEK, ok200(WIOSKI));
    ASSERT_TRUE(w->has_value() && (*w)->udany());
    const Indeks& i = *(*w)->wartosc;
    // The label joins all three files, and the place may be written with or without brackets.
    EXPECT_EQ(podpisWioski(&i, "(500|501)"), "Gród A (500|501) Wojmir [BR] · 1000");
    EXPECT_EQ(podpisWioski(&i, "502|503"), "Wioska barbarzyńska (502|503) Barbarzyńska · 50");
    // New entries stand in the order their answers arrived, not in the order of the requests.
    EXPECT_EQ(klucze(m.pamiec()), (std::vector<std::string>{"pl231:gracze", "pl231:wojowia", "pl231:wioski"}));
    EXPECT_EQ(zapisy.size(), 3u);

    // Within the hour nothing is asked again.
    czas = T0 + MS_GODZINA - 1;
    wyslane.clear();
    auto drugi = indeks(m, "pl231");
    ASSERT_TRUE(drugi->has_value() && (*drugi)->udany());
    EXPECT_TRUE(wyslane.empty());
    EXPECT_EQ(podpisWioski(&*(*drugi)->wartosc, "500|501"), "Gród A (500|501) Wojmir [BR] · 1000");
}

TEST_F(MagazynTest, IndeksZostajeZSwoimiDanymiPoZmianieCacheIKoncuMagazynu) {
    // The index shares the cache's lists: a newer download replacing them, or
    // the store going, must leave an index already handed out as it was.
    std::optional<Magazyn> m = utworz();
    auto w = indeks(*m, "pl231");
    odpowiedzSwiatem();
    ASSERT_TRUE(w->has_value() && (*w)->udany());
    czas = T0 + MS_GODZINA;
    m->daj("pl231", "wioski", {true}, [](Wynik<DaneWspolne>) {});
    odpowiedz(URL_WIOSEK, ok200("9,Nowa,500,501,0,1,1\n"));
    // Makes sure the new list really took the old one's place in the cache. Without this the final
    // check would pass even if nothing had been replaced.
    ASSERT_EQ(std::get<std::vector<Wioska>>(*wpis(*m, "pl231:wioski")->dane).at(0).nazwa, "Nowa");
    // Destroys the store, so from here on the index has to keep its lists alive by itself.
    m.reset();
    EXPECT_EQ(podpisWioski(&*(*w)->wartosc, "500|501"), "Gród A (500|501) Wojmir [BR] · 1000");
}

TEST_F(MagazynTest, Po304TeSameDaneINoweCzasy) {
    Magazyn m = utworz();
    indeks(m, "pl231");
    odpowiedzSwiatem();
    // A copy of the entries, whose data pointers still lead to the lists in use. The comparison of
    // dane below therefore demands the same lists after the 304 answers, not equal ones read anew.
    const auto przed = m.pamiec();
    zapisy.clear();
    wyslane.clear();

    czas = T0 + MS_GODZINA + 1;
    auto w = indeks(m, "pl231");
    ASSERT_EQ(wyslane.size(), 3u);
    for (const auto& [url, n] : wyslane)
        EXPECT_EQ(n, (Naglowki{{"If-None-Match", "\"w1\""}, {"If-Modified-Since", "Mon, 14 Dec 2026 05:00:00 GMT"}}))
            << url;
    for (const auto& url : {URL_WIOSEK, URL_GRACZY, URL_PLEMION}) odpowiedz(url, odp(304));
    ASSERT_TRUE(w->has_value() && (*w)->udany());
    ASSERT_EQ(m.pamiec().size(), przed.size());
    for (std::size_t i = 0; i < przed.size(); ++i) {
        EXPECT_EQ(m.pamiec()[i].first, przed[i].first);
        EXPECT_EQ(m.pamiec()[i].second.dane, przed[i].second.dane);
        EXPECT_EQ(m.pamiec()[i].second.znacznik, przed[i].second.znacznik);
        EXPECT_EQ(m.pamiec()[i].second.pobranoO, T0 + MS_GODZINA + 1);
    }
    ASSERT_EQ(zapisy.size(), 3u);
    // The last entry, the tribes, was also the last one answered, so its new time can first appear
    // in the third write.
    EXPECT_EQ(zapisy.back().back().second.pobranoO, T0 + MS_GODZINA + 1);
}

TEST_F(MagazynTest, NieudaneOdswiezenieZostawiaDaneIPytaZnowu) {
    Magazyn m = utworz();
    indeks(m, "pl231");
    odpowiedzSwiatem();
    const DaneWspolne gracze = wpis(m, "pl231:gracze")->dane;

    czas = T0 + 2 * MS_GODZINA;
    auto w = indeks(m, "pl231");
    odpowiedz(URL_WIOSEK, odp(304));
    // The middle file fails while its neighbours are confirmed. The index is still built, from the
    // old players, and their entry keeps the time T0.
    odpowiedz(URL_GRACZY, odp(500));
    odpowiedz(URL_PLEMION, odp(304));
    ASSERT_TRUE(w->has_value() && (*w)->udany());
    EXPECT_EQ(podpisWioski(&*(*w)->wartosc, "500|501"), "Gród A (500|501) Wojmir [BR] · 1000");
    EXPECT_EQ(wpis(m, "pl231:gracze")->dane, gracze);
    EXPECT_EQ(wpis(m, "pl231:gracze")->pobranoO, T0);
    EXPECT_EQ(wpis(m, "pl231:wioski")->pobranoO, T0 + 2 * MS_GODZINA);

    // Villages and tribes are now 1 ms old, the players two hours and 1 ms. A failed refresh must
    // not count as fresh, so the players alone are asked for again.
    czas += 1;
    wyslane.clear();
    indeks(m, "pl231");
    ASSERT_EQ(wyslane.size(), 1u);
    EXPECT_EQ(wyslane[0].first, URL_GRACZY);
}

TEST_F(MagazynTest, JedenBladPsujeIndeksAleNieResztePlikow) {
    Magazyn m = utworz();
    auto w = indeks(m, "pl231");
    odpowiedz(URL_GRACZY, odp(404, "Not Found"));
    // The failure is known at once; the other two are still on their way.
    ASSERT_TRUE(w->has_value());
    EXPECT_FALSE((*w)->udany());
    EXPECT_EQ((*w)->blad, "Nie udało się pobrać " + URL_GRACZY + ": HTTP 404");
    // These answers come after the index has already failed. They must still be cached and
    // written, and must not call the callback a second time, which the helper would report.
    odpowiedz(URL_PLEMION, ok200(WOJOWIA));
    odpowiedz(URL_WIOSEK, ok200(WIOSKI));
    EXPECT_EQ(klucze(m.pamiec()), (std::vector<std::string>{"pl231:wojowia", "pl231:wioski"}));
    EXPECT_EQ(zapisy.size(), 2u);

    // An invalid code fails before anything is asked.
    wyslane.clear();
    // The code becomes part of the address, so one with slashes and dots has to be refused before
    // an address is used.
    auto zly = indeks(m, "pl231/../..");
    ASSERT_TRUE(zly->has_value());
    EXPECT_EQ((*zly)->blad, "Niepoprawny kod świata: \"pl231/../..\"");
    EXPECT_TRUE(wyslane.empty());
}

TEST_F(MagazynTest, WymusPytaBezWarunkow) {
    Magazyn m = utworz();
    indeks(m, "pl231");
    odpowiedzSwiatem();
    wyslane.clear();
    // The entries are 1 ms old and would be served from the cache; it is the forcing alone that
    // sends the three requests.
    czas = T0 + 1;
    auto w = indeks(m, "pl231", true);
    ASSERT_EQ(wyslane.size(), 3u);
    // The validators are in the cache but must be left out here, as a forced download wants the
    // whole file and not a confirmation.
    for (const auto& [url, n] : wyslane) EXPECT_TRUE(n.empty()) << url;
    odpowiedz(URL_WIOSEK, ok200("1,Nowa,500,501,100,1200,1\n", "\"w2\""));
    odpowiedz(URL_GRACZY, odp(304));  // an unconditional request answered 304 all the same: the old data
    odpowiedz(URL_PLEMION, ok200(WOJOWIA));
    ASSERT_TRUE(w->has_value() && (*w)->udany());
    EXPECT_EQ(podpisWioski(&*(*w)->wartosc, "500|501"), "Nowa (500|501) Wojmir [BR] · 1200");
    // The validator has to change along with the data. Keeping "w1" would make the next
    // conditional request ask about a version the cache no longer holds.
    EXPECT_EQ(wpis(m, "pl231:wioski")->znacznik.etag, "\"w2\"");
}

TEST_F(MagazynTest, BezZnacznikowNastepneZapytanieBezWarunkow) {
    Magazyn m = utworz();
    auto w = daj(m, "pl231", "wojowia");
    // A header that is no validator must not be taken for one: the entry is stored with both parts
    // empty, and the next request has no conditions.
    odpowiedz(URL_PLEMION, odp(200, WOJOWIA, {{"Content-Type", "application/octet-stream"}}));
    ASSERT_TRUE(w->has_value() && (*w)->udany());
    EXPECT_EQ(wpis(m, "pl231:wojowia")->znacznik, (Znacznik{std::nullopt, std::nullopt}));
    czas = T0 + MS_GODZINA;  // exactly one period: due
    wyslane.clear();
    daj(m, "pl231", "wojowia");
    ASSERT_EQ(wyslane.size(), 1u);
    EXPECT_TRUE(wyslane[0].second.empty());
}

TEST_F(MagazynTest, KolejnoscCacheIZapisPoKazdejZmianie) {
    zapisane = PamiecCache{
        {"pl1:wioski", {std::make_shared<const DaneRodzaju>(std::vector<Wioska>{}), {}, T0}},
        {"pl1:gracze", {std::make_shared<const DaneRodzaju>(std::vector<Gracz>{}), {}, T0}},
        // Met twice: the first place, the last entry.
        {"pl1:wioski", {std::make_shared<const DaneRodzaju>(std::vector<Wioska>{{1, "x", 1, 1, {}, 1, 1}}), {}, T0}},
        // Data of another kind than its key says is not used.
        {"pl1:wojowia", {std::make_shared<const DaneRodzaju>(std::vector<Wioska>{}), {}, T0}},
    };
    Magazyn m = utworz();
    EXPECT_EQ(klucze(m.pamiec()), (std::vector<std::string>{"pl1:wioski", "pl1:gracze"}));
    // The surviving entry has one village, so it is the later of the two, standing in the place of
    // the earlier, empty one.
    EXPECT_EQ(std::get<std::vector<Wioska>>(*m.pamiec()[0].second.dane).size(), 1u);
    // Dropping the duplicate and the mismatched entry while loading is not a change that gets
    // written back.
    EXPECT_TRUE(zapisy.empty());

    indeks(m, "pl231");
    odpowiedz(URL_PLEMION, ok200(WOJOWIA));
    odpowiedz(URL_WIOSEK, ok200(WIOSKI));
    odpowiedz(URL_GRACZY, ok200(GRACZE));
    const std::vector<std::string> kolejnosc{"pl1:wioski", "pl1:gracze", "pl231:wojowia", "pl231:wioski",
                                             "pl231:gracze"};
    EXPECT_EQ(klucze(m.pamiec()), kolejnosc);
    ASSERT_EQ(zapisy.size(), 3u);
    // The first write already holds the entries loaded at the start plus the one new file, so a
    // write gives the whole cache and not just the difference.
    EXPECT_EQ(klucze(zapisy[0]), (std::vector<std::string>{"pl1:wioski", "pl1:gracze", "pl231:wojowia"}));
    EXPECT_EQ(klucze(zapisy[2]), kolejnosc);

    // A replaced entry keeps its place.
    czas = T0 + 2 * MS_GODZINA;
    daj(m, "pl231", "wioski");
    odpowiedz(URL_WIOSEK, ok200("3,C,1,1,0,1,1\n", "\"w9\""));
    EXPECT_EQ(klucze(m.pamiec()), kolejnosc);
    EXPECT_EQ(wpis(m, "pl231:wioski")->znacznik.etag, "\"w9\"");
    EXPECT_EQ(klucze(zapisy.back()), kolejnosc);
}

TEST_F(MagazynTest, RownolegleZapytaniaOstatniaOdpowiedzWygrywa) {
    Magazyn m = utworz();
    auto pierwszy = daj(m, "pl231", "wioski");
    auto drugi = daj(m, "pl231", "wioski");
    ASSERT_EQ(czekajace.size(), 2u);  // not merged
    czas = T0 + 1;
    // Requests to one address are answered oldest first, so this goes to pierwszy and the next one
    // to drugi.
    odpowiedz(URL_WIOSEK, ok200("1,Pierwsza,1,1,0,1,1\n", "\"a\""));
    czas = T0 + 2;
    odpowiedz(URL_WIOSEK, ok200("1,Druga,1,1,0,1,1\n", "\"b\""));
    ASSERT_TRUE(pierwszy->has_value() && drugi->has_value());
    // A caller gets the list of its own download, even though the cache has moved on to the later
    // one by now.
    EXPECT_EQ(std::get<std::vector<Wioska>>(**(*pierwszy)->wartosc)[0].nazwa, "Pierwsza");
    const WpisCache* e = wpis(m, "pl231:wioski");
    EXPECT_EQ(std::get<std::vector<Wioska>>(*e->dane)[0].nazwa, "Druga");
    EXPECT_EQ(e->znacznik.etag, "\"b\"");
    EXPECT_EQ(m.pamiec().size(), 1u);
}

TEST_F(MagazynTest, Spozniony304NieOdnawiaNowszegoWpisu) {
    Magazyn m = utworz();
    daj(m, "pl231", "wioski");
    odpowiedz(URL_WIOSEK, ok200(WIOSKI, "\"a\""));
    // Holds the first list alive after the cache has replaced it, so it can be compared with what
    // the late 304 hands over.
    const DaneWspolne stare = wpis(m, "pl231:wioski")->dane;
    czas = T0 + 2 * MS_GODZINA;
    // The forced request goes out first and so is answered first. The conditional one asks about
    // version "a", which is still cached at that moment.
    auto wymuszone = daj(m, "pl231", "wioski", true);
    auto warunkowe = daj(m, "pl231", "wioski");
    czas += 7;
    odpowiedz(URL_WIOSEK, ok200("1,Nowa,1,1,0,1,1\n", "\"b\""));
    czas += 2;
    // Confirms the version asked about, which is no longer the cached one.
    odpowiedz(URL_WIOSEK, odp(304));
    ASSERT_TRUE(warunkowe->has_value() && wymuszone->has_value());
    EXPECT_EQ(**(*warunkowe)->wartosc, *stare);
    const WpisCache* e = wpis(m, "pl231:wioski");
    EXPECT_EQ(e->znacznik.etag, "\"b\"");
    // The entry keeps the time of the forced download, 7 ms after the questions. A renewal by the
    // late 304 would have made it 9.
    EXPECT_EQ(e->pobranoO, T0 + 2 * MS_GODZINA + 7);
    EXPECT_EQ(std::get<std::vector<Wioska>>(*e->dane)[0].nazwa, "Nowa");
    // One write for the first download and one for the forced one; the late 304 changes nothing
    // and writes nothing.
    EXPECT_EQ(zapisy.size(), 2u);
}

TEST_F(MagazynTest, SpoznionaOdpowiedzPoKoncuMagazynu) {
    bool wywolane = false;
    {
        // The store ends with this block while its three requests still wait in the fixture,
        // callbacks included.
        Magazyn m = utworz();
        m.indeks("pl231", {}, [&](Wynik<Indeks>) { wywolane = true; });
    }
    // Calls those callbacks after the store's end. They must not touch it, answer the caller or
    // write anything.
    odpowiedzSwiatem();
    EXPECT_FALSE(wywolane);
    EXPECT_TRUE(zapisy.empty());
}

TEST_F(MagazynTest, TransportKtoryRzucaIZapisKtoryZawodzi) {
    // An exception from the transport must not leave daj. It becomes a failed result with the
    // exception's text, delivered before daj returns.
    Magazyn rzuca = utworzMagazyn([](const std::string&, const Naglowki&, PoOdpowiedzi) {
        throw std::runtime_error("brak polaczenia");
    });
    auto w = std::make_shared<std::optional<Wynik<DaneWspolne>>>();
    rzuca.daj("pl231", "wioski", {}, [w](Wynik<DaneWspolne> x) { w->emplace(std::move(x)); });
    ASSERT_TRUE(w->has_value());
    EXPECT_EQ((*w)->blad, "brak polaczenia");

    // Storage full: the download still counts and the index is built.
    Magazyn pelny = utworzMagazyn(
        transport(), [this] { return czas; },
        {{}, [](const PamiecCache&) { throw std::runtime_error("QuotaExceededError"); }});
    // The writing hook throws on each call, and the reading hook is left empty. Neither may spoil
    // the answer or remove the three new entries.
    auto i = indeks(pelny, "pl231");
    odpowiedzSwiatem();
    ASSERT_TRUE(i->has_value() && (*i)->udany());
    EXPECT_EQ(pelny.pamiec().size(), 3u);
}

TEST_F(MagazynTest, DwaSwiatyOdpowiadajaceWOdwrotnejKolejnosci) {
    Magazyn m = utworz();
    auto pierwszy = indeks(m, "pl1");
    auto drugi = indeks(m, "pl2");
    // Player and tribe files are empty here, which is valid and gives empty lists. The file name
    // is turned into a std::string before comparing, as == on two char pointers would compare
    // addresses.
    for (const char* plik : {"village.txt.gz", "player.txt.gz", "ally.txt.gz"})
        odpowiedz(std::string("https://pl2.wojowia.pl/map/") + plik,
                  ok200(std::string(plik) == "village.txt.gz" ? "5,Druga,7,7,0,9,1\n" : ""));
    ASSERT_TRUE(drugi->has_value() && (*drugi)->udany());
    EXPECT_FALSE(pierwszy->has_value());
    // Both worlds have a village at 7|7 but under different names, so data crossing from one index
    // to the other would show in the label.
    EXPECT_EQ(podpisWioski(&*(*drugi)->wartosc, "7|7"), "Druga (7|7) Barbarzyńska · 9");
    for (const char* plik : {"village.txt.gz", "player.txt.gz", "ally.txt.gz"})
        odpowiedz(std::string("https://pl1.wojowia.pl/map/") + plik,
                  ok200(std::string(plik) == "village.txt.gz" ? "6,Pierwsza,7,7,0,3,1\n" : ""));
    ASSERT_TRUE(pierwszy->has_value() && (*pierwszy)->udany());
    EXPECT_EQ(podpisWioski(&*(*pierwszy)->wartosc, "7|7"), "Pierwsza (7|7) Barbarzyńska · 3");
}

TEST_F(MagazynTest, PoRestarcieSwiezyWpisBezZapytania) {
    {
        Magazyn m = utworz();
        indeks(m, "pl231");
        odpowiedzSwiatem();
    }
    // Takes the last write, the one holding all three files, through its text form and back, as a
    // restart would.
    const std::string tekst = cacheDoJson(zapisy.back());
    zapisane = cacheZJson(tekst);
    ASSERT_TRUE(zapisane.has_value());
    wyslane.clear();
    // The age is counted from the saved download time, not from the start of the new store: one
    // millisecond under the hour sends nothing, the full hour sends three requests.
    czas = T0 + MS_GODZINA - 1;
    Magazyn po = utworz();
    auto w = indeks(po, "pl231");
    EXPECT_TRUE(wyslane.empty());
    ASSERT_TRUE(w->has_value() && (*w)->udany());
    EXPECT_EQ(podpisWioski(&*(*w)->wartosc, "500|501"), "Gród A (500|501) Wojmir [BR] · 1000");

    czas = T0 + MS_GODZINA;
    indeks(po, "pl231");
    ASSERT_EQ(wyslane.size(), 3u);
    // Both validators came through the text, so the request after a restart is still conditional.
    EXPECT_EQ(wyslane[0].second.size(), 2u);
}

TEST(CacheJson, ZapisanaPostac) {
    // Picks the values with a special written form: quotes and a line break in a name, missing
    // numbers as null, -0.0 as 0, 1e21 as 1e+21, a missing time as null and time 0 as the first
    // moment of 1970.
    const PamiecCache p{
        {"pl231:wioski",
         {std::make_shared<const DaneRodzaju>(std::vector<Wioska>{
              {1, "Gród \"A\"\n", 500, 501, 100, 1000, 1}, {2, "B", 3, std::nullopt, std::nullopt, 1.5, -0.0}}),
          {"\"w1\"", std::nullopt},
          chwilaZIso("2026-12-14T09:05:03.007Z")}},
        {"pl231:gracze",
         {std::make_shared<const DaneRodzaju>(std::vector<Gracz>{{100, "Wojmir", std::nullopt, 1, 1e21, 2}}),
          {std::nullopt, "Mon, 14 Dec 2026 05:00:00 GMT"},
          std::nullopt}},
        {"pl231:wojowia",
         {std::make_shared<const DaneRodzaju>(std::vector<Plemie>{{7, "Bractwo", "BR", 1, 2, 3, 4, 5}}), {}, 0}},
    };
    const std::string tekst = cacheDoJson(p);
    EXPECT_EQ(tekst,
              R"([["pl231:wioski",{"dane":[{"id":1,"nazwa":"Gród \"A\"\n","x":500,"y":501,"gracz":100,"punkty":1000,"ranga":1},)"
              R"({"id":2,"nazwa":"B","x":3,"y":null,"gracz":null,"punkty":1.5,"ranga":0}],)"
              R"("znacznik":{"etag":"\"w1\"","zmodyfikowano":null},"pobranoO":"2026-12-14T09:05:03.007Z"}],)"
              R"(["pl231:gracze",{"dane":[{"id":100,"nazwa":"Wojmir","plemie":null,"wiosek":1,"punkty":1e+21,"ranga":2}],)"
              R"("znacznik":{"etag":null,"zmodyfikowano":"Mon, 14 Dec 2026 05:00:00 GMT"},"pobranoO":null}],)"
              R"(["pl231:wojowia",{"dane":[{"id":7,"nazwa":"Bractwo","tag":"BR","graczy":1,"wiosek":2,"punkty":3,)"
              R"("punktyWszystkich":4,"ranga":5}],"znacznik":{"etag":null,"zmodyfikowano":null},)"
              R"("pobranoO":"1970-01-01T00:00:00.000Z"}]])");
    EXPECT_EQ(cacheDoJson({}), "[]");

    const auto z = cacheZJson(tekst);
    ASSERT_TRUE(z.has_value());
    ASSERT_EQ(z->size(), p.size());
    for (std::size_t i = 0; i < p.size(); ++i) {
        EXPECT_EQ((*z)[i].first, p[i].first);
        // Compares the lists themselves, not the pointers. The rank -0.0 comes back as 0 and still
        // passes, because the two are equal as doubles.
        EXPECT_EQ(*(*z)[i].second.dane, *p[i].second.dane) << i;
        EXPECT_EQ((*z)[i].second.znacznik, p[i].second.znacznik) << i;
        EXPECT_EQ((*z)[i].second.pobranoO, p[i].second.pobranoO) << i;
    }
}

TEST(CacheJson, UszkodzonyLubObcyToPustyCache) {
    // A single fault anywhere refuses the whole text, so a caller never gets part of a cache. The
    // rows move from a wrong outer shape to wrong details inside one record.
    for (const char* tekst : {
             "", "nie json", "{}", "null", "\"[]\"", "[1]", "[[\"pl1:wioski\"]]",
             R"([["pl1:wioski",{}]])",                              // no data
             R"([[1,{"dane":[]}]])",                                // key is no text
             R"([["pl1:wioski",{"dane":{}}]])",                     // data is no list
             R"([["pl1:wioski",{"dane":[1]}]])",                    // a record is no object
             R"([["pl1:wioski",{"dane":[]},3]])",                   // not a pair
             R"([["pl1:wioski",{"dane":[]}],)",                     // cut short
             R"([["pl1:wioski",{"dane":[]}]] x)",                   // more after the end
             R"([["pl1:wioski","tekst"]])",
             // Not JSON in the small: numbers, escapes, control characters, bytes that are no UTF-8.
             R"([["pl1:wioski",{"dane":[{"id":01}]}]])",
             R"([["pl1:wioski",{"dane":[{"id":1.}]}]])",
             R"([["pl1:wioski",{"dane":[{"id":+1}]}]])",
             R"([["pl1:wioski",{"dane":[{"nazwa":"a\x"}]}]])",
             R"([["pl1:wioski",{"dane":[{"nazwa":"a\u12"}]}]])",
             "[[\"pl1:wioski\",{\"dane\":[{\"nazwa\":\"a\tb\"}]}]]",
             "[[\"pl1:wioski\",{\"dane\":[{\"nazwa\":\"a\xC5\"}]}]]",
             R"([["pl1:wioski",{"dane":[{"id":nul}]}]])",
             R"([["pl1:wioski",{"dane":[],}]])",
         })
        EXPECT_FALSE(cacheZJson(tekst).has_value()) << tekst;
}

TEST(CacheJson, CzytaPoleZaPolem) {
    // Valid JSON with odd contents is read field by field. A value of the wrong type counts as
    // missing and is not converted: the id "7" gives no id, the name 5 an empty name. Unknown
    // fields are skipped with all they contain, so the "dane" nested in "inne" is not taken for
    // the list.
    const auto z = cacheZJson(R"([
        ["pl1:wioski", {"inne": {"a": [1, {"dane": 2}]}, "dane": [
            {"id": "7", "nazwa": 5, "x": {"a": 1}, "y": [2], "gracz": 3, "punkty": 1e3, "ranga": true, "nowe": 1}],
         "pobranoO": "wczoraj"}],
        ["pl1:budynki", {"dane": [{"id": 1}]}],
        ["pl1:gracze", {"dane": [], "znacznik": null, "pobranoO": ""}],
        ["pl1:wojowia", {"dane": [], "znacznik": {"etag": 5, "zmodyfikowano": "wt"}, "pobranoO": "2026-12-14T09:05:03.007Z"}]
    ])");
    ASSERT_TRUE(z.has_value());
    ASSERT_EQ(z->size(), 3u);  // the element of an unknown kind is left out
    EXPECT_EQ((*z)[0].first, "pl1:wioski");
    EXPECT_EQ(std::get<std::vector<Wioska>>(*(*z)[0].second.dane),
              (std::vector<Wioska>{{std::nullopt, "", std::nullopt, std::nullopt, 3, 1000, std::nullopt}}));
    EXPECT_EQ((*z)[0].second.pobranoO, std::nullopt);
    EXPECT_EQ((*z)[1].second.znacznik, Znacznik{});
    EXPECT_EQ((*z)[1].second.pobranoO, std::nullopt);
    // The parts of a validator are judged separately: the number given as etag is dropped while
    // the date text stays.
    EXPECT_EQ((*z)[2].second.znacznik, (Znacznik{std::nullopt, "wt"}));
    EXPECT_EQ((*z)[2].second.pobranoO, chwilaZIso("2026-12-14T09:05:03.007Z"));
    // An empty list is a valid, empty cache, unlike the refused texts of the test above.
    EXPECT_EQ(cacheZJson("[]")->size(), 0u);
}

TEST(CacheJson, ZnakiUcieczkiILiczby) {
    const auto z = cacheZJson(
        "\t[ [\"pl1:gracze\" ,{ \"dane\" : [ {\"id\":-0, \"nazwa\":\"\\u0141\\u00f3d\\u017a \\ud83c\\udff0 \\ud800 \\\"\\\\\\/\\n\","
        "\"plemie\":1.5e3,\"wiosek\":12345678901234567890,\"punkty\":-2.5E-1,\"ranga\":1e400}]}]]\r\n");
    ASSERT_TRUE(z.has_value());
    const auto& g = std::get<std::vector<Gracz>>(*z->at(0).second.dane).at(0);
    EXPECT_EQ(g.nazwa, "Łódź 🏰 \xEF\xBF\xBD \"\\/\n");
    EXPECT_EQ(g.id, 0.0);
    EXPECT_EQ(g.plemie, 1500.0);
    // Too long for a double to hold exactly, so the nearest double is expected, the same one the
    // compiler makes of this literal.
    EXPECT_EQ(g.wiosek, 12345678901234567890.0);
    EXPECT_EQ(g.punkty, -0.25);
    EXPECT_EQ(g.ranga, std::nullopt);  // past the doubles' range
}

// The host's file: every record, validator and time reads back as it was
// written, whatever bytes the names hold.
TEST(CacheZwarty, DokladnyPowrot) {
    // The names hold the form's own signs as plain text: comma, plus, percent, tab and line
    // breaks, even "%2C", which must not come back as a comma. The numbers reach the ends of the
    // doubles, 5e-324 and 1.7976931348623157e308, so a writer that shortens digits would be
    // caught.
    const std::vector<Wioska> wioski = {
        {1, "Gród \"A\"", 500, 501, 100, 1000, 1},
        {2, "a,b+c%d%2C%ZZ %", 3, 4, std::nullopt, 1.5, -2.5},
        {std::nullopt, "", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {3, " wiersz\nnowy\r\n\tz tabem ", 1e21, 1e-7, 9007199254740992.0, 5e-324, 12345678901234567890.0},
        {4, "Łódź 🏰 \xEF\xBF\xBD", 0, 999, 1.7976931348623157e308, -1e300, 0.1},
    };
    // The first validator pairs an ETag containing a tab, a percent sign and a line break with an
    // empty date text, which must stay different from no date. A time before 1970 and an entry
    // without records have to survive as well.
    const PamiecCache p{
        {"pl231:wioski",
         {std::make_shared<const DaneRodzaju>(wioski), {"\"w\t1%\"\n", ""}, chwilaZIso("2026-12-14T09:05:03.007Z")}},
        {"pl231:gracze",
         {std::make_shared<const DaneRodzaju>(std::vector<Gracz>{{100, "Woj,mir+", std::nullopt, 1, 1e21, 2},
                                                                 {101, "%41", 7, std::nullopt, 0, 3}}),
          {std::nullopt, "Mon, 14 Dec 2026 05:00:00 GMT"},
          std::nullopt}},
        {"pl231:wojowia",
         {std::make_shared<const DaneRodzaju>(std::vector<Plemie>{{7, "Bractwo, Zakon", "B,R%", 1, 2, 3, 4, 5}}),
          {},
          -5}},
        {"pl232:wioski", {std::make_shared<const DaneRodzaju>(std::vector<Wioska>{}), {}, 0}},
    };
    const std::string tekst = cacheDoZwartego(p);
    ASSERT_TRUE(tekst.starts_with(NAGLOWEK_CACHE_ZWARTEGO));
    const auto z = cacheZeZwartego(tekst);
    ASSERT_TRUE(z.has_value()) << tekst;
    ASSERT_EQ(z->size(), p.size());
    for (std::size_t i = 0; i < p.size(); ++i) {
        SCOPED_TRACE(p[i].first);
        EXPECT_EQ((*z)[i].first, p[i].first);
        EXPECT_EQ(*(*z)[i].second.dane, *p[i].second.dane);
        EXPECT_EQ((*z)[i].second.znacznik, p[i].second.znacznik);
        EXPECT_EQ((*z)[i].second.pobranoO, p[i].second.pobranoO);
    }
    // The same bytes once more: nothing drifts over restarts.
    EXPECT_EQ(cacheDoZwartego(*z), tekst);
    // An empty cache is the header line alone, and reading it gives an empty cache and not a
    // refusal.
    EXPECT_EQ(cacheDoZwartego({}), NAGLOWEK_CACHE_ZWARTEGO);
    EXPECT_EQ(cacheZeZwartego(NAGLOWEK_CACHE_ZWARTEGO)->size(), 0u);
}

TEST(CacheZwarty, PostacIObcyRodzaj) {
    const std::string n(NAGLOWEK_CACHE_ZWARTEGO);
    const std::string wiersz = "1,A%2CB,500,501,0,10,x\n";
    // An entry line holds the key, two validators, the time, the number of records and their
    // length in bytes. A validator is "-" for none or "=" followed by escaped text. The length
    // lets the reader step over a kind it does not know: "pl1:budynki" gives 2, which covers "x"
    // and its line break.
    const auto z = cacheZeZwartego(n + "pl1:budynki\t-\t-\t-\t1\t2\nx\n" + "pl1:wioski\t=%22v%09%25%22\t-\t7\t1\t" +
                                   std::to_string(wiersz.size()) + "\n" + wiersz);
    ASSERT_TRUE(z.has_value());
    ASSERT_EQ(z->size(), 1u);  // the entry of an unknown kind is left out
    EXPECT_EQ((*z)[0].second.znacznik, (Znacznik{"\"v\t%\"", std::nullopt}));
    EXPECT_EQ((*z)[0].second.pobranoO, Chwila{7});
    // The records follow the rules of the downloaded files: %2C is a comma, owner 0 means none,
    // and the rank "x" is no number and so is left empty.
    EXPECT_EQ(std::get<std::vector<Wioska>>(*(*z)[0].second.dane),
              (std::vector<Wioska>{{1, "A,B", 500, 501, std::nullopt, 10, std::nullopt}}));
}

TEST(CacheZwarty, UszkodzonyLubObcyToPustyCache) {
    const std::string n(NAGLOWEK_CACHE_ZWARTEGO);
    const std::string wiersz = "1,A,500,501,0,10,1\n";  // 19 bytes
    // As with JSON, one fault refuses everything. Count and length are both checked against the
    // records: for the 19-byte row a length of 20 runs past the end and 18 cuts off its line
    // break. A missing time has to be written as "-"; an empty field is an error.
    for (const std::string& tekst : {
             std::string(), std::string("[]"), n.substr(0, n.size() - 1),
             std::string("tykacz-dane-swiata 2\n"),               // a later form
             "\xEF\xBB\xBF" + n,                                  // a byte order mark
             n + "pl1:wioski\t-\t-\t-\t1\t19",                    // a header line cut short
             n + "pl1:wioski\t-\t-\t-\t1\n" + wiersz,             // a field missing
             n + "pl1:wioski\t-\t-\t-\t1\t19\t0\n" + wiersz,      // a field too many
             n + "pl1:wioski\tw1\t-\t-\t1\t19\n" + wiersz,        // a validator neither none nor a text
             n + "pl1:wi%G1\t-\t-\t-\t1\t19\n" + wiersz,          // a broken escape
             n + "pl1:wioski\t=%2\t-\t-\t1\t19\n" + wiersz,
             n + "pl1:wioski\t-\t-\t12x\t1\t19\n" + wiersz,       // a time that is no number
             n + "pl1:wioski\t-\t-\t\t1\t19\n" + wiersz,
             n + "pl1:wioski\t-\t-\t-\t-1\t19\n" + wiersz,        // a count that is no count
             n + "pl1:wioski\t-\t-\t-\t1\t20\n" + wiersz,         // records cut short
             n + "pl1:wioski\t-\t-\t-\t1\t18\n" + wiersz,         // a length that splits a line
             n + "pl1:wioski\t-\t-\t-\t2\t19\n" + wiersz,         // fewer records than counted
             n + "pl1:wioski\t-\t-\t-\t1\t7\n1,A,500\n",          // a row the parser drops
             n + "pl1:wioski\t-\t-\t-\t1\t19\n" + wiersz + "\n",  // more after the end
         })
        EXPECT_FALSE(cacheZeZwartego(tekst).has_value()) << tekst;
    // The counterpart to the refusals: the same header and row with the right count and length are
    // accepted, so the shared parts of the texts above are not what made them fail.
    EXPECT_TRUE(cacheZeZwartego(n + "pl1:wioski\t-\t-\t-\t1\t19\n" + wiersz).has_value());
}

}  // namespace
}  // namespace tykacz::swiat
