#include "zasady_windows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace tykacz::host {
namespace {

TEST(RuntimeWebView2, NajnowszaUzytecznaRejestracja) {
    struct Przypadek {
        std::vector<RejestracjaRuntime> rejestracje;
        std::optional<std::string> biblioteka;
    };
    const std::string dll = "\\EBWebView\\x64\\EmbeddedBrowserWebView.dll";
    const Przypadek przypadki[] = {
        {{}, std::nullopt},
        {{{"0.0.0.0", "C:\\R"}}, std::nullopt},  // uninstalled
        {{{"120.0.1", "C:\\R"}, {"x.1.2.3", "C:\\R"}, {"1.2.3.4 ", "C:\\R"}}, std::nullopt},
        {{{"120.0.2210.91", ""}}, std::nullopt},
        {{{"120.0.2210.91", "C:\\Program Files (x86)\\Microsoft\\EdgeWebView\\Application\\"}},
         "C:\\Program Files (x86)\\Microsoft\\EdgeWebView\\Application\\120.0.2210.91" + dll},
        // per machine and per user: the newer one, compared as numbers
        {{{"99.0.1150.30", "C:\\M"}, {"120.0.2210.9", "C:\\U"}, {"120.0.210.91", "C:\\N"}},
         "C:\\U\\120.0.2210.9" + dll},
    };
    for (const auto& p : przypadki) EXPECT_EQ(bibliotekaRuntime(p.rejestracje), p.biblioteka);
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
    EXPECT_EQ(podpowiedzWLimicie(rowno + "b"), std::string(126, 'a') + "…");
    // Polish letters are one unit each, two bytes in UTF-8.
    std::string zl;
    for (int i = 0; i < 127; ++i) zl += "ż";
    EXPECT_EQ(podpowiedzWLimicie(zl), zl);
    // A character outside the BMP is two units and is never split.
    const std::string zegar = "\xF0\x9F\x95\x90";
    EXPECT_EQ(podpowiedzWLimicie(std::string(125, 'a') + zegar + "x"), std::string(125, 'a') + "…");
    EXPECT_EQ(podpowiedzWLimicie(std::string(125, 'a') + zegar), std::string(125, 'a') + zegar);
}

TEST(XmlPowiadomienia, TekstyZUcieczkaILiniami) {
    EXPECT_EQ(xmlPowiadomienia("Atak <za> 1 min & \"więcej\"", "Wieś 1 — Wieś 2\nZabij 'to'\r\n\x01koniec"),
              "<toast><visual><binding template=\"ToastGeneric\">"
              "<text>Atak &lt;za&gt; 1 min &amp; &quot;więcej&quot;</text>"
              "<text>Wieś 1 — Wieś 2\nZabij &apos;to&apos;\nkoniec</text>"
              "</binding></visual></toast>");
}

TEST(Dziennik, NieRosnieNadLimit) {
    const auto plik = std::filesystem::temp_directory_path() / "tykacz_dziennik_test.log";
    std::filesystem::remove(plik);
    Dziennik dziennik(plik, 100);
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
