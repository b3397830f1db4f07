// Build-time generator: the program's icon as a Windows .ico file, drawn by
// the same code as the Linux icon, at every size the shell asks for.
//
//   ikona_ico <out.ico>
#include "ikona.h"

#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Writes the low bytes of v, least significant first, as the .ico format requires: 40 in 4 bytes
// becomes 28 00 00 00. At most 4 bytes may be asked for, since a shift by 32 is undefined for this
// type.
void dopisz(std::string& s, std::uint32_t v, int bajty) {
    for (int i = 0; i < bajty; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}

// One image as an icon's DIB: BGRA rows bottom-up, then an empty AND mask.
std::string obrazDib(const tykacz::host::ObrazRgba& o) {
    std::string s;
    // The mask has one bit per pixel, and its rows are padded to 32 bits: width 20 takes 4 bytes,
    // width 48 takes 8.
    const std::uint32_t wierszMaski = ((static_cast<std::uint32_t>(o.szerokosc) + 31) / 32) * 4;
    dopisz(s, 40, 4);
    dopisz(s, static_cast<std::uint32_t>(o.szerokosc), 4);
    dopisz(s, static_cast<std::uint32_t>(o.wysokosc * 2), 4);  // colour and mask
    dopisz(s, 1, 2);
    dopisz(s, 32, 2);
    dopisz(s, 0, 4);
    // Size of the pixels and mask together: a 16 by 16 image has 1024 + 4 * 16 = 1088 bytes.
    dopisz(s, static_cast<std::uint32_t>(o.szerokosc * o.wysokosc * 4) + wierszMaski * static_cast<std::uint32_t>(o.wysokosc), 4);
    for (int i = 0; i < 4; ++i) dopisz(s, 0, 4);
    for (int y = o.wysokosc - 1; y >= 0; --y)
        for (int x = 0; x < o.szerokosc; ++x) {
            // The source is RGBA with the top row first, so red and blue change places here.
            const std::uint8_t* p = &o.piksele[(static_cast<std::size_t>(y) * o.szerokosc + x) * 4];
            s += static_cast<char>(p[2]);
            s += static_cast<char>(p[1]);
            s += static_cast<char>(p[0]);
            s += static_cast<char>(p[3]);
        }
    // Zero mask bits hide nothing, which leaves transparency to the alpha channel.
    s.append(wierszMaski * static_cast<std::size_t>(o.wysokosc), '\0');
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "uzycie: ikona_ico <wynik.ico>\n";
        return 2;
    }
    const int rozmiary[] = {16, 20, 24, 32, 40, 48, 64, 128, 256};
    std::vector<std::string> obrazy;
    for (int r : rozmiary) obrazy.push_back(obrazDib(tykacz::host::narysujIkone(r)));
    std::string ico;
    dopisz(ico, 0, 2);
    dopisz(ico, 1, 2);
    dopisz(ico, static_cast<std::uint32_t>(obrazy.size()), 2);
    // Image data starts after the 6-byte header and the 16-byte directory entries: with 9 sizes
    // the first offset is 6 + 144 = 150. The 16-pixel image takes 40 + 1088 = 1128 bytes, so the
    // second starts at 1278.
    std::uint32_t przesuniecie = 6 + 16 * static_cast<std::uint32_t>(obrazy.size());
    for (std::size_t i = 0; i < obrazy.size(); ++i) {
        ico += static_cast<char>(rozmiary[i] == 256 ? 0 : rozmiary[i]);  // 0 stands for 256
        ico += static_cast<char>(rozmiary[i] == 256 ? 0 : rozmiary[i]);
        dopisz(ico, 0, 2);
        dopisz(ico, 1, 2);
        dopisz(ico, 32, 2);
        dopisz(ico, static_cast<std::uint32_t>(obrazy[i].size()), 4);
        dopisz(ico, przesuniecie, 4);
        przesuniecie += static_cast<std::uint32_t>(obrazy[i].size());
    }
    // The images must follow in directory order, because the offsets above were summed in that
    // order.
    for (const auto& o : obrazy) ico += o;
    std::ofstream plik(argv[1], std::ios::binary | std::ios::trunc);
    plik << ico;
    if (!plik) {
        std::cerr << "nie mozna zapisac " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
