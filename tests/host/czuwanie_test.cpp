// Keeping awake for the page's sends: which inhibitors a report holds, the
// wake timer, the time asleep, the command's arguments, and the rules between
// the page, the system's side (a stand-in) and the page's event after a wake;
// the start at login's file and Run value.

#include "dzwonki/czuwanie.h"
#include "linux/tozsamosc.h"
#include "zasady/zasady_windows.h"

#include "atrapy.h"
#include "pomocnik.h"

#include "ui/protokol_mostu.h"

#include <gtest/gtest.h>

namespace tykacz::host {
namespace {

// Builds a report with a fixed reason. Nothing to come is expressed as no alarm and an end of 0.
// With `push` the warning points at port 1 of the loopback, where a test that really sends it
// expects a refusal.
ZgloszenieCzuwania zgloszenie(std::optional<Chwila> alarm, Chwila koniec, bool nieUsypiaj = true, bool push = false) {
    ZgloszenieCzuwania z;
    z.nieUsypiaj = nieUsypiaj;
    z.alarm = alarm;
    z.koniec = koniec;
    z.powod = "Wysyłka o 03:12:40";
    if (push) z.ostrzezenie = ZgloszenieCzuwania::Ostrzezenie{"http://127.0.0.1:1/", nlohmann::json::object()};
    return z;
}

// The first flag follows the setting and the second the push warning, and both need an end later
// than now: an end equal to now already counts as passed. The wake time is the alarm less two
// minutes, so 600 000 ms ahead gives 480 000. It does not depend on the setting, and is left out
// unless it lies in the future; an alarm exactly two minutes away has none.
TEST(Czuwanie, BlokadyBudzenieISen) {
    const Chwila teraz = 1'000'000'000;
    struct Przypadek {
        const char* opis;
        ZgloszenieCzuwania z;
        Blokady blokady;
        std::optional<Chwila> budzenie;
    };
    const std::vector<Przypadek> przypadki{
        {"nothing coming", zgloszenie(std::nullopt, 0, true, true), {false, false}, std::nullopt},
        {"coming, setting on, push off", zgloszenie(teraz + 600'000, teraz + 660'000), {true, false}, teraz + 480'000},
        {"setting off, push on", zgloszenie(teraz + 600'000, teraz + 660'000, false, true), {false, true}, teraz + 480'000},
        // Ringing already: held to the send, no wake timer any more.
        {"alarm passed, send to come", zgloszenie(teraz - 1, teraz + 59'999, true, true), {true, true}, std::nullopt},
        {"alarm within two minutes", zgloszenie(teraz + BUDZENIE_PRZED_MS, teraz + 180'000), {true, false}, std::nullopt},
        {"last send passed", zgloszenie(teraz - 60'000, teraz, true, true), {false, false}, std::nullopt},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        EXPECT_EQ(blokadyCzuwania(p.z, teraz), p.blokady);
        EXPECT_EQ(chwilaBudzenia(p.z, teraz), p.budzenie);
    }
    // 8 040 000 ms is 2 h 14 min. An unknown or later start counts as no sleep, so the result
    // never goes negative here.
    EXPECT_EQ(czasSnu(teraz - 8'040'000, teraz), 8'040'000);
    EXPECT_EQ(czasSnu(std::nullopt, teraz), 0);
    EXPECT_EQ(czasSnu(teraz + 5, teraz), 0);  // the clock set back meanwhile
}

TEST(Czuwanie, ArgumentyPolecenia) {
    // A complete, valid set of arguments; the refusals below each start from a copy of it.
    const nlohmann::json dobre = {{"nieUsypiaj", true}, {"alarm", 5}, {"koniec", 9}, {"powod", "Wysyłka o 03:12:40"},
                                  {"ostrzezenie", {{"url", "https://ntfy.sh/"}, {"ladunek", {{"topic", "t"}}}}}};
    const ZgloszenieCzuwania z = zgloszenieZJson(dobre);
    EXPECT_EQ(z.alarm, 5);
    EXPECT_EQ(z.koniec, 9);
    ASSERT_TRUE(z.ostrzezenie);
    EXPECT_EQ(z.ostrzezenie->url, "https://ntfy.sh/");
    // Null is allowed for both times, and the warning may be missing altogether, unlike nieUsypiaj
    // at the end of this test.
    EXPECT_FALSE(zgloszenieZJson({{"nieUsypiaj", false}, {"alarm", nullptr}, {"koniec", nullptr}, {"powod", ""}})
                     .alarm.has_value());
    for (const auto& [pole, wartosc] : std::vector<std::pair<std::string, nlohmann::json>>{
             {"nieUsypiaj", "tak"}, {"alarm", "5"}, {"powod", 3}, {"ostrzezenie", "x"}, {"ostrzezenie", {{"url", 1}}}}) {
        // A fresh copy for each row, so that a refusal comes from the one field replaced and not
        // from an earlier row.
        nlohmann::json zle = dobre;
        zle[pole] = wartosc;
        EXPECT_THROW(zgloszenieZJson(zle), BladPolecenia) << pole << " " << wartosc;
    }
    nlohmann::json bez = dobre;
    bez.erase("nieUsypiaj");
    EXPECT_THROW(zgloszenieZJson(bez), BladPolecenia);
}

// The system's side as a recorder. Czuwacz takes ownership of it, so the records sit behind shared
// pointers that a test copies first and can go on reading after the hand-over.
class AtrapaCzuwania final : public Czuwanie {
public:
    struct Ustawienie {
        Blokady blokady;
        std::string kto, powod;
    };
    // Answers before returning, so a test can check the page's answer straight after the report.
    void ustaw(const Blokady& b, const std::string& kto, const std::string& powod, Wynik wynik) override {
        ustawienia->push_back({b, kto, powod});
        wynik(odmowa);
    }
    void pozwolZasnac() override { ++*pozwolenia; }
    void ustawBudzenie(std::optional<Chwila> kiedy) override { budzenia->push_back(kiedy); }

    std::shared_ptr<std::vector<Ustawienie>> ustawienia = std::make_shared<std::vector<Ustawienie>>();
    std::shared_ptr<int> pozwolenia = std::make_shared<int>(0);
    std::shared_ptr<std::vector<std::optional<Chwila>>> budzenia = std::make_shared<std::vector<std::optional<Chwila>>>();
    // Passed on as the outcome of each request; std::nullopt means the inhibitors were granted.
    std::optional<std::string> odmowa;
};

TEST(Czuwacz, RaportyBlokadySenIWybudzenie) {
    AtrapaPlatformy platforma;
    Chwila teraz = 1'000'000'000;
    // The clock is read through a reference, so changing `teraz` moves time for the object under
    // test. No HTTP client is given, as none of the reports here carries a warning.
    Czuwacz czuwacz(platforma, nullptr, [&] { return teraz; });
    std::vector<nlohmann::json> odpowiedzi;
    const auto odpowiedz = [&](Polecenia::Wynik w) { odpowiedzi.push_back(w.wartosc); };

    // No backend (no logind): refused, and said so.
    czuwacz.zglos(zgloszenie(teraz + 600'000, teraz + 660'000), odpowiedz);
    ASSERT_EQ(odpowiedzi.size(), 1u);
    EXPECT_EQ(odpowiedzi.back()["trzyma"], false);
    EXPECT_TRUE(odpowiedzi.back()["blad"].is_string());

    auto atrapa = std::make_unique<AtrapaCzuwania>();
    auto ustawienia = atrapa->ustawienia;
    auto pozwolenia = atrapa->pozwolenia;
    auto budzenia = atrapa->budzenia;
    czuwacz.ustawCzuwanie(std::move(atrapa));
    czuwacz.zglos(zgloszenie(teraz + 600'000, teraz + 660'000), odpowiedz);
    // Exactly one request: installing the system's side does not replay the report refused
    // earlier.
    ASSERT_EQ(ustawienia->size(), 1u);
    EXPECT_EQ(ustawienia->back().blokady, (Blokady{true, false}));
    EXPECT_EQ(ustawienia->back().kto, "Tykacz Wojowia");
    EXPECT_EQ(ustawienia->back().powod, "Wysyłka o 03:12:40");
    // Two minutes before the alarm: 600 000 less 120 000 ms.
    EXPECT_EQ(budzenia->back(), teraz + 480'000);
    EXPECT_EQ(odpowiedzi.back(), (nlohmann::json{{"trzyma", true}, {"blad", nullptr}}));

    // Sleep without push: the system may sleep at once; on waking the page
    // hears how long, and the inhibitors are asked for again.
    czuwacz.sen(true);
    EXPECT_EQ(*pozwolenia, 1);
    teraz += 8'040'000;
    czuwacz.sen(false);
    // The event is there without running the platform's queue, so sen sends it directly.
    ASSERT_EQ(platforma.okno_.zdarzenia.size(), 1u);
    EXPECT_EQ(platforma.okno_.zdarzenia[0],
              (std::pair<std::string, nlohmann::json>{"wybudzenie", {{"spalMs", 8'040'000}}}));
    // The clock now stands 7 380 000 ms past the end of that report, yet the request is made
    // again; only its having been made is checked here.
    EXPECT_EQ(ustawienia->size(), 2u);

    // Nothing coming: everything given back, no wake timer.
    czuwacz.zglos(zgloszenie(std::nullopt, 0), odpowiedz);
    EXPECT_EQ(ustawienia->back().blokady, (Blokady{false, false}));
    EXPECT_EQ(budzenia->back(), std::nullopt);
    // Not holding is no error in this case, because there was nothing to hold for.
    EXPECT_EQ(odpowiedzi.back()["trzyma"], false);
}

// The push itself reaching a receiver is the window test's (test_czuwanie.py).
TEST(Czuwacz, NieudaneOstrzezeniePrzedSnemTezPozwalaZasnac) {
    AtrapaPlatformy platforma;
    const Chwila teraz = 1'000'000'000;
    // A real client, since the refused connection itself is what this test needs.
    Czuwacz czuwacz(platforma, zapleczeSystemu().klientHttp(UstawieniaKlientaHttp{}), [&] { return teraz; });
    auto atrapa = std::make_unique<AtrapaCzuwania>();
    auto pozwolenia = atrapa->pozwolenia;
    czuwacz.ustawCzuwanie(std::move(atrapa));
    // Nothing listens on port 1 of the loopback: the connection is refused.
    czuwacz.zglos(zgloszenie(teraz + 600'000, teraz + 660'000, true, true), {});

    czuwacz.sen(true);
    // This cannot race with the network: the end of the push is handled by a function on the
    // main-thread queue, and that queue stands still until the next line runs it.
    EXPECT_EQ(*pozwolenia, 0);  // not before the push ended
    // Waits up to 30 seconds (3000 rounds of 10 ms) for that function, then runs it.
    ASSERT_TRUE(platforma.wykonajKolejke(1));
    // A failed push must still release the system, or it would be held awake until its own limit.
    // The page hears of the failure as an event.
    EXPECT_EQ(*pozwolenia, 1);
    ASSERT_EQ(platforma.okno_.zdarzenia.size(), 1u);
    EXPECT_EQ(platforma.okno_.zdarzenia[0].first, "push-blad");
}

TEST(Czuwanie, WpisAutostartuIWartoscUruchamiania) {
    const std::string wpis = linux_::wpisAutostartu(KONFIGURACJA, "/opt/moje gry/tykacz");
    // The newline in front of a searched text makes it match from the start of a line; the first
    // has none because it opens the file. The path holds a space, so Exec must quote it and leave
    // the switch outside the quotes.
    for (std::string_view linia : {"[Desktop Entry]\n", "\nType=Application\n", "\nName=Tykacz Wojowia\n",
                                   "\nExec=\"/opt/moje gry/tykacz\" --w-zasobniku\n", "\nIcon=pl.wojowia.tykacz\n"})
        EXPECT_NE(wpis.find(linia), std::string::npos) << linia;
    EXPECT_EQ(linux_::plikAutostartu("/home/gracz/.config"),
              std::filesystem::path("/home/gracz/.config/autostart/pl.wojowia.tykacz.desktop"));
    // The quotes are needed for the same reason: without them the command would break at the first
    // space.
    EXPECT_EQ(wartoscUruchamiania(R"(C:\Program Files\Tykacz Wojowia\tykacz.exe)"),
              R"("C:\Program Files\Tykacz Wojowia\tykacz.exe" --w-zasobniku)");
    // The Unix epoch is 11 644 473 600 s after Windows' (1601-01-01).
    EXPECT_EQ(czasPlikuWindows(0), 116'444'736'000'000'000);
    // Windows counts in steps of 100 ns, so 1000 ms adds 10 000 000.
    EXPECT_EQ(czasPlikuWindows(1'000), 116'444'736'010'000'000);
}

// The switch must match a whole argument, so the form with =tak does not turn it on, and unknown
// arguments before it do no harm.
TEST(Uruchomienie, PrzelacznikZasobnika) {
    EXPECT_FALSE(czytajSrodowisko({}).wZasobniku);
    EXPECT_TRUE(czytajSrodowisko({"--inny", "--w-zasobniku"}).wZasobniku);
    EXPECT_FALSE(czytajSrodowisko({"--w-zasobniku=tak"}).wZasobniku);
}

}  // namespace
}  // namespace tykacz::host
