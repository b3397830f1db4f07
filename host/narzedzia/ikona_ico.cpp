// Build-time generator: the program's icon as a Windows .ico file and the
// installer's wizard picture as a .bmp, drawn by the same code as the Linux icon.
//
//   ikona_ico <out.ico> [<out.bmp>]
#include "pulpit/ikona.h"

#include <fstream>
#include <iostream>
#include <string>

namespace {

bool zapisz(const char* sciezka, const std::string& tresc) {
    std::ofstream plik(sciezka, std::ios::binary | std::ios::trunc);
    plik << tresc;
    if (!plik) std::cerr << "nie mozna zapisac " << sciezka << '\n';
    return static_cast<bool>(plik);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::cerr << "uzycie: ikona_ico <wynik.ico> [<obraz.bmp>]\n";
        return 2;
    }
    using namespace tykacz::host;
    if (!zapisz(argv[1], plikIco())) return 1;
    // The welcome and finish pages' picture: 164 × 314, the clock in its upper part.
    if (argc == 3 && !zapisz(argv[2], plikBmp(narysujIkone(128), 164, 314))) return 1;
    return 0;
}
