/*
 * Reads one run's settings from environment variables and the argument list into a single value.
 * For the readers an empty variable counts as unset, and both come out as nullopt.
 */
#include "start/uruchomienie.h"

#include <cstdlib>

namespace tykacz::host {

namespace {

std::optional<std::filesystem::path> sciezkaZe(const char* zmienna) {
    const char* wartosc = std::getenv(zmienna);
    if (wartosc == nullptr || *wartosc == '\0') return std::nullopt;
    return std::filesystem::path(wartosc);
}

std::optional<std::string> tekstZe(const char* zmienna) {
    const char* wartosc = std::getenv(zmienna);
    if (wartosc == nullptr || *wartosc == '\0') return std::nullopt;
    return std::string(wartosc);
}

// The match is exact: "tak" gives true, "nie" gives false, and "TAK" or "1" gives nullopt, like an
// unset variable. An empty optional equals no string, so it needs no check of its own.
std::optional<bool> takNieZe(const char* zmienna) {
    const auto tekst = tekstZe(zmienna);
    if (tekst == "tak") return true;
    if (tekst == "nie") return false;
    return std::nullopt;
}

}  // namespace

UstawieniaUruchomienia czytajSrodowisko(const std::vector<std::string>& argumenty) {
    bool wZasobniku = false;
    // The || keeps an earlier match, so the switch may stand anywhere among the arguments or be
    // repeated.
    for (const auto& a : argumenty) wZasobniku = wZasobniku || a == PRZELACZNIK_W_ZASOBNIKU;
    return {
        .profil = sciezkaZe("TYKACZ_PROFIL"),
        .stronaTestowa = sciezkaZe("TYKACZ_TEST_STRONA"),
        .skryptTestowy = sciezkaZe("TYKACZ_TEST_SKRYPT"),
        .testoweCa = sciezkaZe("TYKACZ_TEST_CA"),
        .serwerTestowy = tekstZe("TYKACZ_TEST_SERWER"),
        .potwierdzenieTestowe = takNieZe("TYKACZ_TEST_POTWIERDZ"),
        .folderZapisuTestowy = sciezkaZe("TYKACZ_TEST_ZAPIS"),
        .plikDoOtwarciaTestowy = sciezkaZe("TYKACZ_TEST_OTWORZ"),
        .dlawienieTimerowTestowe = takNieZe("TYKACZ_TEST_DLAWIENIE") == true,
        .wZasobniku = wZasobniku,
    };
}

}  // namespace tykacz::host
