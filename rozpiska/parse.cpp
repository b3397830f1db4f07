/*
 * Turns pasted schedule text into a list of orders. parsuj asks wykryjFormat for a format name,
 * looks up its function in PARSERY, runs it, then gives each order its kind and source id. The
 * remaining functions are building blocks for format parsers: splitting tables into rows and
 * cells, finding links and coordinates, reading dates and times, sorting, and interpreting labels
 * and numbers. Helpers that return string_view point into the caller's text, which must outlive
 * them.
 */
#include "rozpiska/parse.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <stdlib.h>
#include <unordered_map>

#include "rozpiska/skaner.h"
#include "wspolne/tekst.h"

namespace tykacz::rozpiska {

// Each name wykryjFormat can return needs a row here, because parsuj calls the function it looks
// up without testing for null. A new format is therefore added in both places.
const std::vector<WpisParsera> PARSERY = {
    {"tabela", &parsujTabele},
    {"standard", &parsujStandard},
    {"prosty", &parsujProsty},
    {"planer", &parsujPlaner},
    {"snipe", &parsujSnipe},
};

Parser parserFormatu(std::string_view format) {
    for (const auto& wpis : PARSERY)
        if (wpis.format == format) return wpis.parser;
    return nullptr;
}

WynikParsowania parsuj(std::string_view tekst, const OpcjeParsowania& opcje) {
    WynikParsowania wynik;
    wynik.format = wykryjFormat(tekst);
    // Unrecognised text is not an error: the result has no format and an empty list of orders.
    if (!wynik.format) return wynik;
    std::vector<Rozkaz> rozkazy = parserFormatu(*wynik.format)(tekst, opcje);
    for (auto& r : rozkazy) r = nadajRodzaj(std::move(r));
    wynik.rozkazy = nadajIdZrodla(std::move(rozkazy));
    return wynik;
}

// ---------------------------------------------------------------------------
// Format detection

namespace {

using skaner::pominBiale;
using skaner::pominCyfry;
using skaner::zaczynaSieOd;

// digits "|" 1-3 digits, optional white space, "[b]->[/b]"
bool maStrzalkeStandardu(std::string_view t) {
    for (std::size_t kreska = t.find('|'); kreska != std::string_view::npos; kreska = t.find('|', kreska + 1)) {
        // One digit before the bar is enough, but the run after it is measured whole: "500|500
        // [b]->[/b]" matches, while in "500|5000" the run is four digits long and the bar is
        // passed over.
        if (kreska == 0 || !cyfraAscii(t[kreska - 1])) continue;
        const std::size_t poCyfrach = pominCyfry(t, kreska + 1);
        const std::size_t ile = poCyfrach - kreska - 1;
        if (ile < 1 || ile > 3) continue;
        if (zaczynaSieOd(t, pominBiale(t, poCyfrach), "[b]->[/b]")) return true;
    }
    return false;
}

// The gap between "\r" and "\n" counts as a line start too. The three-byte separators need poz >=
// 3 before looking back, or the index would wrap below zero.
bool poczatekLinii(std::string_view t, std::size_t poz) {
    if (poz == 0) return true;
    const unsigned char poprzedni = static_cast<unsigned char>(t[poz - 1]);
    if (poprzedni == '\n' || poprzedni == '\r') return true;
    // U+2028 and U+2029 end lines too (E2 80 A8 / E2 80 A9).
    return poz >= 3 && t[poz - 3] == '\xE2' && t[poz - 2] == '\x80' &&
           (t[poz - 1] == '\xA8' || t[poz - 1] == '\xA9');
}

// a line: optional white space, digits, ".", optional white space, "[color" or "[size"
bool maPunktProsty(std::string_view t) {
    for (std::size_t poz = 0; poz < t.size(); ++poz) {
        if (!poczatekLinii(t, poz)) continue;
        std::size_t p = pominBiale(t, poz);
        const std::size_t cyfry = pominCyfry(t, p);
        if (cyfry == p || cyfry >= t.size() || t[cyfry] != '.') continue;
        p = pominBiale(t, cyfry + 1);
        if (zaczynaSieOd(t, p, "[color") || zaczynaSieOd(t, p, "[size")) return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> wykryjFormat(std::string_view tekst) {
    // Every format needs a link, so text without "[url=" is turned away before the costlier scans.
    if (tekst.empty() || tekst.find("[url=") == std::string_view::npos) return std::nullopt;
    // A table settles the family: such text ends as one of the three table formats even if it also
    // holds an arrow. With both headings present, "Launch Time" wins.
    if (tekst.find("[table]") != std::string_view::npos) {
        if (zawieraBezWielkosci(tekst, "Launch Time")) return "snipe";
        if (zawieraBezWielkosci(tekst, "Czas wyjścia")) return "planer";
        return "tabela";
    }
    // The arrow is tested before the numbered line, since a standard item may also begin with a
    // colour or size tag and would otherwise be taken for "prosty".
    if (maStrzalkeStandardu(tekst)) return "standard";
    if (maPunktProsty(tekst)) return "prosty";
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// Kind and identity

Rozkaz nadajRodzaj(Rozkaz r) {
    // Equal ends mean an exact moment. "08:00:00 - 08:00:00" stays one, because koniecOknaOd moves
    // an end to the next day only when it is earlier than the start.
    r.rodzaj = r.oknoOd == r.oknoDo ? Rodzaj::punkt : Rodzaj::okno;
    return r;
}

// The id is the link and the window start, with a counter for repeats: three orders sharing "u"
// and start 1000 get "u|1000", "u|1000#2" and "u|1000#3". The counter follows list order, so
// reordering such repeats before this call swaps their ids.
std::vector<Rozkaz> nadajIdZrodla(std::vector<Rozkaz> rozkazy) {
    std::unordered_map<std::string, int> ilePodstaw;
    for (auto& r : rozkazy) {
        std::string baza = r.url + "|" + std::to_string(r.oknoOd);
        const int ktory = ++ilePodstaw[baza];
        r.zrodloId = ktory == 1 ? std::move(baza) : baza + "#" + std::to_string(ktory);
    }
    return rozkazy;
}

// ---------------------------------------------------------------------------
// Rows, cells, links, coordinates, times

namespace {

// n separators give n + 1 pieces, empty ones included, so empty text gives one empty piece. The
// separator must not be empty: the search would find it at the same place forever.
std::vector<std::string_view> podziel(std::string_view tekst, std::string_view separator) {
    std::vector<std::string_view> kawalki;
    std::size_t poczatek = 0;
    for (std::size_t poz = tekst.find(separator); poz != std::string_view::npos;
         poz = tekst.find(separator, poczatek)) {
        kawalki.push_back(tekst.substr(poczatek, poz - poczatek));
        poczatek = poz + separator.size();
    }
    kawalki.push_back(tekst.substr(poczatek));
    return kawalki;
}

}  // namespace

std::vector<std::string> wierszeTabeli(std::string_view tekst) {
    std::vector<std::string> wiersze;
    const auto kawalki = podziel(tekst, "[*]");
    // Piece 0 is whatever stands before the first "[*]", such as the table's opening and headings,
    // so it is not a row.
    for (std::size_t i = 1; i < kawalki.size(); ++i) {
        std::string kawalek(kawalki[i]);
        const std::size_t koniec = kawalek.find("[/table]");
        // Only the 8 characters of the closing tag are cut; text after it stays in that row. This
        // edit is why rows are returned as strings of their own and not as views.
        if (koniec != std::string::npos) kawalek.erase(koniec, 8);
        const std::string_view przyciety = przytnij(kawalek);
        if (!przyciety.empty()) wiersze.emplace_back(przyciety);
    }
    return wiersze;
}

// Empty cells are kept so that column positions hold: "a[|][|]b" gives three cells, the middle one
// empty.
std::vector<std::string_view> komorki(std::string_view wiersz) {
    auto kawalki = podziel(wiersz, "[|]");
    for (auto& k : kawalki) k = przytnij(k);
    return kawalki;
}

std::optional<TekstUrl> tekstUrl(std::string_view komorka) {
    for (std::size_t poz = komorka.find("[url="); poz != std::string_view::npos;
         poz = komorka.find("[url=", poz + 1)) {
        const std::size_t adresOd = poz + 5;
        const std::size_t zamkniecie = komorka.find(']', adresOd);
        // With no "]" from here on, a later tag could not be closed either, so the search ends.
        if (zamkniecie == std::string_view::npos) return std::nullopt;
        if (zamkniecie == adresOd) continue;  // an empty address: try a later tag
        const std::size_t etykietaOd = zamkniecie + 1;
        // The label stops at the next "[" of whatever tag, not just at "[/url]": "[url=x]Off
        // [b]1[/b][/url]" gives the label "Off".
        std::size_t etykietaDo = komorka.find('[', etykietaOd);
        if (etykietaDo == std::string_view::npos) etykietaDo = komorka.size();
        return TekstUrl{std::string(przytnij(komorka.substr(adresOd, zamkniecie - adresOd))),
                        std::string(przytnij(komorka.substr(etykietaOd, etykietaDo - etykietaOd)))};
    }
    return std::nullopt;
}

std::optional<Koordynaty> koordynaty(std::string_view komorka) {
    // Tagged coordinates may stand anywhere in the cell and have any number of digits. If no tag
    // fits, the cell as a whole must be a bare "x|y".
    for (std::size_t poz = komorka.find("[coord]"); poz != std::string_view::npos;
         poz = komorka.find("[coord]", poz + 1)) {
        const std::size_t x = poz + 7;
        const std::size_t poX = pominCyfry(komorka, x);
        if (poX == x || poX >= komorka.size() || komorka[poX] != '|') continue;
        const std::size_t poY = pominCyfry(komorka, poX + 1);
        if (poY == poX + 1 || !zaczynaSieOd(komorka, poY, "[/coord]")) continue;
        return std::string(komorka.substr(x, poY - x));
    }
    const std::string_view sama = przytnij(komorka);
    const std::size_t poX = pominCyfry(sama, 0);
    // The scan began at 0, so poX is also the digit count. Bare numbers are limited to 1-3 digits
    // and nothing may follow them, which keeps other text with a bar from passing as coordinates.
    if (poX < 1 || poX > 3 || poX >= sama.size() || sama[poX] != '|') return std::nullopt;
    const std::size_t poY = pominCyfry(sama, poX + 1);
    if (poY - poX - 1 < 1 || poY - poX - 1 > 3 || poY != sama.size()) return std::nullopt;
    return std::string(sama);
}

namespace {

using skaner::dataNa;
using skaner::godzinaNa;

std::size_t znajdzGodzine(std::string_view t, std::size_t od) {
    for (std::size_t poz = od; poz + 8 <= t.size(); ++poz)
        if (godzinaNa(t, poz)) return poz;
    return std::string_view::npos;
}

// Leading decimal digits of a piece; anything else reads as 0.
std::int64_t cyfryJakoLiczba(std::string_view t) {
    std::int64_t wynik = 0;
    for (char c : t) {
        if (!cyfraAscii(c)) break;
        // Checked before the multiplication, so the result cannot exceed 10'000'000'009 and the
        // 64-bit type cannot overflow, however long the run of digits.
        if (wynik > 1'000'000'000) break;  // no calendar field is this large
        wynik = wynik * 10 + (c - '0');
    }
    return wynik;
}

struct Pola3 {
    std::int64_t a = 0, b = 0, c = 0;
};

// Missing fields stay 0 and anything after a third separator is ignored. For "12:30" the second
// field ends at 5, the next start is 6, past the size, and the loop stops with 12, 30, 0.
Pola3 trzyPola(std::string_view t, char separator) {
    Pola3 p;
    std::int64_t* cele[] = {&p.a, &p.b, &p.c};
    std::size_t poczatek = 0;
    for (auto* cel : cele) {
        if (poczatek > t.size()) break;
        std::size_t koniec = t.find(separator, poczatek);
        if (koniec == std::string_view::npos) koniec = t.size();
        *cel = cyfryJakoLiczba(t.substr(poczatek, koniec - poczatek));
        poczatek = koniec + 1;
    }
    return p;
}

// The shift is added to the day field and not as milliseconds, so the time of day stays as
// written. On the last day of a month this passes a day beyond its end, which chwilaLokalna has to
// carry over.
Chwila naDateZPrzesunieciem(std::string_view data, std::string_view czas, int dni) {
    const Pola3 d = trzyPola(data, '-');
    const Pola3 g = trzyPola(czas, ':');
    return chwilaLokalna(d.a, d.b, d.c + dni, g.a, g.b, g.c);
}

}  // namespace

std::optional<CzasyKomorki> parujCzasy(std::string_view komorka) {
    for (std::size_t poz = 0; poz + 10 <= komorka.size(); ++poz) {
        if (!dataNa(komorka, poz)) continue;
        // Times after the first date are a superset of those after any later
        // one, so the first date decides.
        const std::size_t od = znajdzGodzine(komorka, poz + 10);
        if (od == std::string_view::npos) return std::nullopt;
        // The search resumes after the 8 characters of the first time, so the same time cannot be
        // found twice. A cell with just one time gives none.
        const std::size_t do_ = znajdzGodzine(komorka, od + 8);
        if (do_ == std::string_view::npos) return std::nullopt;
        return CzasyKomorki{std::string(komorka.substr(poz, 10)), std::string(komorka.substr(od, 8)),
                            std::string(komorka.substr(do_, 8))};
    }
    return std::nullopt;
}

Chwila naDate(std::string_view data, std::string_view czas) { return naDateZPrzesunieciem(data, czas, 0); }

Chwila koniecOkna(std::string_view data, std::string_view od, std::string_view do_) {
    return koniecOknaOd(naDate(data, od), data, do_);
}

Chwila koniecOknaOd(Chwila poczatek, std::string_view data, std::string_view do_) {
    const Chwila koniec = naDate(data, do_);
    // A window may cross midnight: 23:50:00 to 00:10:00 first reads as ending before it starts, so
    // the end is taken on the following day. An end equal to the start is left alone.
    if (koniec >= poczatek) return koniec;
    return naDateZPrzesunieciem(data, do_, 1);
}

std::vector<Rozkaz> posortujPoStarcie(std::vector<Rozkaz> rozkazy) {
    const auto wczesniej = [](const Rozkaz& a, const Rozkaz& b) { return a.oknoOd < b.oknoOd; };
    if (std::is_sorted(rozkazy.begin(), rozkazy.end(), wczesniej)) return rozkazy;
    // Orders are large records: sort their positions, then move each once.
    std::vector<std::size_t> kolejnosc(rozkazy.size());
    for (std::size_t i = 0; i < kolejnosc.size(); ++i) kolejnosc[i] = i;
    // The sort is stable so that orders with the same start keep their order in the text, which
    // also keeps the repeat numbers of nadajIdZrodla in that order.
    std::stable_sort(kolejnosc.begin(), kolejnosc.end(),
                     [&](std::size_t a, std::size_t b) { return wczesniej(rozkazy[a], rozkazy[b]); });
    std::vector<Rozkaz> wynik;
    wynik.reserve(rozkazy.size());
    // Moving has to wait until sorting is over, because the comparison reads the orders in place.
    for (std::size_t i : kolejnosc) wynik.push_back(std::move(rozkazy[i]));
    return wynik;
}

// ---------------------------------------------------------------------------
// Attack types

const std::vector<std::string_view> TYPY = {"fejk", "burzak", "szlachcic", "wsparcie", "OFF"};
// The same five names as TYPY in another order, so a position in one list means nothing in the
// other.
const std::vector<std::string_view> TYPY_ETYKIET = {"fejk", "burzak", "OFF", "szlachcic", "wsparcie"};

namespace {

bool znakSlowaAscii(char c) {
    return cyfraAscii(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// "def" or "deff" not followed by an ASCII letter, digit or underscore.
bool maDef(const std::string& zlozony) {
    // "def 3" and "deff" match, "default" and "defff" do not. What stands before "def" is not
    // looked at.
    for (std::size_t poz = zlozony.find("def"); poz != std::string::npos; poz = zlozony.find("def", poz + 1)) {
        std::size_t koniec = poz + 3;
        if (koniec >= zlozony.size() || !znakSlowaAscii(zlozony[koniec])) return true;
        if (zlozony[koniec] == 'f' && (koniec + 1 >= zlozony.size() || !znakSlowaAscii(zlozony[koniec + 1])))
            return true;
    }
    return false;
}

std::optional<std::string> typWedlugTabeli(std::string_view etykieta) {
    const std::string t = zlozWielkosc(etykieta);
    const auto ma = [&](std::string_view s) { return t.find(s) != std::string::npos; };
    // The order is a priority for labels that name several types: "fejk szlachcic" is a "fejk" and
    // "burzak off" a "burzak". Shortened stems such as "wsparci" accept different word endings.
    if (ma("fejk")) return "fejk";
    if (ma("burzak")) return "burzak";
    if (ma("szlachcic") || ma("szlachta") || ma("snob")) return "szlachcic";
    if (ma("wsparci") || ma("obron") || maDef(t)) return "wsparcie";
    if (ma("off")) return "OFF";
    return std::nullopt;
}

}  // namespace

std::string rozpoznajTyp(std::string_view etykieta) {
    const std::size_t nawias = etykieta.find_first_of("[(");
    // The words before the first bracket take precedence over its contents: "OFF (fejk)" is "OFF",
    // although the whole label would read as "fejk". The whole is used only when the front part
    // names no type, as in "Wioska (off)".
    if (nawias != std::string_view::npos) {
        if (auto typ = typWedlugTabeli(etykieta.substr(0, nawias))) return *typ;
    }
    if (auto typ = typWedlugTabeli(etykieta)) return *typ;
    return "fejk";
}

std::string klasaTypu(std::string_view etykieta) {
    // Here "szlachcic" comes before "fejk", unlike in typWedlugTabeli, so a label with both words
    // gets the class "typ--szlachcic". Unknown labels get a class of their own instead of falling
    // back to "fejk".
    static constexpr std::pair<std::string_view, std::string_view> ZNANE[] = {
        {"szlachcic", "typ--szlachcic"}, {"burzak", "typ--burzak"}, {"wsparcie", "typ--wsparcie"},
        {"fejk", "typ--fejk"},           {"off", "typ--off"},
    };
    const std::string t = zlozWielkosc(etykieta);
    for (const auto& [rdzen, klasa] : ZNANE)
        if (t.find(rdzen) != std::string::npos) return std::string(klasa);
    return "typ--inny";
}

// ---------------------------------------------------------------------------
// Numbers

namespace {

constexpr double NAN_ = std::numeric_limits<double>::quiet_NaN();

// Digits accumulate in a double, so long input loses precision instead of wrapping round: "ff" in
// base 16 is 15 * 16 + 15 = 255. One digit outside the base, as in "12" in base 2, makes the whole
// NaN.
double wPodstawie(std::string_view cyfry, int podstawa) {
    if (cyfry.empty()) return NAN_;
    double wynik = 0;
    for (char c : cyfry) {
        int w;
        if (cyfraAscii(c)) w = c - '0';
        else if (c >= 'a' && c <= 'f') w = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') w = c - 'A' + 10;
        else return NAN_;
        if (w >= podstawa) return NAN_;
        wynik = wynik * podstawa + w;
    }
    return wynik;
}

// The decimal grammar: sign, digits with an optional fraction (or a fraction
// alone), optional exponent. "Infinity" with an optional sign too.
double dziesietnie(std::string_view t) {
    // The text is only checked here; liczbaC converts it once all of it fits the grammar. "5." and
    // ".5" pass, while ".", "1e" and "12abc" give NaN.
    std::size_t p = 0;
    if (p < t.size() && (t[p] == '+' || t[p] == '-')) ++p;
    if (t.substr(p) == "Infinity") return t[0] == '-' ? -HUGE_VAL : HUGE_VAL;
    const std::size_t cyfryCalkowite = pominCyfry(t, p) - p;
    p += cyfryCalkowite;
    std::size_t cyfryUlamka = 0;
    if (p < t.size() && t[p] == '.') {
        ++p;
        cyfryUlamka = pominCyfry(t, p) - p;
        p += cyfryUlamka;
    }
    if (cyfryCalkowite + cyfryUlamka == 0) return NAN_;
    if (p < t.size() && (t[p] == 'e' || t[p] == 'E')) {
        ++p;
        if (p < t.size() && (t[p] == '+' || t[p] == '-')) ++p;
        const std::size_t cyfryWykladnika = pominCyfry(t, p) - p;
        if (cyfryWykladnika == 0) return NAN_;
        p += cyfryWykladnika;
    }
    if (p != t.size()) return NAN_;
    return liczbaC(t);
}

double jakoLiczba(std::string_view t) {
    if (t.empty()) return 0;
    // A prefix needs at least one digit after it, so "0x" alone goes to the decimal check and
    // gives NaN. So does "-0x10", as a sign is not accepted before a prefix.
    if (t.size() > 2 && t[0] == '0') {
        switch (t[1]) {
            case 'x': case 'X': return wPodstawie(t.substr(2), 16);
            case 'o': case 'O': return wPodstawie(t.substr(2), 8);
            case 'b': case 'B': return wPodstawie(t.substr(2), 2);
            default: break;
        }
    }
    return dziesietnie(t);
}

}  // namespace

double liczbaTekstu(std::string_view tekst) { return jakoLiczba(przytnij(tekst)); }

// Unlike liczbaTekstu, which passes NaN and infinity on, this gives none for both. Empty text is
// still a number here, 0, so callers who need "no value" must test for it first.
std::optional<double> liczba(std::string_view tekst) {
    const double wynik = jakoLiczba(bezBialychZnakow(tekst));
    if (!std::isfinite(wynik)) return std::nullopt;
    return wynik;
}

std::optional<std::string> pusteNaNull(std::string_view tekst) {
    // The match is exact, so a dash with spaces round it is kept as text; cells from komorki have
    // already been through przytnij.
    if (tekst.empty() || tekst == "-") return std::nullopt;
    return std::string(tekst);
}

}  // namespace tykacz::rozpiska
