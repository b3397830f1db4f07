// The host's platform-neutral parts: command dispatch and the page asset.
#include "platforma.hpp"
#include "polecenia.hpp"
#include "strona.hpp"

#include <gtest/gtest.h>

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
