// The tray's menu, the close rule that depends on the tray, the identity's
// failure line and the desktop entry's Exec value.
#include "atrapy.h"
#include "linux/tozsamosc.h"
#include "pulpit/powiadomienia.h"
#include "pulpit/zasobnik.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace tykacz::host {
namespace {

using Kroki = std::vector<std::string>;

TEST(MenuZasobnika, PokazPrzywracaBezWierzchuZakonczKonczyZeZerem) {
    EXPECT_EQ(OPIS_ZASOBNIKA.id, "tykacz");
    EXPECT_EQ(OPIS_ZASOBNIKA.podpowiedz, "Tykacz do rozpisek");
    ASSERT_EQ(OPIS_ZASOBNIKA.menu.size(), 2u);
    EXPECT_EQ(OPIS_ZASOBNIKA.menu[0].tekst, "Pokaż");
    EXPECT_EQ(OPIS_ZASOBNIKA.menu[1].tekst, "Zakończ");

    struct Przypadek {
        PozycjaZasobnika pozycja;
        Kroki kroki;
        std::optional<int> zakonczono;
    };
    const Przypadek przypadki[] = {
        {PozycjaZasobnika::Pokaz, {"przywroc", "pokaz", "fokus"}, std::nullopt},
        {PozycjaZasobnika::Zakoncz, {}, 0},
    };
    for (const auto& p : przypadki) {
        AtrapaPlatformy platforma;
        wybranoZMenu(platforma, p.pozycja);
        EXPECT_EQ(platforma.okno_.kroki, p.kroki) << static_cast<int>(p.pozycja);
        EXPECT_EQ(platforma.zakonczono, p.zakonczono) << static_cast<int>(p.pozycja);
    }
    // Without a window "Pokaż" does nothing.
    AtrapaPlatformy bezOkna;
    bezOkna.oknoIstnieje = false;
    wybranoZMenu(bezOkna, PozycjaZasobnika::Pokaz);
    EXPECT_TRUE(bezOkna.okno_.kroki.empty());
}

// The deciding question is whether the icon is visible, not whether a tray object exists: a hidden
// window without an icon would leave the user no way back to it. A null tray is a valid argument
// and counts as not visible.
TEST(ZamkniecieOkna, ZZasobnikiemChowaBezNiegoPyta) {
    AtrapaZasobnika widoczny, niewidoczny;
    niewidoczny.widac = false;
    struct Przypadek {
        const char* opis;
        const Zasobnik* zasobnik;
        Kroki kroki;
    };
    const Przypadek przypadki[] = {
        {"tray shows the icon", &widoczny, {"ukryj"}},
        {"icon not shown", &niewidoczny, {"zapytaj"}},
        {"no tray at all", nullptr, {"zapytaj"}},
    };
    for (const auto& p : przypadki) {
        AtrapaPlatformy platforma;
        ProsbaZamkniecia prosba;
        zamknijOkno(platforma, platforma.okno_, prosba, p.zasobnik);
        // The close request is cancelled in all three cases, also when the window is only hidden,
        // and the program does not end before an answer comes.
        EXPECT_TRUE(prosba.anulowana()) << p.opis;
        EXPECT_EQ(platforma.okno_.kroki, p.kroki) << p.opis;
        EXPECT_FALSE(platforma.zakonczono) << p.opis;
    }
}

// The answer comes later than the question: zamknijOkno only asks and returns, and the test then
// calls the stored callback itself. The callback gets the index of the chosen answer, or no value
// when the question was dismissed.
TEST(ZamkniecieOkna, OdpowiedzNaPytanie) {
    const Pytanie& pytanie = PYTANIE_BEZ_ZASOBNIKA;
    ASSERT_EQ(pytanie.odpowiedzi.size(), 2u);
    // The default is the harmless answer, which keeps the program running; the other one has to
    // say that alarms will stop.
    EXPECT_EQ(pytanie.domyslna, 0u);
    EXPECT_NE(pytanie.odpowiedzi[1].find("alarmy przestaną dzwonić"), std::string::npos);

    struct Przypadek {
        const char* opis;
        std::optional<std::size_t> wybor;
        bool oknoJest;
        Kroki kroki;  // after the question
        std::optional<int> zakonczono;
    };
    // Index 0 minimizes and index 1 ends the program. In the last case index 0 finds no window, so
    // nothing may be called on it.
    const Przypadek przypadki[] = {
        {"default keeps it, minimized", 0, true, {"minimalizuj"}, std::nullopt},
        {"the other ends with 0", 1, true, {}, 0},
        {"dismissed changes nothing", std::nullopt, true, {}, std::nullopt},
        {"window gone meanwhile", 0, false, {}, std::nullopt},
    };
    for (const auto& p : przypadki) {
        AtrapaPlatformy platforma;
        ProsbaZamkniecia prosba;
        zamknijOkno(platforma, platforma.okno_, prosba, nullptr);
        ASSERT_EQ(platforma.okno_.pytania.size(), 1u) << p.opis;
        EXPECT_EQ(platforma.okno_.pytania[0].first.tytul, pytanie.tytul) << p.opis;
        // Drops the "zapytaj" step, so that the comparison below sees only what the answer caused.
        platforma.okno_.kroki.clear();
        // Set between question and answer, since the callback has to look at the window's state
        // when it runs, not when it was made.
        platforma.oknoIstnieje = p.oknoJest;
        platforma.okno_.pytania[0].second(p.wybor);
        EXPECT_EQ(platforma.okno_.kroki, p.kroki) << p.opis;
        EXPECT_EQ(platforma.zakonczono, p.zakonczono) << p.opis;
    }
}

TEST(Tozsamosc, NieudanaRejestracjaToJednaLiniaIStartTrwaDalej) {
    std::ostringstream bledy;
    // The error stream is redirected into a string and put back before that string is destroyed;
    // otherwise std::cerr would keep a dangling buffer.
    std::streambuf* dawny = std::cerr.rdbuf(bledy.rdbuf());
    zarejestrujTozsamoscLubZglos([](const KonfiguracjaAplikacji&) { throw std::runtime_error("brak miejsca"); },
                                 KONFIGURACJA);
    // A successful registration must print nothing. Both calls write to the same buffer, so the
    // exact comparison below also proves this.
    zarejestrujTozsamoscLubZglos([](const KonfiguracjaAplikacji&) {}, KONFIGURACJA);
    std::cerr.rdbuf(dawny);
    EXPECT_EQ(bledy.str(), "nie udalo sie zarejestrowac tozsamosci powiadomien: brak miejsca\n");
}

TEST(WpisPulpitu, ExecCytujeIUnikaTakJakCzytaGoPulpit) {
    struct Przypadek {
        std::string_view program;
        std::string_view exec;  // as it stands in the file
    };
    // Two layers of escaping add up. Inside quotes a quote, dollar, backtick or backslash gets a
    // backslash, then the file's string rule doubles each backslash: one in the path becomes two,
    // then four. A percent sign is doubled without needing quotes, and Polish letters pass
    // unchanged.
    const Przypadek przypadki[] = {
        {"/usr/bin/tykacz", "/usr/bin/tykacz"},
        {"/opt/moje gry/tykacz", R"("/opt/moje gry/tykacz")"},
        {"/opt/100%/tykacz", "/opt/100%%/tykacz"},
        {"/opt/a\"b $c/t", R"("/opt/a\\"b \\$c/t")"},
        {"/opt/a\\b", R"("/opt/a\\\\b")"},
        {"/opt/`x`;y", R"("/opt/\\`x\\`;y")"},
        {"/opt/zażółć/tykacz", "/opt/zażółć/tykacz"},
    };
    for (const auto& p : przypadki) EXPECT_EQ(linux_::wartoscExec(p.program), p.exec) << p.program;

    const std::string wpis = linux_::wpisPulpitu(KONFIGURACJA, "/opt/moje gry/tykacz", "pl.wojowia.tykacz");
    for (std::string_view linia : {"[Desktop Entry]\n", "\nType=Application\n", "\nName=Tykacz Wojowia\n",
                                   "\nExec=\"/opt/moje gry/tykacz\"\n", "\nIcon=pl.wojowia.tykacz\n",
                                   "\nStartupWMClass=pl.wojowia.tykacz\n"})
        EXPECT_NE(wpis.find(linia), std::string::npos) << linia;
}

// From <prefix>/bin/<program> the check derives <prefix>/share, which must be among the given data
// folders and hold the desktop entry.
TEST(WpisPulpitu, ZainstalowanyTylkoGdyFolderShareTegoPrefiksuMaWpis) {
    // The process number in the name keeps parallel runs out of each other's folders.
    const auto korzen = std::filesystem::temp_directory_path() / ("tykacz-wpis-" + std::to_string(::getpid()));
    std::filesystem::remove_all(korzen);
    std::filesystem::create_directories(korzen / "usr/share/applications");
    std::ofstream(korzen / "usr/share/applications/pl.wojowia.tykacz.desktop") << "[Desktop Entry]\n";
    std::filesystem::create_directories(korzen / "opt/share/applications");
    struct Przypadek {
        std::string program;
        std::vector<std::filesystem::path> katalogi;
        bool zainstalowany;
    };
    const std::string k = korzen.string();
    // Paths are compared after normalizing, so "bin/../bin" and a trailing slash still match, and
    // a folder that does not exist is passed over. An entry under the real /usr/share does not
    // count for a program in the temporary prefix.
    const Przypadek przypadki[] = {
        {k + "/usr/bin/tykacz", {k + "/usr/share"}, true},
        {k + "/usr/bin/tykacz", {"/nie/ma", k + "/usr/share/"}, true},
        {k + "/usr/bin/../bin/tykacz", {k + "/usr/share"}, true},
        {k + "/usr/bin/tykacz", {}, false},
        {k + "/usr/bin/tykacz", {"/usr/share"}, false},             // another prefix's entry
        {k + "/usr/lib/tykacz", {k + "/usr/share"}, false},         // not run from bin
        {k + "/opt/bin/tykacz", {k + "/opt/share"}, false},         // share without the entry
        {k + "/build/host/tykacz", {k + "/usr/share"}, false},      // a build tree
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(linux_::wpisZainstalowany(KONFIGURACJA, p.program, p.katalogi), p.zainstalowany) << p.program;
    std::filesystem::remove_all(korzen);
}

}  // namespace
}  // namespace tykacz::host
