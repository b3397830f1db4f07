// Keeping the computer awake for the sends: which alarm the host hears of,
// what it is told, the settings line and the note after a sleep; then the
// page inside the host telling it as the plan changes.

#include "ui/czuwanie.h"

#include <gtest/gtest.h>

#include "tests/pomocnik.h"
#include "tests/ui/pomocnik.h"

using namespace tykacz::ui;

namespace tykacz {
namespace {

using namespace testy;
using nlohmann::json;

TEST(Czuwanie, KtoryAlarmIDoKiedy) {
    const Chwila teraz = lok("2026-12-15 22:00:00");
    auto zrobiony = punkt(9, "2026-12-15 22:30:00");
    zrobiony.status = rozpiska::Status::zrobiony;
    struct Przypadek {
        const char* opis;
        std::vector<rozpiska::Rozkaz> rozkazy;
        std::optional<Chwila> alarm;  // none: nothing holds
        Chwila koniec;
    };
    const std::vector<Przypadek> przypadki{
        {"empty plan", {}, std::nullopt, 0},
        {"only done and past orders", {zrobiony, punkt(2, "2026-12-15 21:59:59")}, std::nullopt, 0},
        {"beyond twelve hours", {punkt(1, "2026-12-16 10:01:01")}, std::nullopt, 0},
        // The alarm is a minute before; the twelve hours count from it.
        {"just inside the horizon", {punkt(1, "2026-12-16 10:01:00")}, lok("2026-12-16 10:00:00"),
         lok("2026-12-16 10:01:00")},
        // A window rings a minute before its end, never before it opens; an
        // order already ringing still holds until its send.
        {"window and ringing point",
         {okno(1, "2026-12-15 23:00:00", "2026-12-15 23:00:30"), punkt(2, "2026-12-15 22:00:30"),
          punkt(3, "2026-12-16 05:00:00")},
         lok("2026-12-15 21:59:30"), lok("2026-12-16 05:00:00")},
        {"window alarm at its opening", {okno(1, "2026-12-15 23:00:00", "2026-12-15 23:00:30")},
         lok("2026-12-15 23:00:00"), lok("2026-12-15 23:00:30")},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const Czuwanie c = czuwanie(p.rozkazy, teraz, {});
        EXPECT_EQ(c.alarm, p.alarm);
        EXPECT_EQ(c.koniec, p.koniec);
    }
}

TEST(Czuwanie, ZgloszenieZPowodemIOstrzezeniem) {
    auto r = punkt(4, "2026-12-16 03:12:40");
    r.typ = "OFF";
    r.cel = "503|504";
    r.url = "https://pl231.wojowia.pl/game.php?screen=place";
    const Czuwanie c = czuwanie({r}, lok("2026-12-16 01:00:00"), {});
    EXPECT_EQ(c.opis, "#4 OFF → 503|504");

    const json bezPush = json::parse(zgloszenieCzuwania(c, true, sygnal::USTAWIENIA_DOMYSLNE).dump());
    EXPECT_EQ(bezPush, (json{{"nieUsypiaj", true}, {"alarm", lok("2026-12-16 03:11:40")},
                             {"koniec", lok("2026-12-16 03:12:40")}, {"powod", "Wysyłka o 03:12:40"},
                             {"ostrzezenie", nullptr}}));

    const sygnal::UstawieniaPush push{true, "wojowia-abc", "https://ntfy.example/"};
    const json z = json::parse(zgloszenieCzuwania(c, false, push).dump());
    EXPECT_EQ(z["nieUsypiaj"], false);
    EXPECT_EQ(z["ostrzezenie"]["url"], "https://ntfy.example/");
    const json& ladunek = z["ostrzezenie"]["ladunek"];
    EXPECT_EQ(ladunek["message"], "Komputer zasypia, a wysyłka o 03:12:40 (#4 OFF → 503|504)");
    EXPECT_EQ(ladunek["priority"], 5);
    EXPECT_EQ(ladunek["click"], r.url);

    // Nothing coming: every member but the setting is empty.
    EXPECT_EQ(json::parse(zgloszenieCzuwania({}, true, push).dump()),
              (json{{"nieUsypiaj", true}, {"alarm", nullptr}, {"koniec", nullptr}, {"powod", ""}, {"ostrzezenie", nullptr}}));
}

TEST(Czuwanie, LiniaUstawienIOpisSnu) {
    Czuwanie c;
    c.alarm = lok("2026-12-16 03:11:40");
    c.wysylka = lok("2026-12-16 03:12:40");
    c.koniec = lok("2026-12-16 04:20:00");
    const OdpowiedzCzuwania trzyma{true, std::nullopt};
    EXPECT_EQ(liniaCzuwania(true, c, trzyma), "Komputer nie zaśnie do 04:20 (ostatnia wysyłka)");
    EXPECT_EQ(liniaCzuwania(true, c, OdpowiedzCzuwania{false, "Access denied"}),
              "System nie pozwolił wstrzymać usypiania: Access denied");
    EXPECT_EQ(liniaCzuwania(true, {}, OdpowiedzCzuwania{false, std::nullopt}),
              "Żadnej wysyłki w ciągu 12 godzin — komputer może zasnąć.");
    EXPECT_EQ(liniaCzuwania(false, c, trzyma), "");
    EXPECT_EQ(liniaCzuwania(true, c, std::nullopt), "");

    for (const auto& [ms, tekst] : std::vector<std::pair<Chwila, std::string>>{
             {-5, "Komputer spał chwilę"}, {59'999, "Komputer spał chwilę"}, {60'000, "Komputer spał 1 min"},
             {3'600'000, "Komputer spał 1 h"}, {(2 * 60 + 14) * 60'000 + 59'999, "Komputer spał 2 h 14 min"}})
        EXPECT_EQ(opisSnu(ms), tekst) << ms;
}

// The sample table at PRZED_FEJKIEM: the fake rings first (22:40:03, sent at
// 22:41:03), the support's window is the last send (8:00 the next morning).
TEST(CzuwanieWHoscie, StronaMowiHostowiCoNadchodzi) {
    StronaTestowa t(true, true);
    t.s.zdarzenie("click", "przycisk-ustawienia");
    EXPECT_FALSE(t.s.ukryty("ustawienia-hosta"));
    EXPECT_TRUE(t.s.el("nie-usypiaj").zaznaczony);
    EXPECT_FALSE(t.s.el("po-zalogowaniu").zaznaczony);
    // Off in the session, the start only looks at the login start.
    ASSERT_FALSE(t.s.wywolaniaCzuwania.empty());
    EXPECT_EQ(t.s.wywolaniaCzuwania.front(), (std::pair<std::string, json>{"uruchamiaj_po_zalogowaniu", json::object()}));

    const auto ostatnie = [&] { return t.s.wywolaniaCzuwania.back(); };
    EXPECT_EQ(ostatnie().first, "czuwaj");
    EXPECT_EQ(ostatnie().second["alarm"], ALARM_FEJKA);
    EXPECT_EQ(ostatnie().second["powod"], "Wysyłka o 22:41:03");
    EXPECT_EQ(ostatnie().second["koniec"], lok("2026-12-16 08:00:00"));
    EXPECT_EQ(t.s.el("czuwanie").tekst, "Komputer nie zaśnie do 08:00 (ostatnia wysyłka)");

    // A second that changes nothing tells nothing.
    const auto ile = t.s.wywolaniaCzuwania.size();
    t.strona->tik();
    EXPECT_EQ(t.s.wywolaniaCzuwania.size(), ile);

    // The setting off: stored, told, and the line goes.
    t.s.przelacz("nie-usypiaj", false);
    EXPECT_EQ(json::parse(t.s.magazyn.at("rozpiska:sesja"))["nieUsypiaj"], false);
    EXPECT_EQ(ostatnie().second["nieUsypiaj"], false);
    EXPECT_TRUE(t.s.ukryty("czuwanie"));

    // The system refused: the line says so.
    t.s.odpowiedzCzuwania = json{{"trzyma", false}, {"blad", "Permission denied"}};
    t.s.przelacz("nie-usypiaj", true);
    EXPECT_EQ(t.s.el("czuwanie").tekst, "System nie pozwolił wstrzymać usypiania: Permission denied");

    // The login start switched on is told at once and stored.
    t.s.przelacz("po-zalogowaniu", true);
    EXPECT_EQ(ostatnie(), (std::pair<std::string, json>{"uruchamiaj_po_zalogowaniu", {{"wlaczony", true}}}));
    EXPECT_EQ(json::parse(t.s.magazyn.at("rozpiska:sesja"))["poZalogowaniu"], true);

    // Every order done: nothing coming, the host lets go.
    t.s.zdarzenie("click", "przycisk-zaznacz");
    t.s.zdarzenie("click", "zazn-wszystkie");
    t.s.zdarzenie("click", "zazn-zrobione");
    EXPECT_EQ(ostatnie().second["alarm"], nullptr);
}

// The installer's choice shows as the setting; one on is written again at
// start (the program may have moved).
TEST(CzuwanieWHoscie, StartPoZalogowaniuTakJakJestWSystemie) {
    AtrapaSrodowiska s = dokumentStrony();
    s.host = true;
    s.autostart = true;
    auto strona = uruchom(s);
    EXPECT_TRUE(s.el("po-zalogowaniu").zaznaczony);
    EXPECT_TRUE(strona->stan().poZalogowaniu);

    poRestarcie(s);
    s.wywolaniaCzuwania.clear();
    s.magazyn["rozpiska:sesja"] = json{{"tekst", ""}, {"poZalogowaniu", true}}.dump();
    strona = uruchom(s);
    EXPECT_EQ(s.wywolaniaCzuwania.front(), (std::pair<std::string, json>{"uruchamiaj_po_zalogowaniu", {{"wlaczony", true}}}));
}

TEST(CzuwanieWHoscie, PoWybudzeniuPasekMowiIleSpalKomputer) {
    StronaTestowa t(true, true);
    ASSERT_TRUE(t.s.sluchaczeHosta.count("wybudzenie"));
    t.s.sluchaczeHosta["wybudzenie"](Json{{"spalMs", (2 * 60 + 14) * 60'000}});
    EXPECT_NE(t.s.el("pasek-gorny").html.find("Komputer spał 2 h 14 min"), std::string::npos);
    // A quarter of an hour later the note is gone.
    t.s.zegar += NOTKA_SNU_MS;
    t.strona->odswiezWidok();
    EXPECT_EQ(t.s.el("pasek-gorny").html.find("Komputer spał"), std::string::npos);
}

TEST(CzuwanieWHoscie, PozaHostemUkryteINicNieMowi) {
    StronaTestowa t(true, false);
    t.s.zdarzenie("click", "przycisk-ustawienia");
    EXPECT_TRUE(t.s.ukryty("ustawienia-hosta"));
    EXPECT_TRUE(t.s.wywolaniaCzuwania.empty());
}

}  // namespace
}  // namespace tykacz
