// What the page's commands of world data (tabela_polecen.cpp) work with: the fetch of the game's map files, and
// the world data cache kept in a file of the host (no web storage quota).
// Bodies and the cache run to megabytes: they cross as bytes under one-time
// addresses of the page's origin (sklad_jednorazowy.h), never inside the
// answers.
//
//   pobierz_dane { adres, naglowki }  -> { status, naglowki, adres? }, later:
//       `adres` (absent for an empty body) gives the body's text, once;
//       rejected with the reason when the address lies outside the fetch's
//       scope (nothing is sent) or no response can be had
//   dane_swiata_odczyt                -> { adres } giving the cache file's
//       text packed with gzip once, or null for none or a bad one; later
//       (the first read was started with the host)
//   dane_swiata_zapis                 -> { adres } at once: the bytes posted
//       there, once, replace the file off the main thread
//   zmierz_zegar_gry { adres }        -> { przesuniecie, niepewnosc, probki }
//       in ms (the game server's clock minus this computer's) from a few
//       GETs of `adres`, or null when no answer had a readable `Date`; later;
//       rejected when the address lies outside the fetch's scope
#pragma once

#include "siec/cache_danych.h"
#include "platforma.h"
#include "siec/pobieranie.h"
#include "strona/sklad_jednorazowy.h"
#include "siec/zegar_gry.h"

#include <filesystem>
#include <future>
#include <memory>
#include <optional>

namespace tykacz::host {

// What the commands work with; it must outlive the platform's event loop.
// The destructor waits for a write of the cache still due.
struct DaneSwiataHosta {
    // `pochodzenieStrony`: the page's origin, the only one its addresses serve.
    DaneSwiataHosta(std::shared_ptr<const Pobieranie> pobieranie, std::optional<std::filesystem::path> plikCache,
                    std::string pochodzenieStrony);

    std::shared_ptr<const Pobieranie> pobieranie;
    // Served under the page's scheme (ZasobyStrony::ustawSklad).
    std::shared_ptr<SkladJednorazowy> sklad;
    // None without a cache file: a read gives null, a write does nothing.
    std::optional<PlikCacheDanych> plik;
    std::unique_ptr<ZapisCacheWTle> zapis;
    // The file read and packed for the page from the start, so that a restart
    // shows names sooner: taken by the first read (later ones read anew).
    std::future<std::optional<std::string>> pierwszyOdczyt;
    UstawieniaPomiaruZegara pomiarZegara;
};

// The cache file's bytes for the page, packed with gzip; none without a file
// or for a bad one.
std::optional<std::string> cacheDlaStrony(const std::optional<PlikCacheDanych>& plik);

}  // namespace tykacz::host
