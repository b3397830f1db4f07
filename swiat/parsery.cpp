#include "swiat/parsery.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <utility>

#include "rozpiska/parse.h"
#include "wspolne/tekst.h"

using namespace tykacz::rozpiska;

namespace tykacz::swiat {

namespace {

// Hexadecimal digit values; -1 for every other byte.
constexpr std::array<signed char, 256> HEX = [] {
    std::array<signed char, 256> t{};
    for (auto& w : t) w = -1;
    for (int i = 0; i < 10; ++i) t['0' + i] = static_cast<signed char>(i);
    for (int i = 0; i < 6; ++i) t['a' + i] = t['A' + i] = static_cast<signed char>(10 + i);
    return t;
}();

}  // namespace

int bajtProcentowy(std::string_view t, std::size_t poz) {
    if (poz + 2 >= t.size() || t[poz] != '%') return -1;
    const int g = HEX[static_cast<unsigned char>(t[poz + 1])];
    const int d = HEX[static_cast<unsigned char>(t[poz + 2])];
    return (g < 0 || d < 0) ? -1 : g * 16 + d;
}

namespace {

// Decodes the percent-encoded character at `poz` into `cel` and moves `poz`
// past it: all its bytes must be "%XX" sequences of one valid UTF-8
// character (no overlong form, no surrogate, nothing past U+10FFFF). Gives
// the number of bytes, 0 when the sequence is broken.
int znakProcentowy(std::string_view t, std::size_t& poz, char* cel) {
    const int prowadzacy = bajtProcentowy(t, poz);
    if (prowadzacy < 0) return 0;
    int dlugosc;
    int drugiOd = 0x80;  // the range of the second byte
    int drugiDo = 0xBF;
    if (prowadzacy < 0x80) {
        dlugosc = 1;
    } else if (prowadzacy >= 0xC2 && prowadzacy <= 0xDF) {
        dlugosc = 2;
    } else if (prowadzacy >= 0xE0 && prowadzacy <= 0xEF) {
        dlugosc = 3;
        if (prowadzacy == 0xE0) drugiOd = 0xA0;
        if (prowadzacy == 0xED) drugiDo = 0x9F;
    } else if (prowadzacy >= 0xF0 && prowadzacy <= 0xF4) {
        dlugosc = 4;
        if (prowadzacy == 0xF0) drugiOd = 0x90;
        if (prowadzacy == 0xF4) drugiDo = 0x8F;
    } else {
        return 0;
    }
    cel[0] = static_cast<char>(prowadzacy);
    for (int i = 1; i < dlugosc; ++i) {
        const int b = bajtProcentowy(t, poz + 3 * static_cast<std::size_t>(i));
        if (b < (i == 1 ? drugiOd : 0x80) || b > (i == 1 ? drugiDo : 0xBF)) return 0;
        cel[i] = static_cast<char>(b);
    }
    poz += 3 * static_cast<std::size_t>(dlugosc);
    return dlugosc;
}

// Calls `f` with every line that can hold a row: line feeds split, empty
// lines and lone carriage returns skipped, one carriage return at the end
// dropped.
template <typename F>
void dlaLinii(std::string_view tekst, F&& f) {
    for (std::size_t poz = 0; poz < tekst.size();) {
        std::size_t koniec = tekst.find('\n', poz);
        if (koniec == std::string_view::npos) koniec = tekst.size();
        std::string_view linia = tekst.substr(poz, koniec - poz);
        poz = koniec + 1;
        if (linia.empty() || linia == "\r") continue;
        if (linia.back() == '\r') linia.remove_suffix(1);
        f(linia);
    }
}

// Calls `f` with the first N fields of every row that has at least N; the
// fields past the N-th are not split off at all.
template <std::size_t N, typename F>
void dlaWierszy(std::string_view tekst, F&& f) {
    std::array<std::string_view, N> pola;
    dlaLinii(tekst, [&](std::string_view linia) {
        std::size_t ile = 0;
        const char* od = linia.data();
        const char* const koniec = od + linia.size();
        for (const char* p = od; p != koniec && ile < N; ++p) {
            if (*p != ',') continue;
            pola[ile++] = std::string_view(od, static_cast<std::size_t>(p - od));
            od = p + 1;
        }
        if (ile < N) pola[ile++] = std::string_view(od, static_cast<std::size_t>(koniec - od));
        if (ile == N) f(pola);
    });
}

// An upper bound of the rows of N fields in the text, to reserve for: a row
// takes a line and at least N bytes.
template <std::size_t N>
std::size_t najwiecejWierszy(std::string_view tekst) {
    std::size_t linii = 1;
    for (const char* p = tekst.data(); (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(
                                            tekst.data() + tekst.size() - p)))) != nullptr;
         ++p)
        ++linii;
    return std::min(linii, tekst.size() / N);
}

// A list reserved for far more rows than the text gave (junk with many
// lines) gives the surplus back.
template <typename T>
void oddajNadmiar(std::vector<T>& lista) {
    if (lista.capacity() > 2 * lista.size() + 1024) lista.shrink_to_fit();
}

Liczba liczbaOgolnie(std::string_view pole) {
    const double wartosc = liczbaTekstu(pole);
    if (!std::isfinite(wartosc)) return std::nullopt;
    return wartosc;
}

// A field's number. The common case of a map file, a plain whole number,
// goes without the general reader, inline in the row loop; exact while it
// fits a double's whole numbers.
inline Liczba liczbaPola(std::string_view pole) {
    if (!pole.empty() && pole.size() <= 15) {
        std::uint64_t wartosc = 0;
        for (const char c : pole) {
            if (!cyfraAscii(c)) return liczbaOgolnie(pole);
            wartosc = wartosc * 10 + static_cast<unsigned>(c - '0');
        }
        return static_cast<double>(wartosc);
    }
    return liczbaOgolnie(pole);
}

// An owner or a tribe: 0 (an empty field too) and not-a-number are none.
Liczba identyfikatorLubBrak(std::string_view pole) {
    const Liczba l = liczbaPola(pole);
    return (l && *l != 0) ? l : std::nullopt;
}

}  // namespace

std::string odkoduj(std::string_view nazwa) {
    // Decoding never lengthens a name: one pass into a buffer of its size.
    std::string wynik(nazwa.size(), '\0');
    char* w = wynik.data();
    for (std::size_t poz = 0; poz < nazwa.size();) {
        const char c = nazwa[poz];
        if (c != '%') {
            *w++ = c == '+' ? ' ' : c;
            ++poz;
            continue;
        }
        const int bajtow = znakProcentowy(nazwa, poz, w);
        if (bajtow == 0) {
            // Broken somewhere: the pluses alone are decoded.
            wynik.assign(nazwa);
            for (char& z : wynik)
                if (z == '+') z = ' ';
            return wynik;
        }
        w += bajtow;
    }
    wynik.resize(static_cast<std::size_t>(w - wynik.data()));
    return wynik;
}

Liczba naLiczbe(std::string_view pole) { return liczbaPola(pole); }

std::vector<std::vector<std::string_view>> wiersze(std::string_view tekst, std::size_t minimum) {
    std::vector<std::vector<std::string_view>> wynik;
    dlaLinii(tekst, [&](std::string_view linia) {
        std::vector<std::string_view> pola;
        for (std::size_t od = 0;;) {
            const std::size_t przecinek = linia.find(',', od);
            pola.push_back(linia.substr(od, przecinek == std::string_view::npos ? std::string_view::npos : przecinek - od));
            if (przecinek == std::string_view::npos) break;
            od = przecinek + 1;
        }
        if (pola.size() >= minimum) wynik.push_back(std::move(pola));
    });
    return wynik;
}

namespace {

// The field `I` of a record from its column; chosen at compile time, since a
// file has fifty thousand rows.
template <typename Rekord, std::size_t I>
auto wartoscPola(std::string_view kolumna) {
    constexpr PoleRekordu<Rekord> pole = polaRekordu<Rekord>()[I];
    if constexpr (pole.liczba == nullptr) return odkoduj(kolumna);
    else if constexpr (pole.identyfikator) return identyfikatorLubBrak(kolumna);
    else return liczbaPola(kolumna);
}

// The table lists the fields in the record's member order, so the columns
// initialise the members in turn.
template <typename Rekord, typename Kolumny, std::size_t... I>
Rekord zWiersza(const Kolumny& p, std::index_sequence<I...>) {
    return Rekord{wartoscPola<Rekord, I>(p[I])...};
}

// The records of a map file, one per row, in file order; a row has a column
// for each of the record's fields.
template <typename Rekord>
std::vector<Rekord> parsujPlik(std::string_view tekst) {
    constexpr std::size_t N = polaRekordu<Rekord>().size();
    std::vector<Rekord> wynik;
    wynik.reserve(najwiecejWierszy<N>(tekst));
    dlaWierszy<N>(tekst, [&](const auto& p) { wynik.push_back(zWiersza<Rekord>(p, std::make_index_sequence<N>{})); });
    oddajNadmiar(wynik);
    return wynik;
}

}  // namespace

std::vector<Wioska> parsujWioski(std::string_view tekst) { return parsujPlik<Wioska>(tekst); }

std::vector<Gracz> parsujGraczy(std::string_view tekst) { return parsujPlik<Gracz>(tekst); }

std::vector<Plemie> parsujWojowia(std::string_view tekst) { return parsujPlik<Plemie>(tekst); }

}  // namespace tykacz::swiat
