// Tykacz Wojowia: the desktop host around the alarm clock's page.
#include "start/aplikacja.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace tykacz::host;
    try {
        // Skips the program name: an `argc` of 3 gives two arguments, and an `argc` of 0 gives an
        // empty list instead of a range that starts past its end.
        UstawieniaUruchomienia ustawienia = czytajSrodowisko(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
        const Zaplecze zaplecze = zapleczeSystemu();
        // Declared after `zaplecze`, so it is destroyed first.
        std::unique_ptr<Platforma> platforma = zaplecze.platforma();
        return uruchomTykacza(*platforma, ustawienia, zaplecze);
    } catch (const std::exception& e) {
        std::cerr << "nie udalo sie uruchomic tykacza: " << e.what() << std::endl;
        return 1;
    }
}
