#include "sygnal/qr.h"
#include "sygnal/qr_wewnetrzne.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace tykacz::sygnal;

namespace tykacz {
namespace {

using namespace budowaQr;

// The polynomial's value at x, coefficients leading first.
std::uint8_t wartosc(const Bajty& wspolczynniki, std::uint8_t x) {
    std::uint8_t w = 0;
    for (std::uint8_t a : wspolczynniki) w = mnoz(w, x) ^ a;
    return w;
}

std::uint8_t potega2(int i) {
    std::uint8_t p = 1;
    while (i-- > 0) p = mnoz(p, 2);
    return p;
}

TEST(BityQr, NaglowekTerminatorIWypelnienie) {
    const Bajty pusty = bity("");
    ASSERT_EQ(pusty.size(), static_cast<std::size_t>(DANYCH));
    EXPECT_EQ(pusty[0], 0x40);  // byte mode, count 0
    EXPECT_EQ(pusty[1], 0x00);  // the terminator, padded to a byte
    for (std::size_t i = 2; i < pusty.size(); ++i) EXPECT_EQ(pusty[i], i % 2 == 0 ? 0xEC : 0x11) << i;

    // ł is two bytes of UTF-8 (C5 82): the count is 2.
    const Bajty l = bity("ł");
    EXPECT_EQ((Bajty{l[0], l[1], l[2], l[3], l[4]}), (Bajty{0x40, 0x2C, 0x58, 0x20, 0xEC}));

    // 53 bytes fill every data codeword: the terminator takes the last four bits.
    const std::string pelny(53, 'z');  // 0x7A
    const Bajty b = bity(pelny);
    ASSERT_EQ(b.size(), static_cast<std::size_t>(DANYCH));
    EXPECT_EQ(b[0], 0x43);
    EXPECT_EQ(b[1], 0x57);
    EXPECT_EQ(b[53], 0xA7);
    EXPECT_EQ(b[54], 0xA0);
}

TEST(KorekcjaQr, ZnanyPrzykladIPierwiastkiGeneratora) {
    // Version 1-M "HELLO WORLD" in alphanumeric mode, the classic worked example.
    const Bajty dane{32, 91, 11, 120, 209, 114, 220, 77, 67, 64, 236, 17, 236, 17, 236, 17};
    EXPECT_EQ(korekcja(dane, 10), (Bajty{196, 35, 39, 119, 235, 215, 231, 226, 93, 23}));

    for (int stopien : {KOREKCJI, 20, 26}) {
        const Bajty g = wielomianGeneratora(stopien);
        ASSERT_EQ(g.size(), static_cast<std::size_t>(stopien + 1));
        EXPECT_EQ(g.front(), 1);
        Bajty slowa = bity("ntfy://ntfy.sh/wojowia-k3x9q0zz1a", WERSJE_QR[0]);
        const Bajty ec = korekcja(slowa, stopien);
        slowa.insert(slowa.end(), ec.begin(), ec.end());
        for (int i = 0; i < stopien; ++i) {
            EXPECT_EQ(wartosc(g, potega2(i)), 0) << stopien << " " << i;
            EXPECT_EQ(wartosc(slowa, potega2(i)), 0) << stopien << " " << i;
        }
    }
    EXPECT_EQ(mnoz(0, 7), 0);
    EXPECT_EQ(mnoz(0x80, 2), 0x1d);  // x^8 reduced by 0x11d
}

// The fifteen format bits of a copy, bit 14 first, in the standard's reading order.
int formatZSymbolu(const SymbolQr& s, int kopia) {
    const int n = s.rozmiar;
    std::vector<std::pair<int, int>> pozycje;
    if (kopia == 0) {
        for (int c : {0, 1, 2, 3, 4, 5, 7, 8}) pozycje.push_back({8, c});
        for (int r : {7, 5, 4, 3, 2, 1, 0}) pozycje.push_back({r, 8});
    } else {
        for (int r = n - 1; r >= n - 7; --r) pozycje.push_back({r, 8});
        for (int c = n - 8; c < n; ++c) pozycje.push_back({8, c});
    }
    int bity = 0;
    for (const auto& [r, c] : pozycje) bity = bity << 1 | s.modul(r, c);
    return bity;
}

TEST(FormatQr, ObieKopieDlaKazdejMaski) {
    EXPECT_EQ(bityFormatu(0), 0b111011111000100);
    for (const auto& wersja : WERSJE_QR)
        for (int maska = 0; maska < 8; ++maska) {
            SymbolQr s = szkielet(wersja);
            wstawFormat(s, maska);
            EXPECT_EQ(formatZSymbolu(s, 0), bityFormatu(maska)) << wersja.numer << " " << maska;
            EXPECT_EQ(formatZSymbolu(s, 1), bityFormatu(maska)) << wersja.numer << " " << maska;
            EXPECT_EQ(s.modul(wersja.rozmiar - 8, 8), 1);  // the dark module stays dark
        }
}

TEST(SzkieletQr, WolneModulyMieszczaSlowaIReszte) {
    for (const auto& wersja : WERSJE_QR) {
        const SymbolQr s = szkielet(wersja);
        int wolnych = 0;
        for (int r = 0; r < s.rozmiar; ++r)
            for (int c = 0; c < s.rozmiar; ++c) {
                if (s.czyFunkcyjny(r, c)) {
                    ASSERT_NE(s.modul(r, c), -1) << r << "," << c;
                } else {
                    ASSERT_EQ(s.modul(r, c), -1) << r << "," << c;
                    ++wolnych;
                }
            }
        // Every codeword bit and seven remainder bits.
        EXPECT_EQ(wolnych, (wersja.danych + wersja.korekcji) * 8 + 7) << wersja.numer;
        // The finder's centre, its light ring, the separator, the timing and alignment centres.
        EXPECT_EQ(s.modul(3, 3), 1);
        EXPECT_EQ(s.modul(1, 1), 0);
        EXPECT_EQ(s.modul(7, 7), 0);
        EXPECT_EQ(s.modul(6, 9), 0);
        EXPECT_EQ(s.modul(10, 6), 1);
        EXPECT_EQ(s.modul(s.rozmiar - 7, s.rozmiar - 7), 1);
        EXPECT_EQ(s.modul(s.rozmiar - 8, s.rozmiar - 7), 0);
    }
}

TEST(KaraQr, TrzyReguly) {
    const auto symbol = [](auto ciemny) {
        SymbolQr s;
        s.rozmiar = ROZMIAR;
        s.moduly.assign(ROZMIAR * ROZMIAR, 0);
        for (int r = 0; r < ROZMIAR; ++r)
            for (int c = 0; c < ROZMIAR; ++c) s.modul(r, c) = ciemny(r, c) ? 1 : 0;
        return s;
    };
    // All light: 58 runs of 29 (3 + 24 each), 28 x 28 blocks, 0 % dark.
    EXPECT_EQ(kara(symbol([](int, int) { return false; })), 58 * 27 + 28 * 28 * 3 + 100);
    // A checkerboard: no run, no block, 421 of 841 dark.
    EXPECT_EQ(kara(symbol([](int r, int c) { return (r + c) % 2 == 0; })), 0);
    // Rows 0 and 1 dark over a checkerboard: two runs of 29, 28 blocks,
    // 58 + 392 = 450 dark, 53.5 % (under 55 % is no penalty).
    EXPECT_EQ(kara(symbol([](int r, int c) { return r < 2 || (r + c) % 2 == 0; })), 2 * 27 + 28 * 3);
}

TEST(NiezmiennikiQr, ZlamanyWarunekKrokuToBlad) {
    // One byte more than version 3 holds would overwrite the count's meaning.
    EXPECT_THROW(bity(std::string(54, 'a'), WERSJE_QR[0]), std::logic_error);
    EXPECT_NO_THROW(bity(std::string(54, 'a'), WERSJE_QR[1]));
    SymbolQr s = szkielet(WERSJE_QR[0]);
    EXPECT_THROW(nalozMaske(s, 8), std::logic_error);
    EXPECT_THROW(bityFormatu(-1), std::logic_error);
    // Modules left empty cannot be scored.
    EXPECT_THROW(kara(s), std::logic_error);
    // More codewords than free modules.
    EXPECT_THROW(wstawDane(s, Bajty(DANYCH + KOREKCJI + 1, 0)), std::logic_error);
}

TEST(Qr, RozmiarWedlugDlugosciTekstu) {
    const std::pair<std::size_t, std::optional<int>> przypadki[] = {
        {0, 29}, {53, 29}, {54, 33}, {78, 33}, {79, 37}, {106, 37}, {107, std::nullopt}, {300, std::nullopt},
    };
    for (const auto& [dlugosc, rozmiar] : przypadki) {
        const auto m = qr(std::string(dlugosc, 'a'));
        ASSERT_EQ(m.has_value(), rozmiar.has_value()) << dlugosc;
        if (!m) continue;
        ASSERT_EQ(m->size(), static_cast<std::size_t>(*rozmiar)) << dlugosc;
        for (const auto& wiersz : *m) {
            ASSERT_EQ(wiersz.size(), static_cast<std::size_t>(*rozmiar));
            for (auto modul : wiersz) ASSERT_LE(modul, 1);
        }
    }
    // Characters outside ASCII count by their bytes: 27 letters ł are 54 bytes.
    std::string l;
    for (int i = 0; i < 27; ++i) l += "ł";
    EXPECT_EQ(qr(l)->size(), 33u);
    EXPECT_EQ(qr("ntfy://ntfy.sh/wojowia-abc"), qr("ntfy://ntfy.sh/wojowia-abc"));
}

}  // namespace
}  // namespace tykacz
