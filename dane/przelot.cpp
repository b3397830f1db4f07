/*
 * Turns text from links and coordinate strings into army, distance and travel time. A travel time
 * takes the first coordinate pair from each of two texts, picks the slowest unit of the army that
 * the speed table knows, and multiplies. The reverse path starts from a known time and distance
 * and finds the units whose speed fits. Input that can't be read gives an empty result, not an
 * exception, and no state is kept between calls.
 */
#include "dane/przelot.h"

#include <algorithm>
#include <cmath>

#include "wspolne/tekst.h"

namespace tykacz::dane {

const Predkosc* predkoscDla(const TabelaPredkosci& tabela, std::string_view jednostka) {
    for (const auto& p : tabela)
        if (p.jednostka == jednostka) return &p;
    return nullptr;
}

namespace {

// The first "digits|digits" in a text, any number of digits on either side.
std::optional<std::pair<double, double>> punkt(std::string_view t) {
    // A bar without digits on both sides is skipped and the search goes on, so "5||500|400" gives
    // 500 and 400.
    for (std::size_t kreska = t.find('|'); kreska != std::string_view::npos; kreska = t.find('|', kreska + 1)) {
        std::size_t od = kreska;
        while (od > 0 && cyfraAscii(t[od - 1])) --od;
        std::size_t do_ = kreska + 1;
        while (do_ < t.size() && cyfraAscii(t[do_])) ++do_;
        if (od == kreska || do_ == kreska + 1) continue;
        const auto wartosc = [](std::string_view cyfry) {
            // Summing in a double lets a very long run of digits lose precision instead of
            // overflowing an integer.
            double w = 0;
            for (char c : cyfry) w = w * 10 + (c - '0');
            return w;
        };
        return std::pair{wartosc(t.substr(od, kreska - od)), wartosc(t.substr(kreska + 1, do_ - kreska - 1))};
    }
    return std::nullopt;
}

bool malaLitera(char c) { return c >= 'a' && c <= 'z'; }

}  // namespace

std::optional<std::string> najwolniejsza(const Sklad& sklad, const TabelaPredkosci& predkosci) {
    std::optional<std::string> wynik;
    double najwolniej = 0;
    for (const auto& [nazwa, ile] : sklad) {
        // Written as a negation so that a NaN count is skipped too.
        if (!(ile > 0)) continue;
        const Predkosc* p = predkoscDla(predkosci, nazwa);
        if (!p || !std::isfinite(p->minutNaPole)) continue;
        // The strict comparison keeps the earlier entry of the army when two units are equally
        // slow.
        if (!wynik || p->minutNaPole > najwolniej) {
            wynik = nazwa;
            najwolniej = p->minutNaPole;
        }
    }
    return wynik;
}

std::optional<double> dystans(std::string_view zrodlo, std::string_view cel) {
    const auto a = punkt(zrodlo);
    const auto b = punkt(cel);
    if (!a || !b) return std::nullopt;
    return std::hypot(a->first - b->first, a->second - b->second);
}

std::optional<double> przelotMs(const DanePrzelotu& dane) {
    if (!dane.zrodlo || !dane.cel) return std::nullopt;
    const auto d = dystans(*dane.zrodlo, *dane.cel);
    const TabelaPredkosci& tabela = dane.predkosci ? *dane.predkosci : PREDKOSCI;
    const auto jednostka = najwolniejsza(dane.sklad.value_or(Sklad{}), tabela);
    if (!d || !jednostka) return std::nullopt;
    // The lookup can't return null here: the unit was chosen from this same table.
    const double v = predkoscDla(tabela, *jednostka)->minutNaPole;
    // The fraction of a second is dropped before scaling: 5 fields at 18 minutes give 5400 s, so
    // 5400000 ms.
    return std::floor(*d * v * 60) * 1000;
}

Sklad skladZUrl(std::string_view url) {
    Sklad sklad;
    for (std::size_t p = 0; p < url.size(); ++p) {
        if (url[p] != '?' && url[p] != '&') continue;
        std::size_t n = p + 1;
        if (url.substr(n).starts_with("att_")) n += 4;
        const std::size_t nazwaOd = n;
        while (n < url.size() && malaLitera(url[n])) ++n;
        // The equals sign must come straight after the lower-case letters, so a name with a digit
        // or underscore in it is dropped.
        if (n == nazwaOd || n >= url.size() || url[n] != '=') continue;
        const std::size_t cyfryOd = n + 1;
        std::size_t c = cyfryOd;
        double ile = 0;
        while (c < url.size() && cyfraAscii(url[c])) ile = ile * 10 + (url[c++] - '0');
        if (c == cyfryOd || !(ile > 0)) continue;
        const std::string nazwa(url.substr(nazwaOd, n - nazwaOd));
        auto it = std::find_if(sklad.begin(), sklad.end(), [&](const auto& e) { return e.first == nazwa; });
        // A repeated parameter keeps its first position but takes the last positive count;
        // "?axe=5&axe=0" stays at 5, as zero was skipped above.
        if (it != sklad.end()) it->second = ile;
        else sklad.emplace_back(nazwa, ile);
    }
    static constexpr std::string_view NIE_JEDNOSTKI[] = {"village", "x", "y", "target", "screen", "mode"};
    std::erase_if(sklad, [](const auto& e) {
        return std::find(std::begin(NIE_JEDNOSTKI), std::end(NIE_JEDNOSTKI), e.first) != std::end(NIE_JEDNOSTKI);
    });
    return sklad;
}

std::optional<std::string> swiatZUrl(std::string_view url) {
    const auto male = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    std::size_t p = 0;
    for (char c : std::string_view("http")) {
        if (p >= url.size() || male(url[p]) != c) return std::nullopt;
        ++p;
    }
    if (p < url.size() && male(url[p]) == 's') ++p;
    if (url.substr(p, 3) != "://") return std::nullopt;
    p += 3;
    std::string kod;
    // Reads up to four letters, one more than allowed, so that a longer run is rejected below and
    // not cut short. The digits work the same way with five.
    while (p < url.size() && kod.size() < 4 && ((url[p] >= 'a' && url[p] <= 'z') || (url[p] >= 'A' && url[p] <= 'Z')))
        kod.push_back(male(url[p++]));
    if (kod.size() < 2 || kod.size() > 3) return std::nullopt;
    const std::size_t litery = kod.size();
    while (p < url.size() && kod.size() - litery < 5 && cyfraAscii(url[p])) kod.push_back(url[p++]);
    const std::size_t cyfry = kod.size() - litery;
    if (cyfry < 1 || cyfry > 4 || p >= url.size() || url[p] != '.') return std::nullopt;
    return kod;
}

std::vector<std::string> jednostkiZTempa(double przelot, double dyst, const TabelaPredkosci& predkosci) {
    if (!(przelot > 0) || !(dyst > 0) || predkosci.empty()) return {};
    // Milliseconds to minutes, then per field: 5400000 ms over 5 fields is 18.
    const double tempo = przelot / 60000 / dyst;
    double najblizsza = predkosci.front().minutNaPole;
    for (const auto& p : predkosci)
        if (std::fabs(p.minutNaPole - tempo) < std::fabs(najblizsza - tempo)) najblizsza = p.minutNaPole;
    // The nearest speed must lie within 2% of itself: for 18 the pace may be 17.64 to 18.36.
    if (std::fabs(najblizsza - tempo) > 0.02 * najblizsza) return {};
    std::vector<std::string> wynik;
    for (const auto& p : predkosci)
        if (p.minutNaPole == najblizsza) wynik.emplace_back(p.jednostka);
    return wynik;
}

}  // namespace tykacz::dane
