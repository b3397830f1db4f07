#pragma once
// The steps of the QR encoder behind `qr()`: the codewords, the
// Reed-Solomon remainder, the symbol's skeleton, the data placement, the
// masks, the format bits and the penalty. Only the encoder and its tests
// include this header.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "sygnal/qr.h"

namespace tykacz::sygnal::budowaQr {

// Version 3 at level L.
inline constexpr int ROZMIAR = 29;
inline constexpr int DANYCH = 55;
inline constexpr int KOREKCJI = 15;

struct WersjaQr {
    int numer;
    int rozmiar;   // modules per side
    int danych;    // data codewords
    int korekcji;  // error correction codewords
};

inline constexpr std::array<WersjaQr, 3> WERSJE_QR{{{3, ROZMIAR, DANYCH, KOREKCJI}, {4, 33, 80, 20}, {5, 37, 108, 26}}};

// Bytes of text a version holds: the 4-bit mode and 8-bit count go first.
constexpr int pojemnosc(const WersjaQr& w) { return (w.danych * 8 - 12) / 8; }

using Bajty = std::vector<std::uint8_t>;

// Multiplication in GF(256) with the polynomial 0x11d.
std::uint8_t mnoz(std::uint8_t a, std::uint8_t b);
// The product of (x - 2^i) for i below `stopien`, leading coefficient first.
Bajty wielomianGeneratora(int stopien);

// The data codewords of a text that fits the version (a longer one is a
// programming error and throws std::logic_error, as does any broken
// invariant of the steps below): mode, count, bytes,
// terminator, padding to a byte, then 0xEC and 0x11 alternately.
Bajty bity(std::string_view tekst, const WersjaQr& wersja = WERSJE_QR[0]);
// The Reed-Solomon remainder of the data codewords.
Bajty korekcja(const Bajty& dane, int ile = KOREKCJI);

// A symbol being built. A module is -1 while empty; function patterns and
// the reserved format areas are marked and take no data and no mask.
struct SymbolQr {
    int rozmiar = 0;
    std::vector<std::int8_t> moduly;
    std::vector<std::uint8_t> funkcyjny;

    std::int8_t& modul(int r, int c) { return moduly[static_cast<std::size_t>(r * rozmiar + c)]; }
    std::int8_t modul(int r, int c) const { return moduly[static_cast<std::size_t>(r * rozmiar + c)]; }
    bool czyFunkcyjny(int r, int c) const { return funkcyjny[static_cast<std::size_t>(r * rozmiar + c)] != 0; }
    void ustaw(int r, int c, bool ciemny);  // a function module; ignored outside the symbol
};

// The finder pattern with its top-left corner at (r, c), and its separator.
void wzorzecSzukania(SymbolQr& s, int r, int c);
// The 5 x 5 alignment pattern centred at (r, c).
void wzorzecWyrownania(SymbolQr& s, int r, int c);
// Finder, alignment and timing patterns, the dark module, the format areas.
SymbolQr szkielet(const WersjaQr& wersja = WERSJE_QR[0]);
// The codewords bit by bit in the zigzag of column pairs; remainder bits 0.
void wstawDane(SymbolQr& s, const Bajty& slowa);

using WarunekMaski = bool (*)(int r, int c);
inline constexpr std::array<WarunekMaski, 8> MASKI{
    [](int r, int c) { return (r + c) % 2 == 0; },
    [](int r, int) { return r % 2 == 0; },
    [](int, int c) { return c % 3 == 0; },
    [](int r, int c) { return (r + c) % 3 == 0; },
    [](int r, int c) { return (r / 2 + c / 3) % 2 == 0; },
    [](int r, int c) { return (r * c) % 2 + (r * c) % 3 == 0; },
    [](int r, int c) { return ((r * c) % 2 + (r * c) % 3) % 2 == 0; },
    [](int r, int c) { return ((r + c) % 2 + (r * c) % 3) % 2 == 0; },
};

void nalozMaske(SymbolQr& s, int maska);
// The fifteen format bits for level L and the mask, bit 14 first.
int bityFormatu(int maska);
void wstawFormat(SymbolQr& s, int maska);
// The penalty of a masked symbol: runs, 2 x 2 blocks and the balance of dark
// and light; the mask of the least penalty is chosen.
inline constexpr int SERIA_BEZ_KARY = 4;     // a run this long or shorter costs nothing
inline constexpr int KARA_SERII = 3;         // a run of five, and one more per module beyond
inline constexpr int KARA_BLOKU = 3;         // every 2 x 2 block of one colour
inline constexpr int KARA_ROWNOWAGI = 10;    // every full step of the dark share away from half
inline constexpr int KROK_ROWNOWAGI = 5;     // percent
// Every module set (none left empty).
int kara(const SymbolQr& s);

}  // namespace tykacz::sygnal::budowaQr
