/*
 * Encodes a text as a QR matrix. `qr` picks a version, `bity` and `korekcja` produce the
 * codewords, `szkielet` draws the fixed patterns and `wstawDane` fills the modules left over. Each
 * mask is then tried on a copy, and the one with the lowest penalty wins. The order matters:
 * `funkcyjny` must be complete before data or a mask is applied, because both skip the modules
 * marked there, and `kara` requires every module to be set.
 */
#include "sygnal/qr.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>

#include "sygnal/qr_wewnetrzne.h"

namespace tykacz::sygnal::budowaQr {

namespace {

// A broken invariant is a fault of the encoder, never of the text.
void wymagaj(bool warunek, const char* co) {
    if (!warunek) throw std::logic_error(std::string("qr: ") + co);
}

struct TabliceGF {
    std::array<std::uint8_t, 512> potegi{};  // doubled, so a sum of two logarithms indexes it directly
    std::array<int, 256> logarytmy{};
};

// Lists the powers of 2 in the 256-element field of QR codes, with their logarithms, so that
// multiplying becomes adding exponents.
constexpr TabliceGF zbudujTablice() {
    TabliceGF t;
    int x = 1;
    for (int i = 0; i < 255; ++i) {
        t.potegi[i] = static_cast<std::uint8_t>(x);
        t.logarytmy[x] = i;
        x <<= 1;
        // A doubling that spills into bit 8 is reduced by the field's polynomial: 0x80 becomes
        // 0x100 and then 0x1d.
        if (x & 0x100) x ^= 0x11d;
    }
    // Powers repeat every 255 steps. The largest sum of two logarithms is 254 + 254 = 508, which
    // is still inside the table.
    for (int i = 255; i < 512; ++i) t.potegi[i] = t.potegi[i - 255];
    return t;
}

constexpr TabliceGF GF = zbudujTablice();

// Appends bits to a byte vector, the most significant first. It holds only a reference, so the
// vector must outlive it and must not be extended by others while writing goes on.
class ZapisBitow {
public:
    explicit ZapisBitow(Bajty& cel) : cel_(cel) {}
    void dopisz(unsigned wartosc, int ile) {
        for (int i = ile - 1; i >= 0; --i) {
            // A zero byte is added at each byte boundary, so only ones need writing: 0100 followed
            // by the length 5 in eight bits gives 0x40, 0x50.
            if (bity_ % 8 == 0) cel_.push_back(0);
            if (wartosc >> i & 1) cel_.back() |= static_cast<std::uint8_t>(0x80 >> (bity_ % 8));
            ++bity_;
        }
    }
    std::size_t ile() const { return bity_; }

private:
    Bajty& cel_;
    std::size_t bity_ = 0;
};

}  // namespace

std::uint8_t mnoz(std::uint8_t a, std::uint8_t b) {
    // Zero has no logarithm; its table entry is 0, the same as for 1, so it must not reach the
    // lookup.
    if (a == 0 || b == 0) return 0;
    return GF.potegi[static_cast<std::size_t>(GF.logarytmy[a] + GF.logarytmy[b])];
}

// Multiplies the factors (x + 2^i) for i below the degree, with the highest coefficient first.
// Degree 2 gives {1, 3, 2}.
Bajty wielomianGeneratora(int stopien) {
    Bajty p{1};
    for (int i = 0; i < stopien; ++i) {
        const std::uint8_t a = GF.potegi[static_cast<std::size_t>(i)];
        Bajty iloczyn(p.size() + 1, 0);
        for (std::size_t j = 0; j < p.size(); ++j) {
            iloczyn[j] ^= p[j];
            iloczyn[j + 1] ^= mnoz(p[j], a);
        }
        p = std::move(iloczyn);
    }
    return p;
}

Bajty bity(std::string_view tekst, const WersjaQr& wersja) {
    wymagaj(tekst.size() <= static_cast<std::size_t>(pojemnosc(wersja)), "the text does not fit the version");
    const std::size_t wszystkich = static_cast<std::size_t>(wersja.danych) * 8;
    Bajty dane;
    ZapisBitow zapis(dane);
    // The byte mode mark and an eight-bit length, the width that versions up to 9 use in this
    // mode.
    zapis.dopisz(0b0100, 4);
    zapis.dopisz(static_cast<unsigned>(tekst.size()), 8);
    for (char c : tekst) zapis.dopisz(static_cast<unsigned char>(c), 8);
    // The terminator is up to four zeros, cut short when less room is left; padding to a whole
    // byte comes next, because the filler codewords below are pushed as whole bytes.
    zapis.dopisz(0, static_cast<int>(std::min<std::size_t>(4, wszystkich - zapis.ile())));
    if (zapis.ile() % 8) zapis.dopisz(0, static_cast<int>(8 - zapis.ile() % 8));
    for (bool ec = true; dane.size() < static_cast<std::size_t>(wersja.danych); ec = !ec) dane.push_back(ec ? 0xEC : 0x11);
    wymagaj(dane.size() == static_cast<std::size_t>(wersja.danych), "data codewords");
    return dane;
}

// Divides the data polynomial by the generator in a shift register; what remains after the last
// codeword is the correction block.
Bajty korekcja(const Bajty& dane, int ile) {
    wymagaj(ile > 0, "error correction codewords");
    const Bajty generator = wielomianGeneratora(ile);
    Bajty rejestr(static_cast<std::size_t>(ile), 0);
    for (std::uint8_t slowo : dane) {
        const std::uint8_t czynnik = slowo ^ rejestr.front();
        rejestr.erase(rejestr.begin());
        rejestr.push_back(0);
        // `generator[0]` is 1 and only cancels the coefficient just shifted out, so the loop
        // starts from the next one.
        for (std::size_t i = 0; i < rejestr.size(); ++i) rejestr[i] ^= mnoz(generator[i + 1], czynnik);
    }
    return rejestr;
}

void SymbolQr::ustaw(int r, int c, bool ciemny) {
    // Positions outside the symbol are ignored, which lets a finder pattern in a corner draw its
    // separator over the edge.
    if (r < 0 || c < 0 || r >= rozmiar || c >= rozmiar) return;
    modul(r, c) = ciemny ? 1 : 0;
    funkcyjny[static_cast<std::size_t>(r * rozmiar + c)] = 1;
}

void wzorzecSzukania(SymbolQr& s, int r, int c) {
    // Rings around the centre (r + 3, c + 3): dark up to 1, light at 2, dark at
    // 3, and the light separator at 4.
    for (int dr = -1; dr <= 7; ++dr)
        for (int dc = -1; dc <= 7; ++dc) {
            const int odleglosc = std::max(std::abs(dr - 3), std::abs(dc - 3));
            s.ustaw(r + dr, c + dc, odleglosc != 2 && odleglosc != 4);
        }
}

void wzorzecWyrownania(SymbolQr& s, int r, int c) {
    for (int dr = -2; dr <= 2; ++dr)
        for (int dc = -2; dc <= 2; ++dc) s.ustaw(r + dr, c + dc, std::max(std::abs(dr), std::abs(dc)) != 1);
}

SymbolQr szkielet(const WersjaQr& wersja) {
    const int n = wersja.rozmiar;
    SymbolQr s;
    s.rozmiar = n;
    // -1 means not yet set. `kara` refuses a symbol that still has such a module.
    s.moduly.assign(static_cast<std::size_t>(n * n), -1);
    s.funkcyjny.assign(static_cast<std::size_t>(n * n), 0);
    wzorzecSzukania(s, 0, 0);
    wzorzecSzukania(s, 0, n - 7);
    wzorzecSzukania(s, n - 7, 0);
    wzorzecWyrownania(s, n - 7, n - 7);
    // The timing lines run between the separators, dark on even positions: 8 to 20 for size 29.
    for (int i = 8; i <= n - 9; ++i) {
        s.ustaw(6, i, i % 2 == 0);
        s.ustaw(i, 6, i % 2 == 0);
    }
    s.ustaw(n - 8, 8, true);
    // Holds the format modules with light placeholders until `wstawFormat`. Modules already drawn,
    // such as the timing lines and the dark module at (n - 8, 8), keep their colour.
    const auto zarezerwuj = [&](int r, int c) {
        if (!s.czyFunkcyjny(r, c)) s.ustaw(r, c, false);
    };
    for (int i = 0; i <= 8; ++i) {
        zarezerwuj(8, i);
        zarezerwuj(i, 8);
    }
    for (int i = n - 8; i < n; ++i) zarezerwuj(8, i);
    for (int i = n - 7; i < n; ++i) zarezerwuj(i, 8);
    return s;
}

void wstawDane(SymbolQr& s, const Bajty& slowa) {
    const int n = s.rozmiar;
    const std::size_t wszystkich = slowa.size() * 8;
    const auto wolne = static_cast<std::size_t>(std::count(s.funkcyjny.begin(), s.funkcyjny.end(), 0));
    wymagaj(wszystkich <= wolne, "the codewords exceed the free modules");
    std::size_t bit = 0;
    bool wGore = true;
    // Column pairs are filled from the right, alternately upwards and downwards. Stepping over
    // column 6 shifts the later pairs, so that the last one is columns 1 and 0.
    for (int prawa = n - 1; prawa >= 1; prawa -= 2) {
        if (prawa == 6) prawa = 5;  // the timing column
        for (int k = 0; k < n; ++k) {
            const int r = wGore ? n - 1 - k : k;
            for (int c = prawa; c >= prawa - 1; --c) {
                if (s.czyFunkcyjny(r, c)) continue;
                // Free modules beyond the last codeword become light, but still count as placed
                // and are still masked.
                const bool ciemny = bit < wszystkich && (slowa[bit / 8] >> (7 - bit % 8) & 1);
                s.modul(r, c) = ciemny ? 1 : 0;
                ++bit;
            }
        }
        wGore = !wGore;
    }
    wymagaj(bit == wolne, "every free module takes a bit");
}

void nalozMaske(SymbolQr& s, int maska) {
    wymagaj(maska >= 0 && maska < static_cast<int>(MASKI.size()), "mask number");
    for (int r = 0; r < s.rozmiar; ++r)
        for (int c = 0; c < s.rozmiar; ++c)
            if (!s.czyFunkcyjny(r, c) && MASKI[static_cast<std::size_t>(maska)](r, c)) s.modul(r, c) ^= 1;
}

// Appends the ten-bit BCH remainder to the five format bits, then applies the fixed XOR pattern
// that readers undo. Mask 0 gives 111011111000100.
int bityFormatu(int maska) {
    wymagaj(maska >= 0 && maska < static_cast<int>(MASKI.size()), "mask number");
    const int dane = 0b01 << 3 | maska;  // level L, then the mask
    int reszta = dane << 10;
    for (int i = 14; i >= 10; --i)
        if (reszta >> i & 1) reszta ^= 0b10100110111 << (i - 10);
    return (dane << 10 | reszta) ^ 0b101010000010010;
}

// Writes the 15 bits twice, once around the upper left finder and once split between the other
// two, so that one damaged copy can be survived. Bits 6 to 8 are placed separately because the
// first copy has to step over the timing lines.
void wstawFormat(SymbolQr& s, int maska) {
    const int n = s.rozmiar;
    const int f = bityFormatu(maska);
    const auto bit = [&](int i) { return (f >> i & 1) != 0; };
    for (int i = 0; i <= 5; ++i) {
        s.ustaw(8, 5 - i, bit(9 + i));  // bits 14..9 from (8, 0) on
        s.ustaw(i, 8, bit(i));          // bits 5..0 from (5, 8) up
        s.ustaw(n - 6 + i, 8, bit(9 + i));
        s.ustaw(8, n - 1 - i, bit(i));
    }
    s.ustaw(8, 7, bit(8));
    s.ustaw(8, 8, bit(7));
    s.ustaw(7, 8, bit(6));
    s.ustaw(n - 7, 8, bit(8));
    s.ustaw(8, n - 8, bit(7));
    s.ustaw(8, n - 7, bit(6));
}

int kara(const SymbolQr& s) {
    const int n = s.rozmiar;
    int wynik = 0;
    for (int wzdluzWierszy = 0; wzdluzWierszy < 2; ++wzdluzWierszy)
        for (int i = 0; i < n; ++i) {
            int dlugosc = 0;
            std::int8_t poprzedni = -1;
            for (int j = 0; j <= n; ++j) {
                // The extra step at `n` yields -1, which differs from both colours and so closes
                // the last run; the test comes first, so no module outside the symbol is read.
                const std::int8_t m = j == n ? -1 : wzdluzWierszy ? s.modul(i, j) : s.modul(j, i);
                if (m == poprzedni) {
                    ++dlugosc;
                    continue;
                }
                // The shortest penalised run costs KARA_SERII, and each further module adds one.
                if (dlugosc > SERIA_BEZ_KARY) wynik += KARA_SERII + dlugosc - (SERIA_BEZ_KARY + 1);
                poprzedni = m;
                dlugosc = 1;
            }
        }
    int ciemnych = 0;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            wymagaj(s.modul(r, c) == 0 || s.modul(r, c) == 1, "an empty module");
            ciemnych += s.modul(r, c);
            // Blocks may overlap: a 3 by 3 area of one colour counts four times.
            if (r + 1 < n && c + 1 < n && s.modul(r, c) == s.modul(r + 1, c) && s.modul(r, c) == s.modul(r, c + 1) &&
                s.modul(r, c) == s.modul(r + 1, c + 1))
                wynik += KARA_BLOKU;
        }
    const double procent = ciemnych * 100.0 / (n * n);
    return wynik + KARA_ROWNOWAGI * static_cast<int>(std::floor(std::fabs(procent - 50) / KROK_ROWNOWAGI));
}

}  // namespace tykacz::sygnal::budowaQr

namespace tykacz::sygnal {

using namespace budowaQr;

std::optional<Macierz> qr(std::string_view tekst) {
    // The first version that fits is taken, so the order of WERSJE_QR decides the choice.
    const auto wersja = std::find_if(WERSJE_QR.begin(), WERSJE_QR.end(), [&](const WersjaQr& w) {
        return tekst.size() <= static_cast<std::size_t>(pojemnosc(w));
    });
    if (wersja == WERSJE_QR.end()) return std::nullopt;

    Bajty slowa = bity(tekst, *wersja);
    const Bajty ec = korekcja(slowa, wersja->korekcji);
    slowa.insert(slowa.end(), ec.begin(), ec.end());
    SymbolQr podstawa = szkielet(*wersja);
    wstawDane(podstawa, slowa);

    std::optional<SymbolQr> najlepszy;
    int najmniejszaKara = std::numeric_limits<int>::max();
    for (int maska = 0; maska < static_cast<int>(MASKI.size()); ++maska) {
        // The mask and the format are written in place, so each attempt needs a fresh copy.
        SymbolQr s = podstawa;
        nalozMaske(s, maska);
        wstawFormat(s, maska);
        const int k = kara(s);
        // On equal penalties the lower mask number stays, which keeps the result deterministic.
        if (k < najmniejszaKara) {
            najmniejszaKara = k;
            najlepszy = std::move(s);
        }
    }

    const int n = najlepszy->rozmiar;
    Macierz m(static_cast<std::size_t>(n), std::vector<std::uint8_t>(static_cast<std::size_t>(n)));
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            m[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(najlepszy->modul(r, c));
    return m;
}

}  // namespace tykacz::sygnal
