#include "wspolne/tekst.h"

#include <algorithm>

#include "wspolne/unicode_tabele.h"

namespace tykacz {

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
        ++poz;
        return 0xFFFD;
    }
    if (poz + dlugosc > tekst.size()) {
        ++poz;
        return 0xFFFD;
    }
    for (int i = 1; i < dlugosc; ++i) {
        const unsigned char b = bajt(poz + i);
        if ((b & 0xC0) != 0x80) {
            ++poz;
            return 0xFFFD;
        }
        znak = (znak << 6) | (b & 0x3F);
    }
    if (znak < minimum || znak > 0x10FFFF || (znak >= 0xD800 && znak <= 0xDFFF)) {
        ++poz;
        return 0xFFFD;
    }
    poz += dlugosc;
    return znak;
}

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

std::string_view przytnij(std::string_view tekst) {
    // Find the first and last non-white code points.
    std::size_t poz = 0;
    std::size_t poczatek = tekst.size();
    std::size_t koniec = 0;
    while (poz < tekst.size()) {
        const std::size_t przed = poz;
        if (!bialyZnak(nastepnyZnak(tekst, poz))) {
            if (poczatek == tekst.size()) poczatek = przed;
            koniec = poz;
        }
    }
    if (poczatek == tekst.size()) return tekst.substr(0, 0);
    return tekst.substr(poczatek, koniec - poczatek);
}

std::string bezBialychZnakow(std::string_view tekst) {
    std::string wynik;
    wynik.reserve(tekst.size());
    std::size_t poz = 0;
    while (poz < tekst.size()) {
        const std::size_t przed = poz;
        if (!bialyZnak(nastepnyZnak(tekst, poz))) wynik.append(tekst.substr(przed, poz - przed));
    }
    return wynik;
}

std::string zlozWielkosc(std::string_view tekst) {
    std::string wynik;
    wynik.reserve(tekst.size());
    std::size_t poz = 0;
    while (poz < tekst.size()) {
        const unsigned char b = static_cast<unsigned char>(tekst[poz]);
        if (b < 0x80) {
            wynik.push_back(static_cast<char>(b >= 'A' && b <= 'Z' ? b + 32 : b));
            ++poz;
            continue;
        }
        const std::size_t przed = poz;
        const char32_t znak = nastepnyZnak(tekst, poz);
        if (znak == 0xFFFD && poz - przed != 3) {
            wynik.push_back(static_cast<char>(b));  // keep a stray byte as it is
            continue;
        }
        dopiszZnak(wynik, unicode::zlozony(znak));
    }
    return wynik;
}

bool zawieraBezWielkosci(std::string_view tekst, std::string_view szukany) {
    return zlozWielkosc(tekst).find(zlozWielkosc(szukany)) != std::string::npos;
}

}  // namespace tykacz
