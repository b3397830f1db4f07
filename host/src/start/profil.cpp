/*
 * Works out where the profile's data and cache live, creates those directories, and picks a folder
 * for saved files. Path derivation sits in one function, so the cache file lands in the directory
 * that gets created when both callers pass the same identifier and profile.
 */
#include "start/profil.h"

#include "siec/cache_danych.h"

#include <system_error>

namespace tykacz::host {

KatalogiProfilu katalogiProfilu(std::string_view identyfikator, const std::optional<std::filesystem::path>& wlasny,
                                const FolderyUzytkownika& foldery) {
    // A custom profile is used without the identifier, so two runs given the same path share their
    // directories.
    if (wlasny) return {*wlasny / "dane", *wlasny / "podreczne"};
    return {foldery.dane / identyfikator, foldery.podreczne / identyfikator};
}

KatalogiProfilu przygotujProfil(std::string_view identyfikator, const std::optional<std::filesystem::path>& wlasny,
                                const FolderyUzytkownika& foldery) {
    KatalogiProfilu k = katalogiProfilu(identyfikator, wlasny, foldery);
    for (const auto& katalog : {k.dane, k.podreczne}) {
        std::error_code blad;
        std::filesystem::create_directories(katalog, blad);
        // An already existing directory is not an error, so later starts pass here.
        if (blad)
            throw BladUruchomienia("nie mozna utworzyc katalogu profilu " + katalog.string() + ": " + blad.message());
    }
    return k;
}

std::filesystem::path plikCacheDanych(const KonfiguracjaAplikacji& konfiguracja,
                                      const UstawieniaUruchomienia& ustawienia, const FolderyUzytkownika& foldery) {
    return katalogiProfilu(konfiguracja.identyfikator, ustawienia.profil, foldery).podreczne / NAZWA_PLIKU_CACHE;
}

std::filesystem::path folderZapisu(const std::optional<std::filesystem::path>& dokumenty,
                                   const std::optional<std::filesystem::path>& pobrane,
                                   const std::filesystem::path& dom) {
    std::error_code blad;
    // Documents win over downloads. The `error_code` overload turns an unreadable path into false
    // instead of an exception, so the search moves on; `dom` is returned unchecked.
    for (const auto* folder : {&dokumenty, &pobrane})
        if (*folder && !(*folder)->empty() && std::filesystem::is_directory(**folder, blad)) return **folder;
    return dom;
}

}  // namespace tykacz::host
