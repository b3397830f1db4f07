/*
 * Prepares the state of the world data commands: with a cache file it starts the first read in the
 * background and sets up the writer, whose failures go to stderr.
 */
#include "most/polecenia_danych.h"

#include <iostream>
#include <utility>

namespace tykacz::host {

std::optional<std::string> cacheDlaStrony(const std::optional<PlikCacheDanych>& plik) {
    std::optional<std::string> tekst;
    if (plik) tekst = plik->wczytaj();
    if (tekst) tekst = spakujGzip(*tekst);
    return tekst;
}

DaneSwiataHosta::DaneSwiataHosta(std::shared_ptr<const Pobieranie> p, std::optional<std::filesystem::path> plikCache,
                                 std::string pochodzenieStrony)
    : pobieranie(std::move(p)), sklad(std::make_shared<SkladJednorazowy>(std::move(pochodzenieStrony))) {
    if (!plikCache) return;
    plik.emplace(*plikCache);
    // std::launch::async starts the read now, not at get(). It works on a copy of plik, which must
    // therefore be filled first.
    pierwszyOdczyt = std::async(std::launch::async, [p = plik] { return cacheDlaStrony(p); });
    zapis = std::make_unique<ZapisCacheWTle>(*plik, [](const std::string& blad) {
        std::cerr << "nie udalo sie zapisac danych swiata: " << blad << std::endl;
    });
}

}  // namespace tykacz::host
