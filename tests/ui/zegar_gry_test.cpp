// The game server's clock in the page: the settings line, the top bar's
// warning and its one action, and the page's clock following the game's with
// every alarm ringing once, with the fake environment's clocks.
#include "ui/strona.h"
#include "ui/zegar_gry.h"

#include <gtest/gtest.h>

#include "tests/ui/pomocnik.h"

using namespace tykacz::ui;

namespace tykacz {
namespace {

using namespace testy;

TEST(OpisZegara, KierunekBladISprawdzenie) {
    const Chwila o1042 = chwilaLokalna(2026, 12, 15, 10, 42, 5);
    struct Przypadek {
        Chwila przesuniecie, niepewnosc;
        const char* opis;
        bool ostrzezenie;
    } przypadki[] = {
        {-3'240, 300, "Zegar komputera: spieszy się o 3,2 s względem serwera gry (±0,3 s, sprawdzono 10:42)", true},
        {7'400, 40, "Zegar komputera: późni się o 7,4 s względem serwera gry (±0,0 s, sprawdzono 10:42)", true},
        {700, 300, "Zegar komputera: późni się o 0,7 s względem serwera gry (±0,3 s, sprawdzono 10:42)", false},
        {-499, 100, "Zegar komputera: zgodny z serwerem gry (±0,1 s, sprawdzono 10:42)", false},
        // Within the error the direction is unknown: no warning however large.
        {1'200, 1'300, "Zegar komputera: zgodny z serwerem gry (±1,3 s, sprawdzono 10:42)", false},
        {-1'000, 200, "Zegar komputera: spieszy się o 1,0 s względem serwera gry (±0,2 s, sprawdzono 10:42)", true},
    };
    for (const auto& p : przypadki) {
        const ZegarGry z{{p.przesuniecie, p.niepewnosc, 5}, o1042};
        EXPECT_EQ(opisZegara(z, false), p.opis) << p.przesuniecie;
        EXPECT_EQ(opisZegara(z, true), p.opis) << p.przesuniecie;
        EXPECT_EQ(ostrzegacOZegarze(z, false), p.ostrzezenie) << p.przesuniecie;
        EXPECT_FALSE(ostrzegacOZegarze(z, true)) << "following the game's clock fixes it";
        EXPECT_EQ(poprawkaZegara(z, true), p.przesuniecie);
        EXPECT_EQ(poprawkaZegara(z, false), 0);
    }
    EXPECT_EQ(opisZegara(std::nullopt, false), "");
    // Ticked with nothing measured (offline): the setting says it does nothing yet.
    EXPECT_EQ(opisZegara(std::nullopt, true),
              "Zegara gry nie udało się jeszcze zmierzyć — alarmy idą według zegara komputera.");
    EXPECT_FALSE(ostrzegacOZegarze(std::nullopt, false));
    EXPECT_EQ(poprawkaZegara(std::nullopt, true), 0);
}

TEST(PomiarZegara, GodzinaSkokWsteczAlboNaprzodNieCzesciejNizCoMinute) {
    constexpr Chwila T = PRZED_FEJKIEM;
    struct Przypadek {
        std::optional<Chwila> tik, pomiar;
        Chwila teraz;
        bool trzeba;
    } przypadki[] = {
        {std::nullopt, std::nullopt, T, true},                          // none yet
        {T - 1'000, T - MS_GODZINA + 1'000, T, false},                  // a tick on time
        {T - 1'000, T - MS_GODZINA, T, true},                           // an hour since
        {T - 1'000 + 4'000, T - 10'000, T, false},                      // 4 s back: within the jitter
        {T + 30'000, T - 10'000, T, true},                              // set back: at once
        {T + 30'000, T + 20'000, T, true},                              // set back past the last measurement
        {T - 61'000, T - 61'000, T, true},                              // late by a minute, a minute since
        {T - 61'000, T - 30'000, T, false},                             // late again within the minute: no more requests
        {T - 7'000, T - 59'000, T, false},
        {T - 7'000, T - 60'000, T, true},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(ui::trzebaZmierzyc(p.tik, p.pomiar, p.teraz, 1'000), p.trzeba)
            << (p.tik ? *p.tik - T : 0) << " " << (p.pomiar ? *p.pomiar - T : 0);
}

TEST(OcenaZegaraZHosta, TylkoPelnaOdpowiedz) {
    EXPECT_EQ(ocenaZJson(Json{{"przesuniecie", -3000}, {"niepewnosc", 250}, {"probki", 4}}),
              (swiat::OcenaZegara{-3000, 250, 4}));
    for (const Json& zla : {Json(nullptr), Json("7400"), Json{{"przesuniecie", 7400}},
                            Json{{"przesuniecie", 7.4}, {"niepewnosc", 250}, {"probki", 4}},
                            Json{{"przesuniecie", 7400}, {"niepewnosc", -1}, {"probki", 4}},
                            Json{{"przesuniecie", 7400}, {"niepewnosc", 250}, {"probki", 0}}})
        EXPECT_FALSE(ocenaZJson(zla)) << zla.dump();
}

// The page in the host with the sample table; the host's measurements are
// answered by the test.
class ZegarGryWHoscie : public ::testing::Test {
protected:
    void uruchom(bool wedlugZegaraGry) {
        s.host = true;
        s.zegar = PRZED_FEJKIEM;
        s.zegarAudio = 0.0;
        s.odroczonePolecenia.insert("zmierz_zegar_gry");
        strona = uruchomZSesja(s, {{"tekst", przyklad("tabela.txt")}, {"zegarGry", wedlugZegaraGry}});
    }
    // Answers every measurement asked so far with `wynik`.
    void odpowiedz(const Json& wynik) {
        ASSERT_FALSE(s.odroczone.empty());
        for (auto& o : std::exchange(s.odroczone, {})) {
            EXPECT_EQ(o.argumenty, (nlohmann::json{{"adres", "https://pl231.wojowia.pl/"}}));
            o.po(true, wynik);
        }
    }
    void tyknij(Chwila t) {
        s.zegar = t;
        strona->tik();
    }
    static Json ocena(Chwila przesuniecie) { return {{"przesuniecie", przesuniecie}, {"niepewnosc", 300}, {"probki", 5}}; }

    AtrapaSrodowiska s = dokumentStrony();
    std::unique_ptr<Strona> strona;
};

TEST_F(ZegarGryWHoscie, OstrzezenieWPaskuZostajeAzZegarySieZgodzaAlboStronaIdzieZaGra) {
    uruchom(false);
    EXPECT_TRUE(s.ukryty("zegar-komputera"));  // nothing measured, nothing said
    odpowiedz(ocena(7'400));
    EXPECT_FALSE(s.ukryty("zegar-komputera"));
    EXPECT_TRUE(s.el("zegar-komputera").tekst.starts_with("Zegar komputera: późni się o 7,4 s względem serwera gry (±0,3 s"));
    EXPECT_FALSE(s.ukryty("pasek-gorny"));
    EXPECT_NE(s.el("pasek-gorny").html.find("⚠ Zegar komputera późni się o 7,4 s"), std::string::npos);

    // A failed measurement keeps the last estimate and the warning.
    tyknij(PRZED_FEJKIEM + MS_GODZINA);
    odpowiedz(nullptr);
    EXPECT_NE(s.el("pasek-gorny").html.find("⚠ Zegar komputera"), std::string::npos);
    tyknij(PRZED_FEJKIEM + 2 * MS_GODZINA);
    odpowiedz(ocena(-900));
    EXPECT_EQ(s.el("pasek-gorny").html.find("⚠ Zegar komputera"), std::string::npos);
    EXPECT_TRUE(s.el("zegar-komputera").tekst.starts_with("Zegar komputera: spieszy się o 0,9 s"));

    tyknij(PRZED_FEJKIEM + 3 * MS_GODZINA);
    odpowiedz(ocena(-3'000));
    ASSERT_NE(s.el("pasek-gorny").html.find("pasek-gorny__wedlug-gry"), std::string::npos);
    s.kliknijWSrodku("pasek-gorny", "pasek-gorny__wedlug-gry");
    EXPECT_TRUE(strona->stan().wedlugZegaraGry);
    EXPECT_TRUE(s.el("zegar-gry").zaznaczony);
    EXPECT_EQ(s.el("pasek-gorny").html.find("⚠ Zegar komputera"), std::string::npos);
    EXPECT_EQ(nlohmann::json::parse(s.magazyn.at("rozpiska:sesja"))["zegarGry"], true);
}

TEST_F(ZegarGryWHoscie, WedlugZegaraGryPunktDzwoniWSekundzieGryRaz) {
    uruchom(true);
    EXPECT_TRUE(strona->stan().wedlugZegaraGry);
    odpowiedz(ocena(7'400));  // the game is 7.4 s ahead of this computer
    tyknij(PRZED_FEJKIEM + 1'000);
    tyknij(ALARM_FEJKA - 7'400 - 1'000);  // a jump: measured again
    EXPECT_TRUE(s.tony.empty());
    tyknij(ALARM_FEJKA - 7'400);
    ASSERT_EQ(s.tony.size(), 4u);

    // The new estimate moves the clock back past the alarm's second: it does not ring again.
    odpowiedz(ocena(5'000));
    tyknij(ALARM_FEJKA - 5'000 - 1'000);
    tyknij(ALARM_FEJKA - 5'000);
    EXPECT_EQ(s.tony.size(), 4u);
}

TEST_F(ZegarGryWHoscie, NowaOcenaPrzeskakujacaAlarmNiePomijaGo) {
    uruchom(true);
    odpowiedz(ocena(0));
    tyknij(PRZED_FEJKIEM + 1'000);
    tyknij(ALARM_FEJKA - 10'000);  // a jump: measured again
    EXPECT_TRUE(s.tony.empty());
    // The game turns out 20 s ahead: the alarm's second is jumped over, and it rings at once.
    odpowiedz(ocena(20'000));
    EXPECT_EQ(s.tony.size(), 4u);
    tyknij(ALARM_FEJKA - 9'000);
    EXPECT_EQ(s.tony.size(), 4u);
}

TEST(ZegarGryPozaHostem, NiczegoNieMierzyIZegarJestKomputera) {
    auto s = dokumentStrony();
    s.zegar = PRZED_FEJKIEM;
    auto strona = uruchomZSesja(s, {{"tekst", przyklad("tabela.txt")}, {"zegarGry", true}});
    strona->tik();
    for (const auto& [nazwa, argumenty] : s.wywolaniaHosta) EXPECT_NE(nazwa, "zmierz_zegar_gry");
    // The setting is on and cannot work: it says so rather than nothing.
    EXPECT_FALSE(s.ukryty("zegar-komputera"));
    EXPECT_EQ(s.el("zegar-komputera").tekst, BRAK_POMIARU_ZEGARA);
}

}  // namespace
}  // namespace tykacz
