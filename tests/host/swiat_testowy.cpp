// Writes the map files of the generated large world (52,021 villages, 12,000
// players), gzip-compressed as the game serves them, into a folder for the
// stand-in game server (serwer_danych.py serves KATALOG/swiaty/<host>/).
// A tool for measurements in the real window, not a test.
//
//     tykacz_swiat_testowy FOLDER
#include "bench/generator_swiata.h"

#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

bool zapiszGzip(const std::filesystem::path& sciezka, const std::string& tekst) {
    gzFile f = gzopen(sciezka.c_str(), "wb6");
    if (!f) return false;
    const bool dobrze = gzwrite(f, tekst.data(), static_cast<unsigned>(tekst.size())) == static_cast<int>(tekst.size());
    return gzclose(f) == Z_OK && dobrze;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uzycie: %s KATALOG\n", argv[0]);
        return 2;
    }
    const std::filesystem::path katalog(argv[1]);
    std::filesystem::create_directories(katalog);
    const auto swiat = tykacz::generator::wygenerujSwiat();
    if (!zapiszGzip(katalog / "village.txt.gz", swiat.wioski) || !zapiszGzip(katalog / "player.txt.gz", swiat.gracze) ||
        !zapiszGzip(katalog / "ally.txt.gz", swiat.wojowia)) {
        std::fprintf(stderr, "nie udalo sie zapisac plikow swiata w %s\n", argv[1]);
        return 1;
    }
    return 0;
}
