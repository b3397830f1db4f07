/*
 * Estimates how far a server's clock is from the local one, using the Date headers of timed
 * requests. czytajDateHttp turns a header into a moment, trying three date forms with the Skaner
 * cursor and checking the result in chwila. ocenZegar makes each readable sample an interval of
 * possible offsets, finds the point that most intervals share, and returns the middle of their
 * common part with its margin and the number of samples agreeing.
 */
#include "swiat/zegar.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tykacz::swiat {

namespace {

// Positions count from zero; chwila adds one before asking for the day number.
constexpr std::array<std::string_view, 12> MIESIACE = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// The position is the weekday number that chwila compares with dzienTygodnia, so the order counts
// here and in DNI_PELNE.
constexpr std::array<std::string_view, 7> DNI = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 7> DNI_PELNE = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                      "Thursday", "Friday", "Saturday"};

// A cursor over the header's text; every step fails by returning false.
struct Skaner {
    std::string_view t;
    // A failed step may leave this moved forward, so every date form starts with a new cursor.
    std::size_t i = 0;

    bool koniec() const { return i == t.size(); }
    bool znak(char c) {
        if (i < t.size() && t[i] == c) return ++i, true;
        return false;
    }
    bool spacje() {  // one or more
        const std::size_t od = i;
        while (i < t.size() && t[i] == ' ') ++i;
        return i > od;
    }
    // Exactly `ile` digits, or between `min` and `ile` when `min` is given.
    bool cyfry(int ile, int& wynik, int min = 0) {
        if (min == 0) min = ile;
        int n = 0;
        wynik = 0;
        while (n < ile && i < t.size() && t[i] >= '0' && t[i] <= '9') wynik = wynik * 10 + (t[i++] - '0'), ++n;
        return n >= min;
    }
    template <std::size_t N>
    bool nazwa(const std::array<std::string_view, N>& nazwy, int& ktora) {
        for (std::size_t k = 0; k < N; ++k)
            if (t.substr(i, nazwy[k].size()) == nazwy[k]) return i += nazwy[k].size(), ktora = static_cast<int>(k), true;
        return false;
    }
    bool godzina(int& g, int& m, int& s) {
        return cyfry(2, g) && znak(':') && cyfry(2, m) && znak(':') && cyfry(2, s);
    }
};

std::optional<Chwila> chwila(int rok, int miesiac, int dzien, int g, int m, int s, int dzienTyg) {
    // Second 60 is let through for leap seconds and counts as the first second of the next minute.
    if (miesiac < 0 || dzien < 1 || g > 23 || m > 59 || s > 60) return std::nullopt;
    const std::int64_t dni = dniOdEpoki(rok, miesiac + 1, dzien);
    if (dataDnia(dni).dzien != dzien || dzienTygodnia(dni) != dzienTyg) return std::nullopt;  // 31 Feb, a wrong weekday
    return (dni * 86'400 + g * 3'600 + m * 60 + s) * MS_SEKUNDA;
}

}  // namespace

// Names must match in case. A failed form may leave values behind, but a form that succeeds has
// set all seven itself. Two-digit years below 70 belong to the 2000s: 69 is 2069, 94 is 1994.
std::optional<Chwila> czytajDateHttp(std::string_view tekst) {
    while (!tekst.empty() && (tekst.front() == ' ' || tekst.front() == '\t')) tekst.remove_prefix(1);
    while (!tekst.empty() && (tekst.back() == ' ' || tekst.back() == '\t')) tekst.remove_suffix(1);
    int dzienTyg = 0, dzien = 0, miesiac = -1, rok = 0, g = 0, m = 0, s = 0;

    // IMF-fixdate: "Sun, 06 Nov 1994 08:49:37 GMT"
    if (Skaner k{tekst}; k.nazwa(DNI, dzienTyg) && k.znak(',') && k.znak(' ') && k.cyfry(2, dzien) && k.znak(' ') &&
                         k.nazwa(MIESIACE, miesiac) && k.znak(' ') && k.cyfry(4, rok) && k.znak(' ') &&
                         k.godzina(g, m, s) && k.znak(' ') && k.t.substr(k.i) == "GMT")
        return chwila(rok, miesiac, dzien, g, m, s, dzienTyg);
    // RFC 850: "Sunday, 06-Nov-94 08:49:37 GMT"
    if (Skaner k{tekst}; k.nazwa(DNI_PELNE, dzienTyg) && k.znak(',') && k.znak(' ') && k.cyfry(2, dzien) &&
                         k.znak('-') && k.nazwa(MIESIACE, miesiac) && k.znak('-') && k.cyfry(2, rok) && k.znak(' ') &&
                         k.godzina(g, m, s) && k.znak(' ') && k.t.substr(k.i) == "GMT")
        return chwila(rok + (rok < 70 ? 2000 : 1900), miesiac, dzien, g, m, s, dzienTyg);
    // asctime: "Sun Nov  6 08:49:37 1994"
    if (Skaner k{tekst}; k.nazwa(DNI, dzienTyg) && k.znak(' ') && k.nazwa(MIESIACE, miesiac) && k.spacje() &&
                         k.cyfry(2, dzien, 1) && k.znak(' ') && k.godzina(g, m, s) && k.znak(' ') && k.cyfry(4, rok) &&
                         k.koniec())
        return chwila(rok, miesiac, dzien, g, m, s, dzienTyg);
    return std::nullopt;
}

// Example in ms: sent 1000, received 1200, Date 5000 gives 3800 to 5000; sent 2000, received 2100,
// Date 7000 gives 4900 to 6000. They share 4900 to 5000, so the offset is 4950, the margin 50 and
// the count 2. Without a usable sample the result is none.
std::optional<OcenaZegara> ocenZegar(std::span<const ProbkaZegara> probki) {
    std::vector<Przedzial> granice;
    for (const auto& p : probki) {
        const auto data = czytajDateHttp(p.data);
        // With negative round trips dropped, each interval is at least a second wide and holds its
        // own left end, so the best count below is at least 1.
        if (!data || p.odebrano < p.wyslano) continue;
        // t_mid +/- rtt/2 is the whole request, so the bounds are Date - t1 and Date + 1 s - t0.
        granice.push_back({*data - p.odebrano, *data + MS_SEKUNDA - p.wyslano});
    }
    if (granice.empty()) return std::nullopt;

    // The point inside the most bounds is a left end of one of them.
    std::size_t najwiecej = 0;
    Chwila punkt = 0;
    for (const auto& kandydat : granice) {
        const auto ile = static_cast<std::size_t>(std::count_if(
            granice.begin(), granice.end(), [&](const Przedzial& g) { return g.od <= kandydat.od && kandydat.od <= g.do_; }));
        // On a tie the earliest sample's point stays.
        if (ile > najwiecej) najwiecej = ile, punkt = kandydat.od;
    }
    // The extreme start values are always replaced, since at least one interval holds the point;
    // the width is therefore finite and not negative.
    Przedzial wspolny{INT64_MIN, INT64_MAX};
    for (const auto& g : granice)
        if (g.od <= punkt && punkt <= g.do_) wspolny = {std::max(wspolny.od, g.od), std::min(wspolny.do_, g.do_)};
    const Chwila szerokosc = wspolny.do_ - wspolny.od;
    // The margin is rounded up so it still covers both ends of an odd width: 101 gives a middle at
    // 50 and a margin of 51.
    return OcenaZegara{wspolny.od + szerokosc / 2, (szerokosc + 1) / 2, static_cast<int>(najwiecej)};
}

}  // namespace tykacz::swiat
