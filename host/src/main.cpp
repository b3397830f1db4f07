// Tykacz Wojowia: the desktop host around the alarm clock's page.
#include "aplikacja.hpp"
#include "cache_danych.hpp"

#include <exception>
#include <iostream>

// The platform is owned here and passed on by reference, so it outlives the whole run. A
// std::exception from any of the three steps ends as one line on stderr and exit code 1; otherwise
// the code is the one uruchomTykacza returns.
int main() {
    using namespace tykacz::host;
    try {
        UstawieniaUruchomienia ustawienia = czytajSrodowisko();
        std::unique_ptr<Platforma> platforma = utworzPlatforme();
        return uruchomTykacza(*platforma, ustawienia,
                              {.powiadomienia = utworzPowiadomienia,
                               .tozsamosc = zarejestrujTozsamosc,
                               .zasobnik = utworzZasobnik,
                               .dialogi = utworzDialogi,
                               .plikCacheDanych = plikCacheDanychPlatformy});
    } catch (const std::exception& e) {
        std::cerr << "nie udalo sie uruchomic tykacza: " << e.what() << std::endl;
        return 1;
    }
}
