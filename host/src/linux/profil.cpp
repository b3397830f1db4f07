/*
 * Settles which two folders a profile uses and where the data cache file sits. katalogiProfilu
 * only composes paths and touches no disk; przygotujProfil starts from the same paths and creates
 * them. plikCacheDanychPlatformy goes through the composing step alone, so asking for the file's
 * path leaves no folder behind.
 */
#include "linux/profil.hpp"

#include "cache_danych.hpp"

#include <glib.h>

#include <stdexcept>
#include <system_error>

namespace tykacz::host::linux_ {

KatalogiProfilu katalogiProfilu(std::string_view identyfikator, const std::optional<std::filesystem::path>& wlasny) {
    KatalogiProfilu k;
    if (wlasny) {
        k.dane = *wlasny / "dane";
        k.podreczne = *wlasny / "podreczne";
    } else {
        k.dane = std::filesystem::path(g_get_user_data_dir()) / identyfikator;
        k.podreczne = std::filesystem::path(g_get_user_cache_dir()) / identyfikator;
    }
    return k;
}

KatalogiProfilu przygotujProfil(std::string_view identyfikator, const std::optional<std::filesystem::path>& wlasny) {
    KatalogiProfilu k = katalogiProfilu(identyfikator, wlasny);
    for (const auto& katalog : {k.dane, k.podreczne}) {
        std::error_code blad;
        std::filesystem::create_directories(katalog, blad);
        // A folder that already exists is not an error here, so later starts pass; the first
        // failure throws and may leave the earlier folder created.
        if (blad)
            throw std::runtime_error("nie mozna utworzyc katalogu profilu " + katalog.string() + ": " + blad.message());
    }
    return k;
}

}  // namespace tykacz::host::linux_

namespace tykacz::host {

std::filesystem::path plikCacheDanychPlatformy(const KonfiguracjaAplikacji& konfiguracja,
                                               const UstawieniaUruchomienia& ustawienia) {
    return linux_::katalogiProfilu(konfiguracja.identyfikator, ustawienia.profil).podreczne / NAZWA_PLIKU_CACHE;
}

}  // namespace tykacz::host
