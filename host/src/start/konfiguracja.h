// The host's configuration, fixed when the program is built.
#pragma once

#include <string_view>

namespace tykacz::host {

struct KonfiguracjaOkna {
    std::string_view etykieta;
    std::string_view tytul;
    int szerokosc;     // inner size at start, logical pixels
    int wysokosc;
    int minSzerokosc;  // smallest inner size the user can resize to
    int minWysokosc;
    bool wysrodkowane;
    bool zmiennyRozmiar;
    std::string_view sciezkaStrony;  // the page the window loads, under the page origin
    // The page's one-second loop keeps its pace while the window is hidden:
    // the web view must not stretch a hidden page's timers.
    bool timeryWTlePelnymTempem;
};

struct KonfiguracjaAplikacji {
    std::string_view nazwaProduktu;
    std::string_view wersja;
    std::string_view identyfikator;  // reverse-domain application identifier
    std::string_view schemat;        // URI scheme the page is served under
    std::string_view hostStrony;     // host part of the page origin: schemat://hostStrony
    // The world data fetch reaches the game's domain with its subdomains and
    // the program's own site, nothing else.
    std::string_view domenaGry;
    std::string_view stronaProgramu;
    KonfiguracjaOkna okno;
};

inline constexpr KonfiguracjaAplikacji KONFIGURACJA{
    .nazwaProduktu = "Tykacz Wojowia",
    .wersja = "0.1.0",
    .identyfikator = "pl.wojowia.tykacz",
#ifdef _WIN32
    // WebView2 serves a reserved https host that never resolves.
    .schemat = "https",
    .hostStrony = "app.tykacz.invalid",
#else
    .schemat = "tykacz",
    .hostStrony = "app",
#endif
    .domenaGry = TYKACZ_DOMENA_GRY,
    .stronaProgramu = TYKACZ_STRONA_PROGRAMU,
    .okno =
        {
            .etykieta = "main",
            .tytul = "Tykacz do rozpisek",
            .szerokosc = 440,
            .wysokosc = 860,
            .minSzerokosc = 360,
            .minWysokosc = 480,
            .wysrodkowane = true,
            .zmiennyRozmiar = true,
            .sciezkaStrony = "/index.html",
            .timeryWTlePelnymTempem = true,
        },
};

}  // namespace tykacz::host
