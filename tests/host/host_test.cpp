// The host's platform-neutral parts: command dispatch, the page's commands,
// the push sender's failure path and the page asset.
#include "aplikacja.hpp"
#include "platforma.hpp"
#include "polecenia.hpp"
#include "strona.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace tykacz::host {
namespace {

class OknoBezEkranu final : public Okno {
public:
    std::string_view etykieta() const override { return "main"; }
    void pokaz() override {}
    void ukryj() override {}
    bool ukryte() const override { return false; }
    void przywroc() override {}
    void ustawFokus() override {}
    void ustawNaWierzchu(bool) override {}
    void emituj(std::string_view, const nlohmann::json&) override {}
};

TEST(Polecenia, OdrzucaZleWywolaniaZanimCokolwiekZrobi) {
    Polecenia polecenia;
    int wykonane = 0;
    polecenia.dodaj("ustaw_tooltip", [&](Okno&, const nlohmann::json& argumenty) {
        std::string tekst = Polecenia::tekst(argumenty, "tekst");
        ++wykonane;
        return nlohmann::json(tekst);
    });
    OknoBezEkranu okno;

    EXPECT_EQ(polecenia.wykonaj(okno, "ustaw_tooltip", {{"tekst", "12:00:00 Wioska"}}), "12:00:00 Wioska");
    EXPECT_EQ(polecenia.wykonaj(okno, "ustaw_tooltip", {{"tekst", ""}}), "");
    EXPECT_EQ(wykonane, 2);

    EXPECT_THROW(polecenia.wykonaj(okno, "nie_ma", nlohmann::json::object()), BladPolecenia);
    EXPECT_THROW(polecenia.wykonaj(okno, "ustaw_tooltip", nlohmann::json::object()), BladPolecenia);
    EXPECT_THROW(polecenia.wykonaj(okno, "ustaw_tooltip", nullptr), BladPolecenia);
    EXPECT_THROW(polecenia.wykonaj(okno, "ustaw_tooltip", {{"tekst", 5}}), BladPolecenia);
    EXPECT_THROW(polecenia.wykonaj(okno, "ustaw_tooltip", nlohmann::json::array({"tekst"})), BladPolecenia);
    EXPECT_EQ(wykonane, 2);
}

// A window that writes down what was done to it.
class OknoZapisujace final : public Okno {
public:
    std::string_view etykieta() const override { return "main"; }
    void pokaz() override { kroki.push_back("pokaz"); }
    void ukryj() override { kroki.push_back("ukryj"); }
    bool ukryte() const override { return false; }
    void przywroc() override { kroki.push_back("przywroc"); }
    void ustawFokus() override { kroki.push_back("fokus"); }
    void ustawNaWierzchu(bool naWierzchu) override { kroki.push_back(naWierzchu ? "na_wierzch" : "z_wierzchu"); }
    void emituj(std::string_view zdarzenie, const nlohmann::json& dane) override {
        zdarzenia.emplace_back(std::string(zdarzenie), dane);
    }

    std::vector<std::string> kroki;
    std::vector<std::pair<std::string, nlohmann::json>> zdarzenia;
};

// A platform without a screen: notifications are written down, functions for
// the main thread wait in a queue until the test runs them.
class PlatformaZapisujaca final : public Platforma {
public:
    void ustawObslugePolecen(ObslugaPolecen) override {}
    void ustawKrokStartowy(KrokStartowy) override {}
    void ustawSluchaczaZamkniecia(SluchaczZamkniecia) override {}
    int uruchom(const KonfiguracjaAplikacji&, const ZasobyStrony&, const UstawieniaUruchomienia&) override { return 0; }
    Okno* okno(std::string_view etykieta) override { return etykieta == "main" ? &okno_ : nullptr; }
    void naGlownymWatku(std::function<void()> funkcja) override {
        std::lock_guard blokada(mutex_);
        kolejka_.push_back(std::move(funkcja));
    }
    void powiadom(std::string tytul, std::string tresc) override { powiadomienia.emplace_back(tytul, tresc); }
    void zakoncz(int) override {}

    // Waits (bounded) for `ile` queued functions, then runs them.
    bool wykonajKolejke(std::size_t ile) {
        for (int i = 0; i < 3000; ++i) {
            {
                std::lock_guard blokada(mutex_);
                if (kolejka_.size() >= ile) {
                    for (auto& f : kolejka_) f();
                    kolejka_.clear();
                    return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    OknoZapisujace okno_;
    std::vector<std::pair<std::string, std::string>> powiadomienia;

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> kolejka_;
};

TEST(PoleceniaStrony, OknoNaWierzchIZWierzchu) {
    PlatformaZapisujaca platforma;
    Polecenia polecenia = utworzPolecenia(platforma);
    OknoZapisujace& okno = platforma.okno_;
    EXPECT_EQ(polecenia.wykonaj(okno, "pokaz_na_wierzchu", nlohmann::json::object()), nullptr);
    EXPECT_EQ(okno.kroki, (std::vector<std::string>{"przywroc", "pokaz", "fokus", "na_wierzch"}));
    okno.kroki.clear();
    EXPECT_EQ(polecenia.wykonaj(okno, "zdejmij_z_wierzchu", nullptr), nullptr);
    EXPECT_EQ(okno.kroki, (std::vector<std::string>{"z_wierzchu"}));
}

TEST(PoleceniaStrony, ZleArgumentyNicNieRobia) {
    PlatformaZapisujaca platforma;
    Polecenia polecenia = utworzPolecenia(platforma);
    OknoZapisujace& okno = platforma.okno_;
    const nlohmann::json zle[] = {
        {"powiadom", nlohmann::json::object()},
        {"powiadom", {{"tytul", "Atak"}}},
        {"powiadom", {{"tresc", "Wioska"}}},
        {"powiadom", {{"tytul", 1}, {"tresc", "Wioska"}}},
        {"powiadom", {{"tytul", "Atak"}, {"tresc", nullptr}}},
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
    EXPECT_TRUE(platforma.powiadomienia.empty());
    EXPECT_TRUE(okno.kroki.empty());

    EXPECT_EQ(polecenia.wykonaj(okno, "ustaw_tooltip", {{"tekst", ""}}), nullptr);
    const std::string tresc = "12:00:00 — Wioska Żółw\nDruga linia";
    EXPECT_EQ(polecenia.wykonaj(okno, "powiadom", {{"tytul", "Atak"}, {"tresc", tresc}}), nullptr);
    EXPECT_EQ(platforma.powiadomienia, (std::vector<std::pair<std::string, std::string>>{{"Atak", tresc}}));
    EXPECT_TRUE(okno.kroki.empty());
}

TEST(PoleceniaStrony, NieudanyPushWracaDoStronyJakoZdarzenie) {
    PlatformaZapisujaca platforma;
    Polecenia polecenia = utworzPolecenia(platforma);
    OknoZapisujace& okno = platforma.okno_;
    // Nothing listens on port 1 of the loopback: the connection is refused.
    EXPECT_EQ(polecenia.wykonaj(okno, "wyslij_push", {{"url", "http://127.0.0.1:1/"}, {"ladunek", {{"topic", "t"}}}}),
              nullptr);
    EXPECT_EQ(polecenia.wykonaj(okno, "wyslij_push", {{"url", "niby-adres://x"}, {"ladunek", 7}}), nullptr);
    ASSERT_TRUE(platforma.wykonajKolejke(2));
    ASSERT_EQ(okno.zdarzenia.size(), 2u);
    for (const auto& [nazwa, dane] : okno.zdarzenia) {
        EXPECT_EQ(nazwa, "push-blad");
        ASSERT_TRUE(dane.is_string());
        EXPECT_EQ(dane.get<std::string>().rfind("nie udalo sie wyslac push: ", 0), 0u) << dane;
        EXPECT_GT(dane.get<std::string>().size(), std::string("nie udalo sie wyslac push: ").size());
    }
}

TEST(PlatformaUchwyt, DzialaDopokiPlatformaZyje) {
    auto platforma = std::make_unique<PlatformaZapisujaca>();
    Platforma::Uchwyt uchwyt = platforma->uchwyt();
    int wykonane = 0;
    uchwyt.naGlownymWatku([&](Platforma& p) {
        EXPECT_EQ(&p, platforma.get());
        ++wykonane;
    });
    ASSERT_TRUE(platforma->wykonajKolejke(1));
    EXPECT_EQ(wykonane, 1);
    platforma.reset();
    uchwyt.naGlownymWatku([&](Platforma&) { ++wykonane; });  // dropped
    EXPECT_EQ(wykonane, 1);
}

TEST(Polecenia, PrzegladarkaDostajeTylkoAdresyHttp) {
    for (const char* dobry : {"https://wojowia.pl/game.php?village=1&screen=place", "http://pl1.wojowia.pl/",
                              "HTTPS://wojowia.pl/"})
        EXPECT_TRUE(adresDoPrzegladarki(dobry)) << dobry;
    for (const char* zly : {"https://", "file:///etc/passwd", "javascript:alert(1)", "mailto:a@b.pl",
                            "tykacz://app/index.html", "https://wojowia.pl/a b", "https://wojowia.pl/\n", ""})
        EXPECT_FALSE(adresDoPrzegladarki(zly)) << zly;
}

TEST(ZasobyStrony, TylkoStronaMaPolitykeIIstnieje) {
    ZasobyStrony zasoby("/index.html", "<!doctype html><p>x", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=");
    Odpowiedz strona = zasoby.odpowiedz("/index.html");
    EXPECT_EQ(strona.status, 200);
    EXPECT_EQ(*strona.tresc, "<!doctype html><p>x");
    bool polityka = false;
    for (const auto& [nazwa, wartosc] : strona.naglowki) {
        if (nazwa == "Content-Security-Policy") {
            polityka = true;
            EXPECT_NE(wartosc.find("'sha256-AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA='"), std::string::npos);
        }
    }
    EXPECT_TRUE(polityka);
    for (const char* inna : {"/", "", "/index.html/", "/INDEX.HTML", "/../index.html"})
        EXPECT_EQ(zasoby.odpowiedz(inna).status, 404) << inna;
}

TEST(OsadzonaStrona, UszkodzonaNieJestRozpakowana) {
    const unsigned char smieci[] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_THROW(rozpakujStrone({smieci, sizeof(smieci), 100, ""}), std::runtime_error);
    // A wrong recorded size counts as damage too: the embedded page is whole or nothing.
    EXPECT_NO_THROW(rozpakujStrone(OSADZONA_STRONA));
    OsadzonaStrona krotsza = OSADZONA_STRONA;
    krotsza.rozmiarRozpakowany -= 1;
    EXPECT_THROW(rozpakujStrone(krotsza), std::runtime_error);
}

}  // namespace
}  // namespace tykacz::host
