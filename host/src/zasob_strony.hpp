// The page asset: embedded compressed in the executable and served from memory.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tykacz::host {

// The page as the build packed it (a generated source defines it).
struct OsadzonaStrona {
    const unsigned char* dane;  // Brotli, or zlib where the target has no Brotli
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

// One request of the page's scheme as the backend received it.
struct ZadanieZasobu {
    std::string metoda = "GET";
    std::string sciezka;
    std::optional<std::string> pochodzenie;  // the Origin header, when sent
    std::optional<std::string> odsylacz;     // the Referer header, when sent
    std::string tresc;                       // the body, read up to SkladJednorazowy::LIMIT_PRZYJECIA
    bool trescZaDuza = false;                // the body went past that limit
};

class SkladJednorazowy;

// What the page origin serves: the one page under its path with its policy;
// every other path is not found, but the one-time addresses of the store
// when one is set.
class ZasobyStrony {
public:
    ZasobyStrony(std::string sciezka, std::string strona, std::string skrotSkryptu);

    Odpowiedz odpowiedz(std::string_view sciezka) const;
    Odpowiedz odpowiedz(ZadanieZasobu zadanie) const;
    // The store of one-time addresses, or none.
    void ustawSklad(std::shared_ptr<SkladJednorazowy> sklad) { sklad_ = std::move(sklad); }
    // Whether a request of this path is worth reading the body of.
    bool przyjmujeTresc(std::string_view sciezka) const;
    const std::string& skrotSkryptu() const { return skrot_; }

private:
    std::string sciezka_;
    std::shared_ptr<const std::string> strona_;
    std::string skrot_;
    std::shared_ptr<SkladJednorazowy> sklad_;
};

}  // namespace tykacz::host
