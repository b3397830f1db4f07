/*
 * Decodes and writes UTF-8 and, on top of that, trims, changes case, searches without regard to
 * case and reads numbers. Nearly everything that reads UTF-8 goes through nastepnyZnak, which
 * moves a byte position forward and reports a damaged byte as U+FFFD after a step of one byte.
 * Callers that must tell this from a real U+FFFD compare the step with three. Case changes share
 * przepiszLitery, which handles ASCII itself and leaves other characters to the tables in unicode.
 */
#include "wspolne/tekst.h"

#include <algorithm>
#include <cstdlib>
#include <locale.h>
#include <stdlib.h>
#include <string>
#include <vector>

#include "wspolne/unicode_tabele.h"

namespace tykacz {

// `poz` must lie inside the text, since the first byte is read unchecked. Each return moves it by
// at least one byte, so loops over damaged text still end.
char32_t nastepnyZnak(std::string_view tekst, std::size_t& poz) {
    const auto bajt = [&](std::size_t i) { return static_cast<unsigned char>(tekst[i]); };
    const unsigned char b0 = bajt(poz);
    if (b0 < 0x80) {
        ++poz;
        return b0;
    }
    int dlugosc = 0;
    char32_t znak = 0;
    char32_t minimum = 0;
    // C0 and C1 are left out: they could only begin two-byte forms of characters below 0x80.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        dlugosc = 2;
        znak = b0 & 0x1F;
        minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        dlugosc = 3;
        znak = b0 & 0x0F;
        minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        dlugosc = 4;
        znak = b0 & 0x07;
        minimum = 0x10000;
    } else {
        // A continuation byte with no lead before it, or a byte that begins no character.
        ++poz;
        return 0xFFFD;
    }
    // The text ends inside the character; this test must come before the loop below reads the
    // continuation bytes.
    if (poz + dlugosc > tekst.size()) {
        ++poz;
        return 0xFFFD;
    }
    for (int i = 1; i < dlugosc; ++i) {
        const unsigned char b = bajt(poz + i);
        // Only the lead byte is skipped, so the byte that broke the sequence is read afresh: E2 41
        // gives U+FFFD and then "A".
        if ((b & 0xC0) != 0x80) {
            ++poz;
            return 0xFFFD;
        }
        // Six bits from each byte: E2 82 AC goes from 0x2 through 0x82 to 0x20AC.
        znak = (znak << 6) | (b & 0x3F);
    }
    // Well-shaped bytes may still spell no character: E0 80 80 is an overlong zero, ED A0 80 a
    // surrogate, F4 90 80 80 lies past U+10FFFF.
    if (znak < minimum || znak > 0x10FFFF || (znak >= 0xD800 && znak <= 0xDFFF)) {
        ++poz;
        return 0xFFFD;
    }
    poz += dlugosc;
    return znak;
}

// Takes the shortest form for the value, the only one nastepnyZnak accepts back.
void dopiszZnak(std::string& cel, char32_t znak) {
    if (znak < 0x80) {
        cel.push_back(static_cast<char>(znak));
    } else if (znak < 0x800) {
        cel.push_back(static_cast<char>(0xC0 | (znak >> 6)));
        cel.push_back(static_cast<char>(0x80 | (znak & 0x3F)));
    } else if (znak < 0x10000) {
        cel.push_back(static_cast<char>(0xE0 | (znak >> 12)));
        cel.push_back(static_cast<char>(0x80 | ((znak >> 6) & 0x3F)));
        cel.push_back(static_cast<char>(0x80 | (znak & 0x3F)));
    } else {
        cel.push_back(static_cast<char>(0xF0 | (znak >> 18)));
        cel.push_back(static_cast<char>(0x80 | ((znak >> 12) & 0x3F)));
        cel.push_back(static_cast<char>(0x80 | ((znak >> 6) & 0x3F)));
        cel.push_back(static_cast<char>(0x80 | (znak & 0x3F)));
    }
}

bool poprawneUtf8(std::string_view tekst) {
    std::size_t poz = 0;
    while (poz < tekst.size()) {
        const std::size_t przed = poz;
        const char32_t znak = nastepnyZnak(tekst, poz);
        // A real U+FFFD takes three bytes; a replacement for a bad byte, one.
        if (znak == 0xFFFD && poz - przed != 3) return false;
    }
    return true;
}

std::string utf8ZUtf16(std::u16string_view tekst) {
    std::string wynik;
    wynik.reserve(tekst.size());
    for (std::size_t i = 0; i < tekst.size(); ++i) {
        char32_t znak = tekst[i];
        // A high half followed by a low half makes one character, and ++i consumes the second
        // unit: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        if (znak >= 0xD800 && znak <= 0xDBFF && i + 1 < tekst.size() && tekst[i + 1] >= 0xDC00 &&
            tekst[i + 1] <= 0xDFFF)
            znak = 0x10000 + ((znak - 0xD800) << 10) + (tekst[++i] - 0xDC00);
        dopiszZnak(wynik, znak);
    }
    return wynik;
}

// The same set that JavaScript's trim removes; U+0085 and U+200B are not in it.
bool bialyZnak(char32_t z) {
    switch (z) {
        case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20:
        case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F:
        case 0x205F: case 0x3000: case 0xFEFF:
            return true;
        default:
            return z >= 0x2000 && z <= 0x200A;
    }
}

// The result is a view into the caller's text and lives no longer than that text does. Text that
// is all white comes out empty, because the first loop then reaches the end.
std::string_view przytnij(std::string_view tekst) {
    std::size_t poczatek = 0;
    while (poczatek < tekst.size()) {
        std::size_t dalej = poczatek;
        if (!bialyZnak(nastepnyZnak(tekst, dalej))) break;
        poczatek = dalej;
    }
    std::size_t koniec = tekst.size();
    while (koniec > poczatek) {
        // Step back to the lead byte of the last character (at most three
        // continuation bytes) and decode it forwards.
        std::size_t znak = koniec - 1;
        // Stopping at `poczatek` keeps the step back out of the front already trimmed.
        while (znak > poczatek && koniec - znak < 4 && (static_cast<unsigned char>(tekst[znak]) & 0xC0) == 0x80)
            --znak;
        std::size_t za = znak;
        const char32_t z = nastepnyZnak(tekst, za);
        // Anything but one whole white character (a stray byte too) ends the trim.
        if (za != koniec || !bialyZnak(z)) break;
        koniec = znak;
    }
    return tekst.substr(poczatek, koniec - poczatek);
}

std::string bezBialychZnakow(std::string_view tekst) {
    std::string wynik;
    wynik.reserve(tekst.size());
    std::size_t poz = 0;
    while (poz < tekst.size()) {
        const std::size_t przed = poz;
        // The original bytes are copied, not the decoded character, so damaged bytes come through
        // unchanged.
        if (!bialyZnak(nastepnyZnak(tekst, poz))) wynik.append(tekst.substr(przed, poz - przed));
    }
    return wynik;
}

namespace {

// The text with every character that is not ASCII passed through `zmien`
// (which appends its replacement); ASCII runs go in whole with their capitals
// lowered (or, with `wielkie`, their small letters raised), and bytes that
// are no UTF-8 stay as they are.
template <bool wielkie = false, typename F>
std::string przepiszLitery(std::string_view tekst, F&& zmien) {
    std::string wynik;
    wynik.reserve(tekst.size());
    std::size_t poz = 0;
    while (poz < tekst.size()) {
        const std::size_t odAscii = poz;
        while (poz < tekst.size() && static_cast<unsigned char>(tekst[poz]) < 0x80) ++poz;
        // Where this run starts in the result; the case loop must begin here, or it would also
        // alter what `zmien` wrote earlier.
        const std::size_t dotad = wynik.size();
        wynik.append(tekst.substr(odAscii, poz - odAscii));
        for (std::size_t i = dotad; i < wynik.size(); ++i) {
            if constexpr (wielkie) {
                if (wynik[i] >= 'a' && wynik[i] <= 'z') wynik[i] = static_cast<char>(wynik[i] - 32);
            } else {
                if (wynik[i] >= 'A' && wynik[i] <= 'Z') wynik[i] = static_cast<char>(wynik[i] + 32);
            }
        }
        if (poz >= tekst.size()) break;
        const std::size_t przed = poz;
        const char32_t znak = nastepnyZnak(tekst, poz);
        // A damaged byte is copied raw; a real U+FFFD, three bytes long, goes to `zmien` with its
        // byte bounds.
        if (znak == 0xFFFD && poz - przed != 3)
            wynik.push_back(tekst[przed]);
        else
            zmien(wynik, znak, przed, poz);
    }
    return wynik;
}

}  // namespace

// Folds character by character, with the same table that zawieraBezWielkosci uses; ASCII letters
// are lowered before the lambda is reached.
std::string zlozWielkosc(std::string_view tekst) {
    return przepiszLitery(tekst, [](std::string& wynik, char32_t znak, std::size_t, std::size_t) {
        dopiszZnak(wynik, unicode::zlozony(znak));
    });
}

namespace {

// The character that ends at `koniec`, and where it starts. A byte that ends
// no whole character counts as one stray character.
char32_t znakPrzed(std::string_view tekst, std::size_t& koniec) {
    // `koniec` must be above zero. It moves back to the start of the character found, so repeated
    // calls walk the text backwards.
    std::size_t start = koniec - 1;
    while (start > 0 && koniec - start < 4 && (static_cast<unsigned char>(tekst[start]) & 0xC0) == 0x80) --start;
    std::size_t za = start;
    const char32_t znak = nastepnyZnak(tekst, za);
    // The character decoded stops short of `koniec`, or runs past it, so the last byte is stray:
    // in "A" followed by 80, the first call takes the 80 and the next one the "A".
    if (za != koniec) {
        koniec -= 1;
        return 0xFFFD;
    }
    koniec = start;
    return znak;
}

// The Final_Sigma context of the capital sigma at [od, za): a cased letter
// before it, case-ignorable characters allowed in between, and no cased letter
// after it past such characters.
bool sigmaKoncowa(std::string_view tekst, std::size_t od, std::size_t za) {
    bool literaPrzed = false;
    for (std::size_t p = od; p > 0;) {
        const char32_t z = znakPrzed(tekst, p);
        // Cased is asked before ignorable, so a character that is both decides the search instead
        // of being passed over.
        if (unicode::zWielkoscia(z)) {
            literaPrzed = true;
            break;
        }
        if (!unicode::pomijanyPrzyWielkosci(z)) break;
    }
    // A sigma standing alone, or first in its word, is therefore not final.
    if (!literaPrzed) return false;
    for (std::size_t p = za; p < tekst.size();) {
        const char32_t z = nastepnyZnak(tekst, p);
        if (unicode::zWielkoscia(z)) return false;
        if (!unicode::pomijanyPrzyWielkosci(z)) break;
    }
    return true;
}

}  // namespace

std::string malymiLiterami(std::string_view tekst) {
    return przepiszLitery(tekst, [&](std::string& wynik, char32_t znak, std::size_t od, std::size_t za) {
        // Sigma comes before the tables because its small form depends on its neighbours. They are
        // read from `tekst`, not from the partly written result, as `od` and `za` are positions in
        // the source.
        if (znak == 0x3A3) {
            dopiszZnak(wynik, sigmaKoncowa(tekst, od, za) ? 0x3C2 : 0x3C3);
        } else if (const char32_t* wiele = unicode::malaLiteraWieloznakowa(znak)) {
            // The sequence ends with a zero; one letter may become several, so the result can
            // outgrow the space reserved.
            for (; *wiele; ++wiele) dopiszZnak(wynik, *wiele);
        } else {
            dopiszZnak(wynik, unicode::malaLitera(znak));
        }
    });
}

std::string wielkimiLiterami(std::string_view tekst) {
    return przepiszLitery<true>(tekst, [](std::string& wynik, char32_t znak, std::size_t, std::size_t) {
        if (const char32_t* wiele = unicode::wielkaLiteraWieloznakowa(znak)) {
            for (; *wiele; ++wiele) dopiszZnak(wynik, *wiele);
        } else {
            dopiszZnak(wynik, unicode::wielkaLitera(znak));
        }
    });
}

bool zawieraBezWielkosci(std::string_view tekst, std::string_view szukany) {
    std::vector<char32_t> wzor;
    // The sought text is folded once; `tekst` is folded as it is read, without a copy. A damaged
    // byte on either side compares as U+FFFD.
    for (std::size_t p = 0; p < szukany.size();) wzor.push_back(unicode::zlozony(nastepnyZnak(szukany, p)));
    // An empty search text is found everywhere, even in an empty `tekst`.
    if (wzor.empty()) return true;
    const auto zlozonyZnak = [&](std::size_t& p) {
        const unsigned char b = static_cast<unsigned char>(tekst[p]);
        // A shortcut past the table. It must agree with unicode::zlozony for ASCII, because the
        // pattern was folded entirely through that.
        if (b < 0x80) {
            ++p;
            return static_cast<char32_t>(b >= 'A' && b <= 'Z' ? b + 32 : b);
        }
        return unicode::zlozony(nastepnyZnak(tekst, p));
    };
    for (std::size_t start = 0; start < tekst.size();) {
        const unsigned char b = static_cast<unsigned char>(tekst[start]);
        // Only ASCII is ruled out here; what another character folds to is known only to the
        // table, so it takes the full comparison.
        if (b < 0x80 && static_cast<char32_t>(b >= 'A' && b <= 'Z' ? b + 32 : b) != wzor[0]) {
            ++start;  // the common case: an ASCII character that cannot begin a match
            continue;
        }
        std::size_t p = start;
        std::size_t i = 0;
        while (i < wzor.size() && p < tekst.size() && zlozonyZnak(p) == wzor[i]) ++i;
        // Checked by the count matched, not the position, so a match that ends with the text
        // counts and one cut off by its end does not.
        if (i == wzor.size()) return true;
        // Next character start.
        std::size_t dalej = start;
        // Moves by a whole character, so a match never begins inside one.
        nastepnyZnak(tekst, dalej);
        start = dalej;
    }
    return false;
}

// Reads the number at the start and ignores the rest: "12abc" gives 12, and text with no number
// gives 0. The copy supplies the closing zero that strtod needs and a view need not have.
double liczbaC(std::string_view tekst) {
    const std::string kopia(tekst);
#ifdef __GLIBC__
    // Made once and kept for the life of the program. Under a locale with a decimal comma, plain
    // strtod would stop at the point and read "3.5" as 3.
    static const locale_t C = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtod_l(kopia.c_str(), nullptr, C);
#else
    return std::strtod(kopia.c_str(), nullptr);
#endif
}

}  // namespace tykacz
