// Where the host keeps its files: the web view's profile (local storage,
// caches), the world data cache beside it, and where a save dialog starts.
// The backend names the user's folders; the layout under them is decided here.
#pragma once

#include "start/konfiguracja.h"
#include "start/uruchomienie.h"

#include <filesystem>
#include <optional>

namespace tykacz::host {

// The user's folders as the system names them (XDG on Linux, the known
// folders on Windows).
struct FolderyUzytkownika {
    std::filesystem::path dane = {};       // per-user data that survives restarts
    std::filesystem::path podreczne = {};  // per-user caches
    std::optional<std::filesystem::path> dokumenty = std::nullopt;
    std::optional<std::filesystem::path> pobrane = std::nullopt;
    std::filesystem::path dom = {};
};

struct KatalogiProfilu {
    std::filesystem::path dane;  // survives restarts: local storage lives here
    std::filesystem::path podreczne;
};

// <dane>/<id> and <podreczne>/<id>; with an explicit folder (TYKACZ_PROFIL),
// its "dane" and "podreczne" instead.
KatalogiProfilu katalogiProfilu(std::string_view identyfikator, const std::optional<std::filesystem::path>& wlasny,
                                const FolderyUzytkownika& foldery);

// The same folders, created; throws BladUruchomienia when it cannot.
KatalogiProfilu przygotujProfil(std::string_view identyfikator, const std::optional<std::filesystem::path>& wlasny,
                                const FolderyUzytkownika& foldery);

// The world data cache file in the profile's cache folder. Creates nothing.
std::filesystem::path plikCacheDanych(const KonfiguracjaAplikacji& konfiguracja,
                                      const UstawieniaUruchomienia& ustawienia, const FolderyUzytkownika& foldery);

// Where a save dialog starts: the user's documents folder when there is
// one, else the downloads folder, else the home folder.
std::filesystem::path folderZapisu(const std::optional<std::filesystem::path>& dokumenty,
                                   const std::optional<std::filesystem::path>& pobrane,
                                   const std::filesystem::path& dom);
inline std::filesystem::path folderZapisu(const FolderyUzytkownika& f) {
    return folderZapisu(f.dokumenty, f.pobrane, f.dom);
}

}  // namespace tykacz::host
