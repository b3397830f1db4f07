// The snipe calculator's format: the target and the landing time above a
// table whose rows give one unit each, the source village, the send time and
// a link with that unit.
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "rozpiska/parse.h"
#include "rozpiska/skaner.h"
#include "dane/przelot.h"
#include "wspolne/tekst.h"

using namespace tykacz::dane;

namespace tykacz::rozpiska {

using namespace skaner;

std::optional<Chwila> czasSnipe(std::string_view t) {
    const auto p = pierwszyTermin(t, {'/', true, 2});
    if (!p) return std::nullopt;
    return chwilaLokalna(p->rok, p->miesiac, p->dzien, p->godzina, p->minuta, p->sekunda);
}

namespace {

// "Target:", optional white space, an optional "[/b]", optional white space
// and "x|y": the first place where this stands.
std::optional<Koordynaty> celNaglowka(std::string_view t) {
    static constexpr std::string_view ZNACZNIK = "Target:";
    for (std::size_t poz = t.find(ZNACZNIK); poz != BRAK; poz = t.find(ZNACZNIK, poz + 1)) {
        std::size_t p = pominBiale(t, poz + ZNACZNIK.size());
        if (zaczynaSieOd(t, p, "[/b]")) p = pominBiale(t, p + 4);
        const std::size_t x = poleCyfr(t, p, 1, 3);
        if (x == BRAK || !znakNa(t, x, '|')) continue;
        const std::size_t y = poleCyfrNaKoncu(t, x + 1, 1, 3);
        if (y != BRAK) return Koordynaty(t.substr(p, y - p));
    }
    return std::nullopt;
}

// The snipe time on the rest of the first line that holds "Landing Time:".
std::optional<Chwila> ladowanie(std::string_view t) {
    static constexpr std::string_view ZNACZNIK = "Landing Time:";
    const std::size_t poz = t.find(ZNACZNIK);
    if (poz == BRAK) return std::nullopt;
    std::size_t koniec = poz;
    while (koniec < t.size() && t[koniec] != '\n' && t[koniec] != '\r' &&
           !zaczynaSieOd(t, koniec, "\u2028") && !zaczynaSieOd(t, koniec, "\u2029"))
        ++koniec;
    return czasSnipe(t.substr(poz + ZNACZNIK.size(), koniec - poz - ZNACZNIK.size()));
}

// The digits of the first query parameter `nazwa` (with its "="), introduced
// by "?" or "&", that has any.
std::optional<std::string_view> parametr(std::string_view url, std::string_view nazwa, std::size_t od = 0) {
    for (std::size_t p = url.find(nazwa, od); p != BRAK; p = url.find(nazwa, p + 1)) {
        if (p == 0 || (url[p - 1] != '?' && url[p - 1] != '&')) continue;
        const std::size_t cyfry = p + nazwa.size();
        const std::size_t koniec = pominCyfry(url, cyfry);
        if (koniec > cyfry) return url.substr(cyfry, koniec - cyfry);
    }
    return std::nullopt;
}

// "x=" digits "&y=" digits, directly one after the other, as "x|y".
std::optional<Koordynaty> celZLinku(std::string_view url) {
    for (std::size_t p = url.find("x="); p != BRAK; p = url.find("x=", p + 1)) {
        if (p == 0 || (url[p - 1] != '?' && url[p - 1] != '&')) continue;
        const std::size_t x = pominCyfry(url, p + 2);
        if (x == p + 2 || !zaczynaSieOd(url, x, "&y=")) continue;
        const std::size_t y = pominCyfry(url, x + 3);
        if (y > x + 3) return std::string(url.substr(p + 2, x - p - 2)) + "|" + std::string(url.substr(x + 3, y - x - 3));
    }
    return std::nullopt;
}

// A count read from a link, written back as a whole number.
std::string liczbaWLinku(double ile) {
    if (!std::isfinite(ile)) return "Infinity";
    char bufor[400];
    std::snprintf(bufor, sizeof bufor, "%.0f", ile);
    return bufor;
}

// One command in the game: the rows of one village at one second.
struct Komenda {
    std::string url;
    Chwila czas = 0;
    std::optional<Koordynaty> zrodlo;
    std::optional<Koordynaty> cel;
    std::optional<Chwila> czasZRozpiski;
};

}  // namespace

std::vector<Rozkaz> parsujSnipe(std::string_view tekst, const OpcjeParsowania&) {
    const auto celZNaglowka = celNaglowka(tekst);
    const auto wejscie = ladowanie(tekst);

    std::vector<Komenda> komendy;
    std::unordered_map<std::string, std::size_t> wedlugKlucza;
    for (const std::string& wiersz : wierszeTabeli(tekst)) {
        const auto k = komorki(wiersz);
        if (k.size() < 4) continue;
        const auto link = tekstUrl(k[3]);
        const auto czas = czasSnipe(k[2]);
        if (!link || !czas) continue;

        const std::string_view wioska = parametr(link->url, "village=").value_or(k[1]);
        const std::string klucz = std::string(wioska) + "|" + std::to_string(*czas);
        const auto [it, nowy] = wedlugKlucza.try_emplace(klucz, komendy.size());
        if (nowy) {
            komendy.push_back({link->url, *czas, koordynaty(k[1]),
                               celZNaglowka ? celZNaglowka : celZLinku(link->url), std::nullopt});
            continue;
        }
        std::string& url = komendy[it->second].url;
        for (const auto& [jednostka, ile] : skladZUrl(link->url)) url += "&" + jednostka + "=" + liczbaWLinku(ile);
    }

    // The calculator rounds the travel time to whole seconds, while the game
    // cuts the fraction off: its send time is at times a second early.
    for (Komenda& kom : komendy) {
        if (!wejscie) break;
        const auto przelot = przelotMs({kom.zrodlo, kom.cel, skladZUrl(kom.url)});
        if (!przelot) continue;
        const double wyjscie = static_cast<double>(*wejscie) - *przelot;
        // A target far off the map would leave the range of instants.
        if (!(std::fabs(wyjscie) < 9e18)) continue;
        if (static_cast<Chwila>(wyjscie) == kom.czas) continue;
        kom.czasZRozpiski = kom.czas;
        kom.czas = static_cast<Chwila>(wyjscie);
    }

    std::vector<Rozkaz> rozkazy;
    rozkazy.reserve(komendy.size());
    for (Komenda& kom : komendy) {
        Rozkaz r;
        const auto jednostka = najwolniejsza(skladZUrl(kom.url));
        r.typ = jednostka ? std::string(nazwaJednostki(*jednostka)) : "snipe";
        r.url = std::move(kom.url);
        r.oknoOd = r.oknoDo = r.czasStrzalu = kom.czas;
        r.wejscieOd = r.wejscieDo = wejscie;
        r.zrodlo = std::move(kom.zrodlo);
        r.cel = std::move(kom.cel);
        r.czasZRozpiski = kom.czasZRozpiski;
        rozkazy.push_back(std::move(r));
    }
    rozkazy = posortujPoStarcie(std::move(rozkazy));
    for (std::size_t i = 0; i < rozkazy.size(); ++i) rozkazy[i].nr = static_cast<NrRozkazu>(i + 1);
    return rozkazy;
}

}  // namespace tykacz::rozpiska
