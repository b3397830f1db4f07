// The block formats, "standard" and "prosty": one numbered paragraph per
// order with a header line, a date with a time range and a link; the
// standard format adds a line "source [b]->[/b] target".
#include <array>
#include <unordered_map>

#include "rozpiska/parse.h"
#include "rozpiska/skaner.h"
#include "wspolne/tekst.h"
#include "wspolne/unicode_tabele.h"

namespace tykacz::rozpiska {

using namespace skaner;

namespace {

// The character at `poz` is a line break that is directly followed by
// digits, "." and one white-space character: a new numbered item.
bool punktPoNowejLinii(std::string_view t, std::size_t poz) {
    if (t[poz] != '\n') return false;
    const std::size_t cyfry = pominCyfry(t, poz + 1);
    if (cyfry == poz + 1 || !znakNa(t, cyfry, '.') || cyfry + 1 >= t.size()) return false;
    std::size_t za = cyfry + 1;
    return bialyZnak(nastepnyZnak(t, za));
}

// The numbered items of the text. The piece before the first numbered line
// is kept as well: when the text starts with an item (pasted from the first
// one on), it is read like every other block, and a title there is dropped
// by the number test anyway.
std::vector<std::string_view> bloki(std::string_view t) {
    std::vector<std::string_view> wynik;
    std::size_t poczatek = 0;
    for (std::size_t poz = t.find('\n'); poz != BRAK; poz = t.find('\n', poz + 1)) {
        if (!punktPoNowejLinii(t, poz)) continue;
        const std::size_t koniec = poz > poczatek && t[poz - 1] == '\r' ? poz - 1 : poz;
        wynik.push_back(t.substr(poczatek, koniec - poczatek));
        poczatek = poz + 1;
    }
    wynik.push_back(t.substr(poczatek));
    return wynik;
}

// ---------------------------------------------------------------------------
// The date with a time range: date, tags, first time, "-", tags, second time.

struct ZakresCzasu {
    std::string_view data, od, do_;
};

class SzukanieCzasu {
public:
    explicit SzukanieCzasu(std::string_view t) : t_(t), zamkniecia_(t) {}

    std::optional<ZakresCzasu> pierwszy() {
        for (std::size_t poz = 0; poz + 10 <= t_.size(); ++poz) {
            if (!dataNa(t_, poz)) continue;
            if (const auto godziny = godzinyOd(poTagach(pominBiale(t_, poz + 10))))
                return ZakresCzasu{t_.substr(poz, 10), godziny->first, godziny->second};
        }
        return std::nullopt;
    }

private:
    using Godziny = std::optional<std::pair<std::string_view, std::string_view>>;

    // After optional white space that followed the tags: "hh:mm:ss - [tags] hh:mm:ss".
    Godziny godzinyOd(std::size_t poz) {
        // Several dates may lead to the same place (dates inside a run of
        // tags); what follows it is read once.
        if (const auto it = godziny_.find(poz); it != godziny_.end()) return it->second;
        Godziny wynik;
        std::size_t p = pominBiale(t_, poz);
        if (godzinaNa(t_, p)) {
            const std::size_t od = p;
            p = pominBiale(t_, p + 8);
            if (znakNa(t_, p, '-')) {
                p = pominBiale(t_, poTagach(pominBiale(t_, p + 1)));
                if (godzinaNa(t_, p)) wynik.emplace(t_.substr(od, 8), t_.substr(p, 8));
            }
        }
        godziny_.emplace(poz, wynik);
        return wynik;
    }

    // Bracket tags written directly one after another from `poz`: the
    // position after the last of them.
    std::size_t poTagach(std::size_t poz) {
        std::vector<std::size_t> odwiedzone;
        std::size_t p = poz;
        while (znakNa(t_, p, '[')) {
            if (const auto it = koniecTagow_.find(p); it != koniecTagow_.end()) {
                p = it->second;
                break;
            }
            const std::size_t zamkniecie = zamkniecia_.od(p + 1);
            if (zamkniecie == BRAK) break;
            odwiedzone.push_back(p);
            p = zamkniecie + 1;
        }
        for (std::size_t o : odwiedzone) koniecTagow_[o] = p;
        return p;
    }

    std::string_view t_;
    Zamkniecia zamkniecia_;
    std::unordered_map<std::size_t, std::size_t> koniecTagow_;
    std::unordered_map<std::size_t, Godziny> godziny_;
};

// ---------------------------------------------------------------------------
// "x|y [b]->[/b] x|y"

std::optional<std::pair<Koordynaty, Koordynaty>> strzalka(std::string_view t) {
    static constexpr std::string_view STRZALKA = "[b]->[/b]";
    for (std::size_t kreska = t.find('|'); kreska != BRAK; kreska = t.find('|', kreska + 1)) {
        std::size_t x = kreska;
        while (x > 0 && kreska - x < 3 && cyfraAscii(t[x - 1])) --x;
        if (x == kreska) continue;
        const std::size_t y = poleCyfr(t, kreska + 1, 1, 3);
        if (y == BRAK) continue;
        std::size_t p = pominBiale(t, y);
        if (!zaczynaSieOd(t, p, STRZALKA)) continue;
        p = pominBiale(t, p + STRZALKA.size());
        const std::size_t x2 = poleCyfr(t, p, 1, 3);
        if (x2 == BRAK || !znakNa(t, x2, '|')) continue;
        const std::size_t y2 = poleCyfrNaKoncu(t, x2 + 1, 1, 3);
        if (y2 == BRAK) continue;
        return std::pair{Koordynaty(t.substr(x, y - x)), Koordynaty(t.substr(p, y2 - p))};
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// The header line

// A formatting tag at `poz`: "[" or "[/", one of the names in any letter
// case, then "]" directly or "=" and anything up to the "]". The position
// after it, or BRAK.
std::size_t tagFormatowania(std::string_view t, std::size_t poz, Zamkniecia& zamkniecia) {
    static constexpr std::array<std::string_view, 8> NAZWY = {"b", "i", "u", "color", "size", "url", "coord", "quote"};
    std::size_t p = poz + 1;
    if (znakNa(t, p, '/')) ++p;
    for (std::string_view nazwa : NAZWY) {
        const std::size_t za = bezWielkosciNa(t, p, nazwa);
        if (za == BRAK) continue;
        if (znakNa(t, za, ']')) return za + 1;
        if (znakNa(t, za, '=')) {
            const std::size_t zamkniecie = zamkniecia.od(za + 1);
            if (zamkniecie != BRAK) return zamkniecie + 1;
        }
    }
    return BRAK;
}

// The first line without its number and formatting tags. Other brackets stay:
// the standard format writes the troops as "OFF[13443 off]".
std::string naglowek(std::string_view blok) {
    std::size_t koniec = blok.find('\n');
    if (koniec == BRAK) koniec = blok.size();
    else if (koniec > 0 && blok[koniec - 1] == '\r') --koniec;
    const std::string_view linia = blok.substr(0, koniec);
    const std::size_t cyfry = pominCyfry(linia, 0);
    const std::size_t p = cyfry > 0 && znakNa(linia, cyfry, '.') ? pominBiale(linia, cyfry + 1) : 0;

    const std::string wynik = usunTagi(linia.substr(p), tagFormatowania);
    return std::string(przytnij(wynik));
}

// "Off-13443", else "13443 off" (any letter case).
std::optional<double> sila(std::string_view n) {
    for (std::size_t p = 0; p < n.size(); ++p) {
        const std::size_t za = bezWielkosciNa(n, p, "off-");
        if (za == BRAK) continue;
        const std::size_t cyfry = pominCyfry(n, za);
        if (cyfry > za) return liczbaTekstu(n.substr(za, cyfry - za));
    }
    for (std::size_t p = 0; p < n.size(); ++p) {
        if (!cyfraAscii(n[p]) || (p > 0 && cyfraAscii(n[p - 1]))) continue;
        const std::size_t cyfry = pominCyfry(n, p);
        if (bezWielkosciNa(n, pominBiale(n, cyfry), "off") != BRAK) return liczbaTekstu(n.substr(p, cyfry - p));
        p = cyfry - 1;
    }
    return std::nullopt;
}

// One or more white-space characters: the position after them, or BRAK.
std::size_t bialeWymagane(std::string_view t, std::size_t poz) {
    const std::size_t za = pominBiale(t, poz);
    return za > poz ? za : BRAK;
}

// A run of characters for which `pasuje` holds, one at least: its end or BRAK.
template <typename F>
std::size_t ciagZnakow(std::string_view t, std::size_t poz, F&& pasuje) {
    std::size_t koniec = poz;
    while (koniec < t.size()) {
        std::size_t dalej = koniec;
        if (!pasuje(nastepnyZnak(t, dalej))) break;
        koniec = dalej;
    }
    return koniec > poz ? koniec : BRAK;
}

// "100k na ZAGRODA" (capitals only, of any alphabet), else
// "Katapulty-100 Zagroda" written as "100 na ZAGRODA".
std::optional<std::string> burzenie(std::string_view n) {
    for (std::size_t p = 0; p < n.size(); ++p) {
        if (!cyfraAscii(n[p]) || (p > 0 && cyfraAscii(n[p - 1]))) continue;
        const std::size_t cyfry = pominCyfry(n, p);
        const std::string_view liczbaK = n.substr(p, cyfry - p);
        p = cyfry - 1;
        if (!znakNa(n, cyfry, 'k')) continue;
        std::size_t q = bialeWymagane(n, cyfry + 1);
        if (q == BRAK || !zaczynaSieOd(n, q, "na")) continue;
        q = bialeWymagane(n, q + 2);
        if (q == BRAK) continue;
        const std::size_t wielkie = ciagZnakow(n, q, unicode::jestWielkaLitera);
        if (wielkie == BRAK) continue;
        return std::string(liczbaK) + "k na " + std::string(n.substr(q, wielkie - q));
    }
    for (std::size_t p = 0; p < n.size(); ++p) {
        const std::size_t za = bezWielkosciNa(n, p, "katapulty-");
        if (za == BRAK) continue;
        const std::size_t cyfry = pominCyfry(n, za);
        if (cyfry == za) continue;
        const std::size_t q = bialeWymagane(n, cyfry);
        if (q == BRAK) continue;
        const std::size_t litery = ciagZnakow(n, q, unicode::jestLitera);
        if (litery == BRAK) continue;
        return std::string(n.substr(za, cyfry - za)) + " na " + wielkimiLiterami(n.substr(q, litery - q));
    }
    return std::nullopt;
}

std::optional<Rozkaz> rozkazBloku(std::string_view blok) {
    const std::size_t cyfry = pominCyfry(blok, 0);
    if (cyfry == 0 || !znakNa(blok, cyfry, '.') || cyfry + 1 >= blok.size()) return std::nullopt;
    std::size_t poKropce = cyfry + 1;
    if (!bialyZnak(nastepnyZnak(blok, poKropce))) return std::nullopt;
    const auto czas = SzukanieCzasu(blok).pierwszy();
    if (!czas) return std::nullopt;
    const auto link = tekstUrl(blok);
    if (!link) return std::nullopt;

    const std::string n = naglowek(blok);
    Rozkaz r;
    r.nr = nrZLiczby(liczbaTekstu(blok.substr(0, cyfry)));
    r.typ = rozpoznajTyp(n.empty() ? std::string_view(link->etykieta) : std::string_view(n));
    r.url = link->url;
    r.oknoOd = naDate(czas->data, czas->od);
    r.oknoDo = koniecOknaOd(r.oknoOd, czas->data, czas->do_);
    r.czasStrzalu = r.oknoOd;
    if (const auto wioski = strzalka(blok)) {
        r.zrodlo = wioski->first;
        r.cel = wioski->second;
    }
    r.off = sila(n);
    r.burzenie = burzenie(n);
    return r;
}

}  // namespace

std::vector<Rozkaz> parsujBlokowy(std::string_view tekst, const OpcjeParsowania&) {
    std::vector<Rozkaz> rozkazy;
    for (std::string_view blok : bloki(tekst))
        if (auto r = rozkazBloku(blok)) rozkazy.push_back(std::move(*r));
    return posortujPoStarcie(std::move(rozkazy));
}

}  // namespace tykacz::rozpiska
