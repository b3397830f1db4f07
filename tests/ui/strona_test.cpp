// The page controller's start in a document made from the page's own markup.

#include "ui/strona.h"

#include <gtest/gtest.h>

#include "tests/ui/falszywe_srodowisko.h"

namespace tykacz {
namespace {

using testy::FalszyweSrodowisko;

FalszyweSrodowisko dokumentStrony() {
    return FalszyweSrodowisko::zeZnacznikow(std::string(TYKACZ_KATALOG_TESTOW) + "/../narzedzia/tykacz/index.html");
}

struct PrzypadekSesji {
    const char* opis;
    bool odczytZawodzi;
    std::optional<std::string> zapisana;
    std::string motyw;
    std::string zoom;  // the root's style
    std::string nick;
    std::string wyprzedzenie;
    bool grupowanie;
};

void PrintTo(const PrzypadekSesji& p, std::ostream* os) { *os << p.opis; }

class StartStrony : public ::testing::TestWithParam<PrzypadekSesji> {};

TEST_P(StartStrony, PokazujePustyPlanZPolemWklejaniaIUstawieniamiSesji) {
    const auto& p = GetParam();
    auto s = dokumentStrony();
    ASSERT_TRUE(s.maElement("lista")) << "markup not found";
    s.odczytZawodzi = p.odczytZawodzi;
    if (p.zapisana) s.magazyn[std::string(KLUCZ_SESJI)] = *p.zapisana;

    Strona strona(s);
    strona.uruchom();

    EXPECT_FALSE(s.ukryty("wklejanie"));
    EXPECT_FALSE(s.ukryty("wejscie"));
    EXPECT_TRUE(s.ukryty("dodaj"));
    EXPECT_TRUE(s.ukryty("anuluj-wklejanie"));
    EXPECT_EQ(s.el("wczytaj").tekst, "Wczytaj");
    EXPECT_EQ(s.atrybut("wczytaj", "class"), "akcja akcja--glowna");
    for (const char* id : {"plan", "ustawienia", "pasek-zaznaczania", "pasek-gorny", "komunikat"})
        EXPECT_TRUE(s.ukryty(id)) << id;
    for (const char* id : {"przycisk-dodaj", "przycisk-zaznacz", "przycisk-ustawienia"})
        EXPECT_EQ(s.atrybut(id, "aria-pressed"), "false") << id;
    EXPECT_EQ(s.el("lista").html, "<li class=\"pusto\">Nic tu nie ma.</li>");

    EXPECT_EQ(s.korzen["data-motyw"], p.motyw);
    EXPECT_EQ(s.el("motyw").wartosc, p.motyw);
    EXPECT_EQ(s.korzen["style"], p.zoom);
    EXPECT_EQ(s.el("nick").wartosc, p.nick);
    EXPECT_EQ(s.el("wyprzedzenie").wartosc, p.wyprzedzenie);
    EXPECT_EQ(s.el("grupowanie").zaznaczony, p.grupowanie);

    ASSERT_EQ(s.wywolaniaHosta.size(), 1u);
    EXPECT_EQ(s.wywolaniaHosta[0].first, "ustaw_tooltip");
    EXPECT_EQ(s.wywolaniaHosta[0].second, (nlohmann::json{{"tekst", "Wojowia Alarm — brak rozkazów"}}));
    EXPECT_TRUE(s.nieznaneId.empty()) << "first unknown id: " << s.nieznaneId.front();
}

INSTANTIATE_TEST_SUITE_P(
    Sesje, StartStrony,
    ::testing::Values(
        PrzypadekSesji{"brak", false, std::nullopt, "ciemny", "", "", "01:00", false},
        PrzypadekSesji{"odczyt_zawodzi", true, R"({"motyw":"jasny"})", "ciemny", "", "", "01:00", false},
        PrzypadekSesji{"nie_json", false, "{\"motyw\":", "ciemny", "", "", "01:00", false},
        PrzypadekSesji{"tablica", false, "[1,2]", "ciemny", "", "", "01:00", false},
        PrzypadekSesji{"zle_typy", false,
                       R"({"motyw":5,"zoom":"duzy","grupowanie":"true","nick":7,"wyprzedzenieMs":"2"})",
                       "ciemny", "", "", "01:00", false},
        PrzypadekSesji{"nieznany_motyw_i_zoom_poza_zakresem", false, R"({"motyw":"rozowy","zoom":900})",
                       "ciemny", "zoom: 2", "", "01:00", false},
        PrzypadekSesji{"pelna", false,
                       R"({"motyw":"jasny","zoom":125,"grupowanie":true,"nick":"Ala","wyprzedzenieMs":150000})",
                       "jasny", "zoom: 1.25", "Ala", "02:30", true}),
    [](const auto& info) { return std::string(info.param.opis); });

TEST(StronaBezListy, NiczegoNiePodpina) {
    auto s = dokumentStrony();
    s.elementy.erase("lista");
    Strona strona(s);
    strona.uruchom();
    EXPECT_TRUE(s.rodzajeZdarzen.empty());
    EXPECT_TRUE(s.timery.empty());
    EXPECT_EQ(s.zmianyDokumentu, 0);
}

TEST(PetlaStrony, BezRozkazowTykniecieNiczegoNieRusza) {
    auto s = dokumentStrony();
    Strona strona(s);
    strona.uruchom();
    auto* petla = s.interwal();
    ASSERT_NE(petla, nullptr);
    EXPECT_EQ(petla->ms, 1000);
    const int przed = s.zmianyDokumentu;
    s.zegar += 5000;
    petla->co();
    EXPECT_EQ(s.zmianyDokumentu, przed);
    EXPECT_EQ(s.wywolaniaHosta.size(), 1u);
}

TEST(WidokiStrony, UstawieniaIPowrot) {
    auto s = dokumentStrony();
    Strona strona(s);
    strona.uruchom();

    s.zdarzenie("click", "przycisk-ustawienia");
    EXPECT_FALSE(s.ukryty("ustawienia"));
    EXPECT_TRUE(s.ukryty("wklejanie"));
    EXPECT_EQ(s.el("przycisk-ustawienia").tekst, "← Plan");
    EXPECT_EQ(s.atrybut("przycisk-ustawienia", "aria-pressed"), "true");

    s.zdarzenie("change", "motyw", "jasny");
    EXPECT_EQ(s.korzen["data-motyw"], "jasny");

    EXPECT_TRUE(s.zdarzenie("keydown", "", "", "Escape").zablokujDomyslne);
    EXPECT_TRUE(s.ukryty("ustawienia"));
    EXPECT_FALSE(s.ukryty("wklejanie"));
    EXPECT_EQ(s.el("przycisk-ustawienia").tekst, "⚙ Ustawienia");
    EXPECT_TRUE(s.nieznaneId.empty());
}

TEST(KomunikatyStrony, PotwierdzenieZnikaBladZostaje) {
    auto s = dokumentStrony();
    Strona strona(s);
    strona.uruchom();

    strona.pokazOk("Dodano 3.");
    EXPECT_FALSE(s.ukryty("komunikat"));
    EXPECT_EQ(s.atrybut("komunikat", "class"), "komunikat komunikat--ok");
    s.uplywCzasu();
    EXPECT_TRUE(s.ukryty("komunikat"));

    strona.pokazOk("Dodano 3.");
    strona.pokazBlad("Nie rozpoznano rozpiski.");
    s.uplywCzasu();
    EXPECT_FALSE(s.ukryty("komunikat"));
    EXPECT_EQ(s.el("komunikat").tekst, "Nie rozpoznano rozpiski.");
    EXPECT_EQ(s.atrybut("komunikat", "class"), "komunikat");
}

}  // namespace
}  // namespace tykacz
