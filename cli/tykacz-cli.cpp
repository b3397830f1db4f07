// tykacz-cli: what the alarm clock reads from a schedule, on the command line.
// Each command prints one JSON document on stdout. Bad input or arguments give
// one line on stderr and exit status 2, never a crash.

#include <iostream>
#include <string_view>

#include "cli/komendy.h"
#include "wspolne/system.h"

namespace {

struct Komenda {
    std::string_view nazwa;
    int (*uruchom)(const tykacz::cli::Argumenty&);
    std::string_view uzycie;
};

constexpr Komenda KOMENDY[] = {
    {"parsuj", tykacz::cli::parsujKomenda, "parsuj [--rok N] < rozpiska"},
    {"stan", tykacz::cli::stanKomenda, "stan --teraz MS [--wyprzedzenie MS] < rozkazy.json"},
    {"swiat", tykacz::cli::swiatKomenda, "swiat --wioski F --gracze F --plemiona F [--podpis TEKST]... [--gracz NICK]..."},
    {"dzwon", tykacz::cli::dzwonKomenda, "dzwon --teraz MS [--wyprzedzenie MS] < rozkazy.json"},
    {"przebieg", tykacz::cli::przebiegKomenda, "przebieg --od MS --do MS [--krok MS] [--wyprzedzenie MS] [--zmiany tak|nie] < rozkazy.json"},
    {"przelot", tykacz::cli::przelotKomenda, "przelot --z X|Y --do X|Y --url URL"},
    {"wczytaj", tykacz::cli::wczytajKomenda, "wczytaj --teraz MS [--wyprzedzenie MS] [--rok N] [--postep PLIK] < rozpiska"},
    {"alarm", tykacz::cli::alarmKomenda, "alarm --stan STAN < rozkaz.json"},
    {"push", tykacz::cli::pushKomenda, "push --ustawienia JSON < plan.json"},
    {"qr", tykacz::cli::qrKomenda, "qr TEKST"},
};

std::string uzycie() {
    std::string tekst = "uzycie:";
    for (const auto& k : KOMENDY) tekst += std::string(" | tykacz-cli ") + std::string(k.uzycie);
    return tekst;
}

}  // namespace

int main(int argc, char** argv) {
    // Output byte for byte the same on every system (no CRLF on Windows).
    tykacz::strumienieBinarne();
    try {
        const auto argumenty = tykacz::argumentyProgramu(argc, argv);
        const std::string_view nazwa = argumenty.size() > 1 ? std::string_view(argumenty[1]) : "";
        for (const auto& k : KOMENDY)
            if (k.nazwa == nazwa) return k.uruchom(argumenty);
        throw tykacz::cli::BladWejscia(uzycie());
    } catch (const std::exception& e) {
        std::cerr << "tykacz-cli: " << e.what() << '\n';
        return 2;
    }
}
