// What the stand-ins of Windows components share: the folder a test names in
// an environment variable, the record written there (zapis.jsonl, one JSON
// object a line) and the test's input files in its "wejscie" folder.
#pragma once

#include "windows/com.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace tykacz::atrapa {

inline std::filesystem::path katalog(const wchar_t* zmienna) {
    const wchar_t* k = _wgetenv(zmienna);
    return k ? std::filesystem::path(k) : std::filesystem::path(L".");
}

inline void zapisz(const std::filesystem::path& katalog, const nlohmann::json& wpis) {
    std::ofstream plik(katalog / "zapis.jsonl", std::ios::app | std::ios::binary);
    plik << wpis.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

// The input files dropped since the last call, oldest name first, each taken once.
inline std::vector<nlohmann::json> wejscie(const std::filesystem::path& katalog) {
    std::error_code blad;
    std::vector<std::filesystem::path> pliki;
    for (const auto& p : std::filesystem::directory_iterator(katalog / "wejscie", blad))
        if (p.path().extension() == ".json") pliki.push_back(p.path());
    std::sort(pliki.begin(), pliki.end());
    std::vector<nlohmann::json> wynik;
    for (const auto& p : pliki) {
        {
            std::ifstream plik(p, std::ios::binary);
            wynik.push_back(nlohmann::json::parse(plik, nullptr, false));
        }
        std::filesystem::remove(p, blad);
    }
    return wynik;
}

}  // namespace tykacz::atrapa
