// The host's platform-neutral parts: command dispatch, the page's commands,
// the push sender's failure path and the page asset.
#include "start/aplikacja.h"
#include "atrapy.h"
#include "start/odnowienie.h"
#include "platforma.h"
#include "most/polecenia.h"
#include "strona/polityka.h"
#include "start/profil.h"
#include "strona/sklad_jednorazowy.h"
#include "zaplecze.h"
#include "strona/zasob_strony.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tykacz::host {
namespace {

TEST(Polecenia, OdrzucaZleWywolaniaZanimCokolwiekZrobi) {
    Polecenia polecenia;
    int wykonane = 0;
    polecenia.dodaj("ustaw_tooltip", [&](Okno&, const nlohmann::json& argumenty) {
        // Reading the argument comes before the counter on purpose: tekst throws on a missing or
        // mistyped value, so wykonane counts just the calls whose arguments were good.
        std::string tekst = Polecenia::tekst(argumenty, "tekst");
        ++wykonane;
        return nlohmann::json(tekst);
    });
    AtrapaOkna okno;

    EXPECT_EQ(polecenia.wykonaj(okno, "ustaw_tooltip", {{"tekst", "12:00:00 Wioska"}}), "12:00:00 Wioska");
    // An empty string is a value, not a missing argument.
    EXPECT_EQ(polecenia.wykonaj(okno, "ustaw_tooltip", {{"tekst", ""}}), "");
    EXPECT_EQ(wykonane, 2);

    // Five ways to fail: an unknown name, an object without the field, null in place of the
    // object, a number for a text, and an array that merely contains the field's name. The counter
    // below must still read 2.
    EXPECT_THROW(polecenia.wykonaj(okno, "nie_ma", nlohmann::json::object()), BladPolecenia);
    EXPECT_THROW(polecenia.wykonaj(okno, "ustaw_tooltip", nlohmann::json::object()), BladPolecenia);
    EXPECT_THROW(polecenia.wykonaj(okno, "ustaw_tooltip", nullptr), BladPolecenia);
    EXPECT_THROW(polecenia.wykonaj(okno, "ustaw_tooltip", {{"tekst", 5}}), BladPolecenia);
    EXPECT_THROW(polecenia.wykonaj(okno, "ustaw_tooltip", nlohmann::json::array({"tekst"})), BladPolecenia);
    EXPECT_EQ(wykonane, 2);
}

TEST(PoleceniaStrony, OknoNaWierzchIZWierzchu) {
    AtrapaPlatformy platforma;
    // Left without extensions: the two window commands need just the window they are called on.
    Rozszerzenia rozszerzenia;
    Polecenia polecenia = utworzPolecenia(platforma, rozszerzenia);
    AtrapaOkna& okno = platforma.okno_;
    EXPECT_EQ(polecenia.wykonaj(okno, "pokaz_na_wierzchu", nlohmann::json::object()), nullptr);
    EXPECT_EQ(okno.kroki, (std::vector<std::string>{"przywroc", "pokaz", "fokus", "na_wierzch"}));
    // Cleared so that the next check sees the steps of the second command alone.
    okno.kroki.clear();
    // Null arguments will do for a command that takes none, as does the empty object above.
    EXPECT_EQ(polecenia.wykonaj(okno, "zdejmij_z_wierzchu", nullptr), nullptr);
    EXPECT_EQ(okno.kroki, (std::vector<std::string>{"z_wierzchu"}));
}

TEST(PoleceniaStrony, ZleArgumentyNicNieRobia) {
    AtrapaPlatformy platforma;
    Rozszerzenia rozszerzenia;
    // Kept as raw pointers for the checks at the end; the resets below pass ownership to
    // rozszerzenia.
    auto* powiadomienia = new AtrapaPowiadomien;
    auto* zasobnik = new AtrapaZasobnika;
    rozszerzenia.powiadomienia.reset(powiadomienia);
    rozszerzenia.zasobnik.reset(zasobnik);
    Polecenia polecenia = utworzPolecenia(platforma, rozszerzenia);
    AtrapaOkna& okno = platforma.okno_;
    // Pairs of command name and arguments. The rows for "powiadom" cover missing fields, wrong
    // types, a "pilne" that is a number and not a boolean, and buttons that are no list, lack a
    // label or have an empty id. The last row shows that a command without arguments still refuses
    // a text in their place.
    const nlohmann::json zle[] = {
        {"powiadom", nlohmann::json::object()},
        {"powiadom", {{"tytul", "Atak"}}},
        {"powiadom", {{"tresc", "Wioska"}}},
        {"powiadom", {{"tytul", 1}, {"tresc", "Wioska"}}},
        {"powiadom", {{"tytul", "Atak"}, {"tresc", nullptr}}},
        {"powiadom", {{"tytul", "Atak"}, {"tresc", "W"}, {"pilne", 1}}},
        {"powiadom", {{"tytul", "Atak"}, {"tresc", "W"}, {"przyciski", {{"id", "a"}}}}},
        {"powiadom", {{"tytul", "Atak"}, {"tresc", "W"}, {"przyciski", {{{"id", "a"}}}}}},
        {"powiadom", {{"tytul", "Atak"}, {"tresc", "W"}, {"przyciski", {{{"id", ""}, {"etykieta", "x"}}}}}},
        {"ustaw_tooltip", nlohmann::json::object()},
        {"ustaw_tooltip", {{"tekst", nlohmann::json::array()}}},
        {"ustaw_tooltip", {{"tooltip", "x"}}},
        {"wyslij_push", {{"url", "http://127.0.0.1:1/"}}},
        {"wyslij_push", {{"ladunek", {{"topic", "t"}}}}},
        {"wyslij_push", {{"url", 5}, {"ladunek", {{"topic", "t"}}}}},
        {"pokaz_na_wierzchu", "tak"},
    };
    for (const auto& w : zle)
        EXPECT_THROW(polecenia.wykonaj(okno, w[0].get<std::string>(), w[1]), BladPolecenia) << w.dump();
    // One check after the whole table is enough: the fakes add up their calls, so a trace left by
    // any row would show here.
    EXPECT_TRUE(powiadomienia->pokazane.empty());
    EXPECT_TRUE(zasobnik->podpowiedzi.empty());
    EXPECT_TRUE(okno.kroki.empty());

    // The same commands with good arguments. They show that the empty records above came from the
    // refusals and not from fakes that record nothing.
    EXPECT_EQ(polecenia.wykonaj(okno, "ustaw_tooltip", {{"tekst", ""}}), nullptr);
    EXPECT_EQ(polecenia.wykonaj(okno, "ustaw_tooltip", {{"tekst", "12:00:00 Wioska"}}), nullptr);
    EXPECT_EQ(zasobnik->podpowiedzi, (std::vector<std::string>{"", "12:00:00 Wioska"}));
    // Letters outside ASCII, a dash and a line break must reach the notification unchanged.
    const std::string tresc = "12:00:00 — Wioska Żółw\nDruga linia";
    EXPECT_EQ(polecenia.wykonaj(okno, "powiadom", {{"tytul", "Atak"}, {"tresc", tresc}}), nullptr);
    EXPECT_EQ(polecenia.wykonaj(okno, "powiadom",
                                {{"tytul", "OFF"}, {"tresc", ""}, {"pilne", true},
                                 {"przyciski", {{{"id", "rozkaz:1"}, {"etykieta", "▶ Rozkaz"}}}}}),
              nullptr);
    // "pilne" and "przyciski" are optional: the first notification, sent without them, arrives as
    // not urgent and with no buttons. An empty "tresc" is allowed, unlike a missing one.
    EXPECT_EQ(powiadomienia->pokazane,
              (std::vector<Powiadomienie>{{"Atak", tresc, false, {}}, {"OFF", "", true, {{"rozkaz:1", "▶ Rozkaz"}}}}));
    // Even an urgent notification leaves the window alone; raising it is a separate command.
    EXPECT_TRUE(okno.kroki.empty());
}

TEST(PoleceniaStrony, NieudanyPushWracaDoStronyJakoZdarzenie) {
    AtrapaPlatformy platforma;
    Rozszerzenia rozszerzenia;
    // The real HTTP client of the system and not a fake, because the failure under test comes from
    // the network layer.
    rozszerzenia.klientHttp = zapleczeSystemu().klientHttp({});
    Polecenia polecenia = utworzPolecenia(platforma, rozszerzenia);
    AtrapaOkna& okno = platforma.okno_;
    // Nothing listens on port 1 of the loopback: the connection is refused.
    EXPECT_EQ(polecenia.wykonaj(okno, "wyslij_push", {{"url", "http://127.0.0.1:1/"}, {"ladunek", {{"topic", "t"}}}}),
              nullptr);
    // An address no client can use and a payload that is a bare number still pass as a call: the
    // command checks that both fields are there and answers null, and the failure comes later as
    // an event.
    EXPECT_EQ(polecenia.wykonaj(okno, "wyslij_push", {{"url", "niby-adres://x"}, {"ladunek", 7}}), nullptr);
    // The failures come back through the main thread's queue, so both tasks must have run before
    // the events are counted. ASSERT stops the test here if they do not arrive.
    ASSERT_TRUE(platforma.wykonajKolejke(2));
    ASSERT_EQ(okno.zdarzenia.size(), 2u);
    // Both events are held to the same rules, so the test does not depend on which request fails
    // first.
    for (const auto& [nazwa, dane] : okno.zdarzenia) {
        EXPECT_EQ(nazwa, "push-blad");
        ASSERT_TRUE(dane.is_string());
        // rfind with position 0 matches at the very start or not at all, so this is a test for a
        // prefix. The next check wants some reason after it.
        EXPECT_EQ(dane.get<std::string>().rfind("nie udalo sie wyslac push: ", 0), 0u) << dane;
        EXPECT_GT(dane.get<std::string>().size(), std::string("nie udalo sie wyslac push: ").size());
    }
}

TEST(OdnowienieStrony, PetlaAwariiCzekaCorazDluzejASpokojJaKonczy) {
    OdnowienieStrony o;
    // A web process that dies right after each load: at once, then 1, 2, 4 … s, never over a minute.
    std::int64_t t = 5'000'000;
    // Filled with one pause for each simulated death of the page.
    std::vector<std::int64_t> pauzy;
    // In each turn the page ends, waits out its pause, loads and ends again 200 ms later. That is
    // far below the quiet time, so the pauses keep growing.
    for (int i = 0; i < 9; ++i) {
        const std::int64_t pauza = o.poKoncu(t);
        pauzy.push_back(pauza);
        t += pauza;
        o.zaladowano(t);
        t += 200;
    }
    // The first reload is immediate, then the pause doubles from one second. After 32 000 the next
    // would be 64 000, which is cut to 60 000 and stays there.
    EXPECT_EQ(pauzy, (std::vector<std::int64_t>{0, 1'000, 2'000, 4'000, 8'000, 16'000, 32'000, 60'000, 60'000}));
    // Half a minute of a working page: the next end loads it at once again.
    t += OdnowienieStrony::SPOKOJ_MS;
    // t is already 200 ms past the last load, so with SPOKOJ_MS added the quiet time has fully
    // passed and the count of failures starts afresh.
    EXPECT_EQ(o.poKoncu(t), 0);
    o.zaladowano(t);
    // An end 100 ms after that load is a new series: it gets the first pause and not the minute
    // reached before.
    EXPECT_EQ(o.poKoncu(t + 100), OdnowienieStrony::PIERWSZA_PAUZA_MS);
}

// The backend reports an ended web process; the host says why and when the
// page comes back, and a reload after a pause is counted from when it happened.
TEST(PlatformaKoniecStrony, OpisIPauzaZaKazdymRazem) {
    AtrapaPlatformy platforma;
    std::ostringstream bledy;
    // The messages go to std::cerr, so its buffer is swapped for the length of the calls. The old
    // one has to be put back before bledy is destroyed, or later output would go to a dead buffer.
    auto* dawny = std::cerr.rdbuf(bledy.rdbuf());
    EXPECT_EQ(platforma.koniecStrony(KoniecStrony::Awaria, 100'000), 0);  // reloaded at once, at 100 s
    // A pause of 0 counts as a load at that very moment, 100 000. This end comes one second later,
    // still within the quiet time, so the first real pause follows.
    EXPECT_EQ(platforma.koniecStrony(KoniecStrony::LimitPamieci, 101'000), 1'000);
    platforma.zaladowanoPonownie(102'000);
    // Counted from the load reported at 102 000, one second earlier, so the series goes on and the
    // pause doubles to 2 000.
    EXPECT_EQ(platforma.koniecStrony(KoniecStrony::Inny, 103'000), 2'000);
    std::cerr.rdbuf(dawny);
    // One line for each end, with its own reason for each kind. The pause is written in whole
    // seconds and left out when it is zero.
    EXPECT_EQ(bledy.str(),
              "nie udalo sie utrzymac strony: proces strony ulegl awarii; laduje ja od nowa\n"
              "nie udalo sie utrzymac strony: proces strony przekroczyl limit pamieci; laduje ja od nowa za 1 s\n"
              "nie udalo sie utrzymac strony: proces strony zostal zakonczony; laduje ja od nowa za 2 s\n");
}

TEST(PoleceniaStrony, WyborZPowiadomieniaOknoAlboStrona) {
    AtrapaPlatformy platforma;
    // An empty id means that the notification itself was chosen and not one of its buttons. The
    // window is restored, shown and focused, but not pinned on top as "pokaz_na_wierzchu" does.
    wybranoZPowiadomienia(platforma, "");
    EXPECT_EQ(platforma.okno_.kroki, (std::vector<std::string>{"przywroc", "pokaz", "fokus"}));
    EXPECT_TRUE(platforma.okno_.zdarzenia.empty());
    // The page's button leaves the window alone.
    wybranoZPowiadomienia(platforma, "zrobione:https://a|1");
    // Still the three steps of the first choice.
    EXPECT_EQ(platforma.okno_.kroki.size(), 3u);
    ASSERT_EQ(platforma.okno_.zdarzenia.size(), 1u);
    EXPECT_EQ(platforma.okno_.zdarzenia[0].first, "przycisk-powiadomienia");
    // The id of the button reaches the page as it is, with its colon, slashes and bar; the host
    // does not take it apart.
    EXPECT_EQ(platforma.okno_.zdarzenia[0].second, "zrobione:https://a|1");
}

TEST(PlatformaPonownyStart, PokazujeGlowneOkno) {
    AtrapaPlatformy platforma;
    platforma.ponownyStart();  // nothing set: nothing happens
    platforma.ustawPonownyStart(przywrocGlowneOkno);
    platforma.ponownyStart();
    EXPECT_EQ(platforma.okno_.kroki, (std::vector<std::string>{"przywroc", "pokaz", "fokus"}));
    // With no window to find, the handler must pass quietly; the count below stays at three.
    platforma.oknoIstnieje = false;
    platforma.ponownyStart();
    EXPECT_EQ(platforma.okno_.kroki.size(), 3u);
}

TEST(Nawigacja, OknoPokazujeTylkoStrone) {
    // The kind of navigation matters as much as the address: the page's own address and
    // about:blank are allowed as a move within the window and refused as a new window. Web and
    // file addresses are refused in mixed case too.
    struct Przypadek {
        RodzajNawigacji rodzaj;
        const char* adres;
        bool dozwolona;
    } przypadki[] = {
        {RodzajNawigacji::Przejscie, "tykacz://app/index.html", true},
        {RodzajNawigacji::Przejscie, "about:blank", true},
        {RodzajNawigacji::Przejscie, "", true},
        {RodzajNawigacji::Przejscie, "https://wojowia.pl/", false},
        {RodzajNawigacji::Przejscie, "HTTP://wojowia.pl/", false},
        {RodzajNawigacji::Przejscie, "file:///etc/passwd", false},
        {RodzajNawigacji::Przejscie, "FiLe:/etc/passwd", false},
        {RodzajNawigacji::NoweOkno, "tykacz://app/index.html", false},
        {RodzajNawigacji::NoweOkno, "about:blank", false},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(nawigacjaDozwolona(p.rodzaj, p.adres), p.dozwolona) << p.adres;
}

TEST(Profil, UkladKatalogowIFolderZapisu) {
    const FolderyUzytkownika f{.dane = "/home/a/.local/share", .podreczne = "/home/a/.cache", .dom = "/home/a"};
    // Without a folder of its own the profile goes into the user's system folders, each with the
    // program's identifier added.
    const KatalogiProfilu zwykly = katalogiProfilu("pl.wojowia.tykacz", std::nullopt, f);
    EXPECT_EQ(zwykly.dane, "/home/a/.local/share/pl.wojowia.tykacz");
    EXPECT_EQ(zwykly.podreczne, "/home/a/.cache/pl.wojowia.tykacz");
    // A given folder replaces both: data and cache become subfolders of it, and the identifier
    // plays no part in the path.
    const KatalogiProfilu wlasny = katalogiProfilu("pl.wojowia.tykacz", std::filesystem::path("/tmp/p"), f);
    EXPECT_EQ(wlasny.dane, "/tmp/p/dane");
    EXPECT_EQ(wlasny.podreczne, "/tmp/p/podreczne");

    const auto tmp = std::filesystem::path(::testing::TempDir()) / "tykacz-profil";
    // Clears what an interrupted earlier run may have left, so that the folders found below were
    // made by this call.
    std::filesystem::remove_all(tmp);
    // This also creates tmp itself as a parent, which the file written further down needs in order
    // to exist.
    const KatalogiProfilu k = przygotujProfil("x", tmp / "p", f);
    EXPECT_TRUE(std::filesystem::is_directory(k.dane));
    EXPECT_TRUE(std::filesystem::is_directory(k.podreczne));
    // A file where the folder should be fails the start-up with its path.
    std::ofstream(tmp / "plik") << "x";
    try {
        // The profile path is a regular file, so no folder "dane" can be made inside it.
        przygotujProfil("x", tmp / "plik", f);
        // Reached just when nothing was thrown. Without it the test would pass with the catch
        // block never run.
        ADD_FAILURE() << "no failure";
    } catch (const BladUruchomienia& e) {
        // The message must name the folder that could not be made, not merely the profile path.
        EXPECT_NE(std::string(e.what()).find((tmp / "plik" / "dane").string()), std::string::npos) << e.what();
    }
    std::filesystem::remove_all(tmp);
}

TEST(PlatformaUchwyt, DzialaDopokiPlatformaZyje) {
    auto platforma = std::make_unique<AtrapaPlatformy>();
    // Taken while the platform lives and used again after its end; the handle must not keep the
    // platform alive.
    Platforma::Uchwyt uchwyt = platforma->uchwyt();
    int wykonane = 0;
    uchwyt.naGlownymWatku([&](Platforma& p) {
        // The task is given the platform itself, so it need not hold a pointer of its own.
        EXPECT_EQ(&p, platforma.get());
        ++wykonane;
    });
    // The task waits in the queue until the queue is run; ASSERT guards the count that follows.
    ASSERT_TRUE(platforma->wykonajKolejke(1));
    EXPECT_EQ(wykonane, 1);
    // From here the handle points to no living platform. A later task must be dropped, because
    // running it would pass a reference to a destroyed object.
    platforma.reset();
    uchwyt.naGlownymWatku([&](Platforma&) { ++wykonane; });  // dropped
    EXPECT_EQ(wykonane, 1);
}

TEST(Polecenia, PrzegladarkaDostajeTylkoAdresyHttp) {
    // A query string and a scheme in capitals are both accepted.
    for (const char* dobry : {"https://wojowia.pl/game.php?village=1&screen=place", "http://pl1.wojowia.pl/",
                              "HTTPS://wojowia.pl/"})
        EXPECT_TRUE(adresDoPrzegladarki(dobry)) << dobry;
    // Besides other schemes, these are refused: an address with no host, one with a space or a
    // line break in it, and the empty text.
    for (const char* zly : {"https://", "file:///etc/passwd", "javascript:alert(1)", "mailto:a@b.pl",
                            "tykacz://app/index.html", "https://wojowia.pl/a b", "https://wojowia.pl/\n", ""})
        EXPECT_FALSE(adresDoPrzegladarki(zly)) << zly;
}

TEST(ZasobyStrony, TylkoStronaMaPolitykeIIstnieje) {
    ZasobyStrony zasoby("tykacz://app", "/index.html", "<!doctype html><p>x", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=");
    Odpowiedz strona = zasoby.odpowiedz("/index.html");
    EXPECT_EQ(strona.status, 200);
    EXPECT_EQ(*strona.tresc, "<!doctype html><p>x");
    // The loop checks the policy just when it meets one, so the flag is needed: without it a
    // response lacking the header would pass.
    bool polityka = false;
    for (const auto& [nazwa, wartosc] : strona.naglowki) {
        if (nazwa == "Content-Security-Policy") {
            polityka = true;
            // The hash given to the constructor must appear in the policy as a quoted sha256
            // source, which is what lets the matching inline content run.
            EXPECT_NE(wartosc.find("'sha256-AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA='"), std::string::npos);
        }
    }
    EXPECT_TRUE(polityka);
    // The path is compared exactly. A trailing slash, other letter case, a path with ".." and the
    // bare root all miss; none is normalised into the page.
    for (const char* inna : {"/", "", "/index.html/", "/INDEX.HTML", "/../index.html"})
        EXPECT_EQ(zasoby.odpowiedz(inna).status, 404) << inna;
}

// The origin given to both the asset table and the store in the tests below. Some tests also spell
// it out in full addresses, so a change here must be made there too.
constexpr const char* POCHODZENIE = "tykacz://app";

// What a backend receives for the page's scheme: only the page's own host has
// anything, and a body is kept up to the store's limit.
TEST(ZasobyStrony, ZadanieTylkoZHostaStronyICialoDoLimitu) {
    ZasobyStrony zasoby(POCHODZENIE, "/index.html", "<p>x", "AAAA");
    // Query and fragment are cut off and a bare origin becomes "/". A foreign address gives an
    // empty path: another host, a host that merely begins with "app", a user part, a port, another
    // scheme or a text that is no address.
    for (const auto& [adres, sciezka] : std::vector<std::pair<const char*, const char*>>{
             {"tykacz://app/index.html", "/index.html"},
             {"tykacz://app/index.html?x=1#y", "/index.html"},
             {"tykacz://app/jednorazowe/ab", "/jednorazowe/ab"},
             {"tykacz://app", "/"},
             {"tykacz://inny/index.html", ""},
             {"tykacz://app.evil/index.html", ""},
             {"tykacz://x@app/index.html", ""},
             {"tykacz://app:1/index.html", ""},
             {"https://app/index.html", ""},
             {"nie adres", ""}})
        EXPECT_EQ(zasoby.zadanie(adres, "GET").sciezka, sciezka) << adres;
    // The empty path matches nothing, so a foreign address ends as an ordinary 404 with no
    // separate check.
    EXPECT_EQ(zasoby.odpowiedz(zasoby.zadanie("tykacz://inny/index.html", "GET")).status, 404);
    EXPECT_EQ(zasoby.odpowiedz(zasoby.zadanie("tykacz://app/index.html", "GET")).status, 200);

    // The body only of a post to the store, and only while one is set.
    auto sklad = std::make_shared<SkladJednorazowy>(POCHODZENIE);
    // Before a store is set even the right address and method take no body. The three checks after
    // ustawSklad vary one thing at a time: the method, then the path.
    EXPECT_FALSE(zasoby.przyjmujeTresc(zasoby.zadanie("tykacz://app/jednorazowe/ab", "POST")));
    zasoby.ustawSklad(sklad);
    EXPECT_TRUE(zasoby.przyjmujeTresc(zasoby.zadanie("tykacz://app/jednorazowe/ab", "POST")));
    EXPECT_FALSE(zasoby.przyjmujeTresc(zasoby.zadanie("tykacz://app/jednorazowe/ab", "GET")));
    EXPECT_FALSE(zasoby.przyjmujeTresc(zasoby.zadanie("tykacz://app/index.html", "POST")));

    ZadanieZasobu z;
    EXPECT_EQ(z.limitTresci, SkladJednorazowy::LIMIT_PRZYJECIA);
    // A small limit makes the edge visible: 5 + 5 bytes fill it exactly and are accepted, the
    // eleventh is refused. The refusal sets trescZaDuza and leaves the ten bytes already held as
    // they were.
    z.limitTresci = 10;
    EXPECT_TRUE(z.dopisz("12345"));
    EXPECT_TRUE(z.dopisz("67890"));  // exactly the limit
    EXPECT_FALSE(z.trescZaDuza);
    EXPECT_FALSE(z.dopisz("x"));
    EXPECT_TRUE(z.trescZaDuza);
    EXPECT_EQ(z.tresc, "1234567890");
}

std::string sciezkaAdresu(const std::string& adres) {
    // EXPECT does not stop the helper, so a wrong address is reported and the path is still cut
    // from it.
    EXPECT_TRUE(adres.starts_with(std::string(POCHODZENIE) + "/jednorazowe/")) << adres;
    // Cuts off the origin alone and keeps the leading slash, giving the form that a request
    // carries in sciezka.
    return adres.substr(std::string(POCHODZENIE).size());
}

// Builds a request by hand, past the address check of ZasobyStrony::zadanie. An origin of
// std::nullopt means that the header is absent, which is not the same as the text "null" that a
// browser sends for an opaque origin. The body is set directly and not through dopisz, so
// trescZaDuza stays unset however long it is.
ZadanieZasobu zadanie(std::string metoda, std::string sciezka, std::optional<std::string> pochodzenie,
                      std::optional<std::string> odsylacz = std::nullopt, std::string tresc = {}) {
    ZadanieZasobu z;
    z.metoda = std::move(metoda);
    z.sciezka = std::move(sciezka);
    z.pochodzenie = std::move(pochodzenie);
    z.odsylacz = std::move(odsylacz);
    z.tresc = std::move(tresc);
    return z;
}

// Bytes laid down for the page: served once, only to the page's origin,
// through the page's own scheme; the page itself stays where it was.
TEST(SkladJednorazowy, AdresDoPobraniaRazITylkoDlaStrony) {
    // Shared, because the asset table answers from the same store into which the test lays its
    // bytes.
    auto sklad = std::make_shared<SkladJednorazowy>(POCHODZENIE);
    ZasobyStrony zasoby(POCHODZENIE, "/index.html", "<p>x", "AAAA");
    zasoby.ustawSklad(sklad);
    const std::string adres = sklad->odloz("[1,2]", "application/json");
    const std::string sciezka = sciezkaAdresu(adres);
    // The part after the prefix is 32 characters long; the made-up address in the table has that
    // length too, so it is refused for being unknown and not for its shape.
    EXPECT_EQ(sciezka.size(), std::string("/jednorazowe/").size() + 32);
    EXPECT_NE(sklad->odloz("x"), sklad->odloz("x"));  // never the same address twice
    // Five bytes of "[1,2]" and one for each "x".
    EXPECT_EQ(sklad->trzymaneBajty(), 7u);

    // The rows run in order against one address, and the order matters: the refusals come first to
    // prove that they do not use it up, then the page reads it with 200, and the same request
    // again gets 404.
    struct Przypadek {
        const char* opis;
        ZadanieZasobu z;
        int status;
    } przypadki[] = {
        {"another origin", zadanie("GET", sciezka, "https://evil.example"), 403},
        {"an opaque origin", zadanie("GET", sciezka, "null"), 403},
        {"no origin, a referrer elsewhere", zadanie("GET", sciezka, std::nullopt, "https://evil.example/"), 403},
        {"no origin, no referrer", zadanie("GET", sciezka, std::nullopt), 403},
        {"the origin as a prefix", zadanie("GET", sciezka, std::nullopt, "tykacz://app.evil/x"), 403},
        {"a post to a download", zadanie("POST", sciezka, POCHODZENIE), 405},
        {"an address never given", zadanie("GET", "/jednorazowe/0123456789abcdef0123456789abcdef", POCHODZENIE), 404},
        {"the prefix alone", zadanie("GET", "/jednorazowe/", POCHODZENIE), 404},
        // None of the above used it up: the page still reads it, once.
        {"the page", zadanie("GET", sciezka, POCHODZENIE), 200},
        {"the page again", zadanie("GET", sciezka, POCHODZENIE), 404},
    };
    for (auto& p : przypadki) {
        // The request is moved out of its row, so the loop takes the rows by non-const reference
        // and a row cannot be used twice.
        const Odpowiedz o = zasoby.odpowiedz(std::move(p.z));
        EXPECT_EQ(o.status, p.status) << p.opis;
        if (o.status == 200) {
            EXPECT_EQ(*o.tresc, "[1,2]");
            EXPECT_EQ(o.typ, "application/json");
        }
    }
    // A same-origin fetch that carries only the page as its referrer.
    const std::string druga = sciezkaAdresu(sklad->odloz("abc"));
    EXPECT_EQ(zasoby.odpowiedz(zadanie("GET", druga, std::nullopt, "tykacz://app/index.html")).status, 200);
    EXPECT_EQ(zasoby.odpowiedz(zadanie("GET", "/index.html", POCHODZENIE)).status, 200);
}

TEST(SkladJednorazowy, AdresDoWyslaniaPrzyjmujeRazITylkoOdStrony) {
    auto sklad = std::make_shared<SkladJednorazowy>(POCHODZENIE);
    std::vector<std::string> odebrane;
    // przyjmij returns an address for a single upload and calls the function with the body once it
    // comes. The vector shows how often that happened and with what.
    const std::string sciezka = sciezkaAdresu(sklad->przyjmij([&](std::string b) { odebrane.push_back(std::move(b)); }));
    // A foreign origin gets 403 and a wrong method 405. Neither calls the receiver nor uses up the
    // address, which the successful post below relies on.
    EXPECT_EQ(sklad->obsluz(zadanie("POST", sciezka, "https://evil.example", std::nullopt, "zle")).status, 403);
    EXPECT_EQ(sklad->obsluz(zadanie("GET", sciezka, POCHODZENIE)).status, 405);
    EXPECT_EQ(sklad->obsluz(zadanie("PUT", sciezka, POCHODZENIE, std::nullopt, "zle")).status, 405);
    ZadanieZasobu zaDuze = zadanie("POST", sciezka, POCHODZENIE, std::nullopt, "czesc");
    // Set by hand, since the body is short: the flag decides the 413 and not the length of tresc.
    zaDuze.trescZaDuza = true;
    EXPECT_EQ(sklad->obsluz(std::move(zaDuze)).status, 413);
    EXPECT_TRUE(odebrane.empty());
    // An accepted post closes the address: the second one gets 404 and its "[1]" never reaches the
    // receiver.
    EXPECT_EQ(sklad->obsluz(zadanie("POST", sciezka, POCHODZENIE, std::nullopt, "[]")).status, 200);
    EXPECT_EQ(sklad->obsluz(zadanie("POST", sciezka, POCHODZENIE, std::nullopt, "[1]")).status, 404);
    EXPECT_EQ(odebrane, std::vector<std::string>{"[]"});
}

TEST(SkladJednorazowy, NieodebraneUstepujaNowymPoLimicie) {
    // 10 bytes at most and two upload addresses: the oldest give way.
    SkladJednorazowy sklad(POCHODZENIE, 10, 2);
    const std::string a = sciezkaAdresu(sklad.odloz("aaaaaa"));
    const std::string b = sciezkaAdresu(sklad.odloz("bbbbbb"));
    // 6 + 6 bytes exceed the limit of 10, so the older entry was dropped and just the six of "b"
    // remain.
    EXPECT_EQ(sklad.trzymaneBajty(), 6u);
    EXPECT_EQ(sklad.obsluz(zadanie("GET", a, POCHODZENIE)).status, 404);
    // One alone over the limit is still kept: it is the newest.
    const std::string duze = sciezkaAdresu(sklad.odloz(std::string(20, 'd')));
    // The 20 new bytes pushed "b" out, and the store then keeps them although they alone are twice
    // the limit.
    EXPECT_EQ(sklad.obsluz(zadanie("GET", b, POCHODZENIE)).status, 404);
    EXPECT_EQ(*sklad.obsluz(zadanie("GET", duze, POCHODZENIE)).tresc, std::string(20, 'd'));
    // A collected entry gives its bytes back at once.
    EXPECT_EQ(sklad.trzymaneBajty(), 0u);

    std::vector<std::string> przyjecia;
    // Three upload addresses where two are allowed: the first gives way and answers 404, the last
    // still accepts. They are counted apart from the bytes, as they hold none.
    for (int i = 0; i < 3; ++i) przyjecia.push_back(sciezkaAdresu(sklad.przyjmij([](std::string) {})));
    EXPECT_EQ(sklad.obsluz(zadanie("POST", przyjecia[0], POCHODZENIE)).status, 404);
    EXPECT_EQ(sklad.obsluz(zadanie("POST", przyjecia[2], POCHODZENIE)).status, 200);
}

TEST(OsadzonaStrona, UszkodzonaNieJestRozpakowana) {
    // Arbitrary bytes with a claimed unpacked size of 100: the unpacking has to fail and not
    // return a partial page.
    const unsigned char smieci[] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_THROW(rozpakujStrone({smieci, sizeof(smieci), 100, ""}), std::runtime_error);
    // A wrong recorded size counts as damage too: the embedded page is whole or nothing.
    EXPECT_NO_THROW(rozpakujStrone(OSADZONA_STRONA));
    // A copy, so the embedded page that the rest of the program uses keeps its true size.
    OsadzonaStrona krotsza = OSADZONA_STRONA;
    // The packed bytes stay intact and unpack to one byte more than recorded. As the unchanged
    // page passed just above, the size alone can be the cause of the exception.
    krotsza.rozmiarRozpakowany -= 1;
    EXPECT_THROW(rozpakujStrone(krotsza), std::runtime_error);
}

}  // namespace
}  // namespace tykacz::host
