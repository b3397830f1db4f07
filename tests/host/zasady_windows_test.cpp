#include "zasady/zasady_windows.h"

#include "pulpit/ikona.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tykacz::host {
namespace {

TEST(RuntimeWebView2, NajnowszaWersjaZDllZeWszystkichZrodel) {
    const std::string dll = "\\EBWebView\\x64\\EmbeddedBrowserWebView.dll";
    const std::string app = "C:\\Program Files (x86)\\Microsoft\\EdgeWebView\\Application";
    struct Przypadek {
        const char* opis;
        ZrodlaRuntime zrodla;
        std::vector<std::string> pliki;  // the DLLs that exist
        std::optional<std::string> biblioteka;
    };
    const Przypadek przypadki[] = {
        {"nothing registered", {}, {}, std::nullopt},
        {"pv and location", {.klienci = {{"120.0.2210.91", "C:\\R\\"}}}, {"C:\\R\\120.0.2210.91" + dll},
         "C:\\R\\120.0.2210.91" + dll},
        {"location missing", {.klienci = {{"120.0.2210.91", ""}}}, {app + "\\120.0.2210.91" + dll}, std::nullopt},
        {"EBWebView alone", {.stany = {app + "\\121.0.2277.128\\"}}, {app + "\\121.0.2277.128" + dll},
         app + "\\121.0.2277.128" + dll},
        {"the default folder alone", {.katalogDomyslny = app, .wersjeDomyslne = {"SetupMetrics", "119.0.2151.97"}},
         {app + "\\119.0.2151.97" + dll}, app + "\\119.0.2151.97" + dll},
        {"uninstalled, malformed, older than the interfaces need",
         {.klienci = {{"0.0.0.0", "C:\\R"}, {"120.0.1", "C:\\R"}, {"1.2.3.4 ", "C:\\R"}, {"92.0.902.48", "C:\\R"}}},
         {"C:\\R\\0.0.0.0" + dll, "C:\\R\\120.0.1" + dll, "C:\\R\\1.2.3.4 " + dll, "C:\\R\\92.0.902.48" + dll},
         std::nullopt},
        {"the minimum itself", {.klienci = {{"92.0.902.49", "C:\\R"}}}, {"C:\\R\\92.0.902.49" + dll},
         "C:\\R\\92.0.902.49" + dll},
        // The newest by numbers across the sources; one without its DLL is passed over.
        {"newest with a DLL",
         {.klienci = {{"99.0.1150.30", "C:\\M"}, {"130.0.1.1", "C:\\U"}},
          .stany = {"C:\\S\\120.0.2210.9"},
          .katalogDomyslny = app,
          .wersjeDomyslne = {"120.0.210.91"}},
         {"C:\\M\\99.0.1150.30" + dll, "C:\\S\\120.0.2210.9" + dll, app + "\\120.0.210.91" + dll},
         "C:\\S\\120.0.2210.9" + dll},
    };
    for (const auto& p : przypadki) {
        auto istnieje = [&](const std::string& plik) { return std::ranges::find(p.pliki, plik) != p.pliki.end(); };
        EXPECT_EQ(bibliotekaRuntime(p.zrodla, istnieje), p.biblioteka) << p.opis;
    }
}

TEST(RejestracjaSkryptow, NawigacjaPoOstatniejOdpowiedziPrzerwaniePrzyPierwszymBledzie) {
    using K = RejestracjaSkryptow::Krok;
    RejestracjaSkryptow dwa(2);
    EXPECT_EQ(dwa.odpowiedz(true), K::Czekaj);
    EXPECT_EQ(dwa.odpowiedz(true), K::Nawiguj);
    EXPECT_EQ(dwa.odpowiedz(true), K::Czekaj);  // a stray answer after the last
    RejestracjaSkryptow zBledem(3);
    EXPECT_EQ(zBledem.odpowiedz(false), K::Przerwij);
    EXPECT_EQ(zBledem.odpowiedz(true), K::Czekaj);
    EXPECT_EQ(zBledem.odpowiedz(false), K::Czekaj);
}

TEST(TrybStartu, PrzelacznikiIAktywatorZCom) {
    EXPECT_EQ(trybStartu({}), TrybStartu::Zwykly);
    EXPECT_EQ(trybStartu({"--inne"}), TrybStartu::Zwykly);
    EXPECT_EQ(trybStartu({"--sprawdz-runtime"}), TrybStartu::SprawdzRuntime);
    EXPECT_EQ(trybStartu({"--z-powiadomienia", "-Embedding"}), TrybStartu::Aktywator);
    EXPECT_EQ(liniaAktywatora("C:\\Program Files\\Tykacz Wojowia\\tykacz.exe"),
              "\"C:\\Program Files\\Tykacz Wojowia\\tykacz.exe\" --z-powiadomienia");
}

TEST(TozsamoscWindows, IkonaIAktywatorPodIdentyfikatorem) {
    const std::string aumid = "Software\\Classes\\AppUserModelId\\pl.wojowia.tykacz";
    EXPECT_EQ(wpisyTozsamosci("pl.wojowia.tykacz", "Tykacz Wojowia", "C:\\P\\tykacz.png", "C:\\T W\\tykacz.exe"),
              (std::vector<WpisRejestru>{
                  {aumid, "DisplayName", "Tykacz Wojowia"},
                  {aumid, "IconUri", "C:\\P\\tykacz.png"},
                  {aumid, "CustomActivator", "{E03081EE-0396-42DC-8F1A-B02CD0C49618}"},
                  {"Software\\Classes\\CLSID\\{E03081EE-0396-42DC-8F1A-B02CD0C49618}\\LocalServer32", "",
                   "\"C:\\T W\\tykacz.exe\" --z-powiadomienia"},
              }));
}

TEST(ObrazyWindows, IkonaIObrazInstalatora) {
    auto slowo = [](const std::string& s, std::size_t i, int bajty) {
        std::uint32_t v = 0;
        for (int k = bajty - 1; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(s[i + k]);
        return v;
    };
    const std::string ico = plikIco();
    EXPECT_EQ(slowo(ico, 0, 4), 0x10000u);  // reserved, type 1 (icon)
    const std::uint32_t obrazy = slowo(ico, 4, 2);
    const std::size_t ostatni = 6 + 16 * (obrazy - 1);
    EXPECT_EQ(slowo(ico, ostatni + 12, 4) + slowo(ico, ostatni + 8, 4), ico.size());  // the last image ends the file

    // NSIS's wizard picture: 164 × 314, 24 bits, rows padded to 4 bytes; white around the clock, the clock not white.
    const std::string bmp = plikBmp(narysujIkone(128), 164, 314);
    ASSERT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(slowo(bmp, 2, 4), bmp.size());
    EXPECT_EQ(slowo(bmp, 18, 4), 164u);
    EXPECT_EQ(slowo(bmp, 22, 4), 314u);
    EXPECT_EQ(slowo(bmp, 28, 2), 24u);
    EXPECT_EQ(bmp.size(), 54u + 492u * 314u);
    auto piksel = [&](int x, int y) { return slowo(bmp, 54 + static_cast<std::size_t>(313 - y) * 492 + x * 3, 3); };
    EXPECT_EQ(piksel(0, 0), 0xffffffu);
    EXPECT_EQ(piksel(163, 313), 0xffffffu);
    EXPECT_NE(piksel(82, 62 + 64), 0xffffffu);  // the clock's middle: (314 - 128) / 3 + 64
}

TEST(ArgumentyPrzegladarki, TrzyArgumentyPoArgumentachUzytkownika) {
    const std::string nasze =
        "--disable-background-timer-throttling --disable-renderer-backgrounding "
        "--disable-backgrounding-occluded-windows";
    const struct {
        const char* uzytkownika;
        std::string wynik;
    } przypadki[] = {
        {"", nasze},
        {"--lang=pl", "--lang=pl " + nasze},
        {"--lang=pl ", "--lang=pl " + nasze},
        // Already given, as a word or with a value: not twice.
        {"--disable-renderer-backgrounding",
         "--disable-renderer-backgrounding --disable-background-timer-throttling "
         "--disable-backgrounding-occluded-windows"},
        {"--disable-background-timer-throttling=1 --x",
         "--disable-background-timer-throttling=1 --x --disable-renderer-backgrounding "
         "--disable-backgrounding-occluded-windows"},
        // Only a prefix of a longer argument: still added.
        {"--disable-renderer-backgrounding-x", "--disable-renderer-backgrounding-x " + nasze},
    };
    for (const auto& p : przypadki) EXPECT_EQ(argumentyPrzegladarki(p.uzytkownika), p.wynik) << p.uzytkownika;
}

TEST(PodpowiedzZasobnika, MiesciSieW127JednostkachUtf16) {
    EXPECT_EQ(podpowiedzWLimicie(""), "");
    const std::string rowno(127, 'a');
    EXPECT_EQ(podpowiedzWLimicie(rowno), rowno);
    // 128 units are one too many, so 126 letters stay and the ellipsis takes the last place.
    EXPECT_EQ(podpowiedzWLimicie(rowno + "b"), std::string(126, 'a') + "…");
    // Polish letters are one unit each, two bytes in UTF-8.
    std::string zl;
    for (int i = 0; i < 127; ++i) zl += "ż";
    EXPECT_EQ(podpowiedzWLimicie(zl), zl);
    // A character outside the BMP is two units and is never split.
    const std::string zegar = "\xF0\x9F\x95\x90";
    // 125 + 2 + 1 is 128 units. Keeping 126 would halve the clock, so it goes whole and the result
    // has only 126 units.
    EXPECT_EQ(podpowiedzWLimicie(std::string(125, 'a') + zegar + "x"), std::string(125, 'a') + "…");
    EXPECT_EQ(podpowiedzWLimicie(std::string(125, 'a') + zegar), std::string(125, 'a') + zegar);
}

TEST(XmlPowiadomienia, TekstyZUcieczkaILiniami) {
    EXPECT_EQ(xmlPowiadomienia({"Atak <za> 1 min & \"więcej\"", "Wieś 1 — Wieś 2\nZabij 'to'\r\n\x01koniec", false, {}}),
              "<toast launch=\"pokaz\"><visual><binding template=\"ToastGeneric\">"
              "<text>Atak &lt;za&gt; 1 min &amp; &quot;więcej&quot;</text>"
              "<text>Wieś 1 — Wieś 2\nZabij &apos;to&apos;\nkoniec</text>"
              "</binding></visual></toast>");
}

TEST(XmlPowiadomienia, PilnyZostajeAPrzyciskiWracajaZIdem) {
    const std::string tekst = "<visual><binding template=\"ToastGeneric\"><text>OFF o 10:00:00</text><text>#1</text>"
                              "</binding></visual>";
    const std::string pokaz = "<action content=\"Pokaż\" arguments=\"pokaz\" activationType=\"foreground\"/>";
    // Urgent without buttons: a reminder still needs one to stay.
    EXPECT_EQ(xmlPowiadomienia({"OFF o 10:00:00", "#1", true, {}}),
              "<toast launch=\"pokaz\" scenario=\"reminder\">" + tekst + "<actions>" + pokaz + "</actions></toast>");
    std::vector<PrzyciskPowiadomienia> przyciski{{"rozkaz:a&b", "▶ Rozkaz"}, {"zrobione:a&b", "✓ zrobione"}};
    for (int i = 0; i < 4; ++i) przyciski.push_back({"x" + std::to_string(i), "x"});
    const std::string xml = xmlPowiadomienia({"OFF o 10:00:00", "#1", false, przyciski});
    EXPECT_TRUE(xml.starts_with("<toast launch=\"pokaz\"><visual>")) << xml;
    EXPECT_NE(xml.find("<actions>" + pokaz +
                       "<action content=\"▶ Rozkaz\" arguments=\"przycisk:rozkaz:a&amp;b\" activationType=\"foreground\"/>"
                       "<action content=\"✓ zrobione\" arguments=\"przycisk:zrobione:a&amp;b\" activationType=\"foreground\"/>"),
              std::string::npos) << xml;
    // Windows shows five buttons at most: "Pokaż" and four of the page's.
    EXPECT_NE(xml.find("przycisk:x1"), std::string::npos);
    EXPECT_EQ(xml.find("przycisk:x2"), std::string::npos);
}

TEST(XmlPowiadomienia, ArgumentyAktywacji) {
    const std::pair<std::string_view, std::string_view> przypadki[] = {
        {"przycisk:rozkaz:https://a|1", "rozkaz:https://a|1"},
        {"przycisk:", ""},
        {"pokaz", ""},
        {"", ""},
        {"Przycisk:rozkaz:x", ""},
        {"rozkaz:x", ""},
    };
    for (const auto& [argumenty, przycisk] : przypadki) EXPECT_EQ(przyciskZAktywacji(argumenty), przycisk) << argumenty;
}

TEST(Dziennik, NieRosnieNadLimit) {
    const auto plik = std::filesystem::temp_directory_path() / "tykacz_dziennik_test.log";
    std::filesystem::remove(plik);
    Dziennik dziennik(plik, 100);
    // The 50 lines come to 440 bytes (10 of 8 bytes, 40 of 9), so older ones must be dropped on
    // the way.
    for (int i = 0; i < 50; ++i) dziennik.dopisz("linia " + std::to_string(i));
    std::ifstream we(plik, std::ios::binary);
    const std::string tresc(std::istreambuf_iterator<char>(we), {});
    EXPECT_LE(tresc.size(), 100u);
    EXPECT_TRUE(tresc.starts_with("linia "));  // whole lines only
    EXPECT_TRUE(tresc.ends_with("linia 49\n"));
    dziennik.dopisz(std::string(500, 'x'));  // a line longer than the limit is cut to it
    EXPECT_EQ(std::filesystem::file_size(plik), 100u);
    std::filesystem::remove(plik);
}

}  // namespace
}  // namespace tykacz::host
