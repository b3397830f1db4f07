// Where the web view keeps its profile (local storage, caches) on Linux.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace tykacz::host::linux_ {

struct KatalogiProfilu {
    std::filesystem::path dane;     // survives restarts: local storage lives here
    std::filesystem::path podreczne;
};

// $XDG_DATA_HOME/<id> (default ~/.local/share/<id>) and $XDG_CACHE_HOME/<id>;
// with an explicit folder, both live inside it.
KatalogiProfilu katalogiProfilu(std::string_view identyfikator, const std::optional<std::filesystem::path>& wlasny);

// The same folders, created; throws std::runtime_error when it cannot.
KatalogiProfilu przygotujProfil(std::string_view identyfikator, const std::optional<std::filesystem::path>& wlasny);

}  // namespace tykacz::host::linux_
