#include "swiat/parsery.h"

#include <array>
#include <cmath>

#include "rozpiska/parse.h"
#include "wspolne/tekst.h"

namespace tykacz {

namespace {

int wartoscHex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The byte of the "%XX" at `poz`, or -1.
int bajtProcentowy(std::string_view t, std::size_t poz) {
    if (poz + 2 >= t.size() || t[poz] != '%') return -1;
    const int g = wartoscHex(t[poz + 1]);
    const int d = wartoscHex(t[poz + 2]);
    return (g < 0 || d < 0) ? -1 : g * 16 + d;
}

// Decodes the percent sequences of `t` (pluses already spaces) into `wynik`.
// A character's bytes must all be percent sequences of one valid UTF-8
// character; false at the first that is not.
bool dekodujProcenty(std::string_view t, std::string& wynik) {
    for (std::size_t poz = 0; poz < t.size();) {
        if (t[poz] != '%') {
            const std::size_t od = poz;
            while (poz < t.size() && t[poz] != '%') ++poz;
            wynik.append(t.substr(od, poz - od));
            continue;
        }
        const int prowadzacy = bajtProcentowy(t, poz);
        if (prowadzacy < 0) return false;
        poz += 3;
        const int dlugosc = prowadzacy < 0x80 ? 1
                            : prowadzacy >= 0xC2 && prowadzacy <= 0xDF ? 2
                            : prowadzacy >= 0xE0 && prowadzacy <= 0xEF ? 3
                            : prowadzacy >= 0xF0 && prowadzacy <= 0xF4 ? 4
                                                                        : 0;
        if (dlugosc == 0) return false;
        std::array<char, 4> bajty{static_cast<char>(prowadzacy)};
        for (int i = 1; i < dlugosc; ++i, poz += 3) {
            const int b = bajtProcentowy(t, poz);
            if (b < 0) return false;
            bajty[i] = static_cast<char>(b);
        }
        const std::string_view znak(bajty.data(), dlugosc);
        std::size_t za = 0;
        const char32_t z = nastepnyZnak(znak, za);
        if (za != znak.size() || (z == 0xFFFD && dlugosc != 3)) return false;
        wynik.append(znak);
    }
    return true;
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
        std::size_t od = 0;
        for (; ile < N; ++ile) {
            const std::size_t przecinek = linia.find(',', od);
            if (przecinek == std::string_view::npos) {
                pola[ile++] = linia.substr(od);
                break;
            }
            pola[ile] = linia.substr(od, przecinek - od);
            od = przecinek + 1;
        }
        if (ile == N) f(pola);
    });
}

// An owner or a tribe: 0 (an empty field too) and not-a-number are none.
Liczba identyfikatorLubBrak(std::string_view pole) {
    const Liczba l = naLiczbe(pole);
    return (l && *l != 0) ? l : std::nullopt;
}

}  // namespace

std::string odkoduj(std::string_view nazwa) {
    std::string plusy(nazwa);
    for (char& c : plusy)
        if (c == '+') c = ' ';
    if (plusy.find('%') == std::string::npos) return plusy;
    std::string wynik;
    wynik.reserve(plusy.size());
    if (!dekodujProcenty(plusy, wynik)) return plusy;
    return wynik;
}

Liczba naLiczbe(std::string_view pole) {
    // The common case of a map file, a plain whole number, without the
    // general reader; exact as long as it fits a double's integers.
    if (!pole.empty() && pole.size() <= 15) {
        double wartosc = 0;
        bool cyfry = true;
        for (char c : pole) {
            if (!cyfraAscii(c)) {
                cyfry = false;
                break;
            }
            wartosc = wartosc * 10 + (c - '0');
        }
        if (cyfry) return wartosc;
    }
    const double wartosc = liczbaTekstu(pole);
    if (!std::isfinite(wartosc)) return std::nullopt;
    return wartosc;
}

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

std::vector<Wioska> parsujWioski(std::string_view tekst) {
    std::vector<Wioska> wynik;
    dlaWierszy<7>(tekst, [&](const auto& p) {
        wynik.push_back(Wioska{naLiczbe(p[0]), odkoduj(p[1]), naLiczbe(p[2]), naLiczbe(p[3]),
                               identyfikatorLubBrak(p[4]), naLiczbe(p[5]), naLiczbe(p[6])});
    });
    return wynik;
}

std::vector<Gracz> parsujGraczy(std::string_view tekst) {
    std::vector<Gracz> wynik;
    dlaWierszy<6>(tekst, [&](const auto& p) {
        wynik.push_back(Gracz{naLiczbe(p[0]), odkoduj(p[1]), identyfikatorLubBrak(p[2]), naLiczbe(p[3]),
                              naLiczbe(p[4]), naLiczbe(p[5])});
    });
    return wynik;
}

std::vector<Plemie> parsujWojowia(std::string_view tekst) {
    std::vector<Plemie> wynik;
    dlaWierszy<8>(tekst, [&](const auto& p) {
        wynik.push_back(Plemie{naLiczbe(p[0]), odkoduj(p[1]), odkoduj(p[2]), naLiczbe(p[3]), naLiczbe(p[4]),
                               naLiczbe(p[5]), naLiczbe(p[6]), naLiczbe(p[7])});
    });
    return wynik;
}

}  // namespace tykacz
