// The page's commands of world data: the fetch of the game's map files, and
// the world data cache kept in a file of the host (no web storage quota).
//
//   pobierz_dane { adres, naglowki }  -> { status, naglowki, tekst }, later;
//       rejected with the reason when the address lies outside the fetch's
//       scope (nothing is sent) or no response can be had
//   dane_swiata_odczyt                -> the cache file's text, or null, later
//   dane_swiata_zapis { tekst }       -> null at once; the file is replaced
//       off the main thread
#pragma once

#include "cache_danych.hpp"
#include "platforma.hpp"
#include "pobieranie.hpp"
#include "polecenia.hpp"

#include <filesystem>
#include <memory>
#include <optional>

namespace tykacz::host {

// What the commands work with; it must outlive the platform's event loop.
// The destructor waits for a write of the cache still due.
struct DaneSwiataHosta {
    DaneSwiataHosta(std::shared_ptr<const Pobieranie> pobieranie, std::optional<std::filesystem::path> plikCache);

    std::shared_ptr<const Pobieranie> pobieranie;
    // None without a cache file: a read gives null, a write does nothing.
    std::optional<PlikCacheDanych> plik;
    std::unique_ptr<ZapisCacheWTle> zapis;
};

// Adds the three commands. Answers that come later reach the main thread
// through the platform's handle.
void dodajPoleceniaDanychSwiata(Polecenia& polecenia, Platforma& platforma, DaneSwiataHosta& dane);

}  // namespace tykacz::host
