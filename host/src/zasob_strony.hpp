// The page asset: embedded compressed in the executable and served from memory.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tykacz::host {

// The page as the build packed it (a generated source defines it).
struct OsadzonaStrona {
    const unsigned char* dane;  // Brotli
    std::size_t rozmiar;
    std::size_t rozmiarRozpakowany;
    const char* skrotSkryptu;  // base64 SHA-256 of the page's inline script
};
extern const OsadzonaStrona OSADZONA_STRONA;

// Decompresses the packed page; throws std::runtime_error when it is damaged.
std::string rozpakujStrone(const OsadzonaStrona& strona);

struct Odpowiedz {
    int status = 200;
    std::string powod = "OK";
    std::string typ;
    std::shared_ptr<const std::string> tresc;
    std::vector<std::pair<std::string, std::string>> naglowki;
};

// What the page origin serves: the one page under its path with its policy;
// every other path is not found.
class ZasobyStrony {
public:
    ZasobyStrony(std::string sciezka, std::string strona, std::string skrotSkryptu);

    Odpowiedz odpowiedz(std::string_view sciezka) const;
    const std::string& skrotSkryptu() const { return skrot_; }

private:
    std::string sciezka_;
    std::shared_ptr<const std::string> strona_;
    std::string skrot_;
};

}  // namespace tykacz::host
