// The page asset: embedded compressed in the executable and served from memory.
#pragma once

#include "strona/zadanie_zasobu.h"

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
// Defined beside the packed page (the page asset's own library), so that only
// that library needs the decompressor.
std::string rozpakujStrone(const OsadzonaStrona& strona);

class SkladJednorazowy;

// What the page origin serves: the one page under its path with its policy;
// every other path is not found, but the one-time addresses of the store
// when one is set.
class ZasobyStrony {
public:
    // `pochodzenie`: "scheme://host" of the page's origin; `sciezka`: the
    // page's path under it.
    ZasobyStrony(std::string pochodzenie, std::string sciezka, std::string strona, std::string skrotSkryptu);

    // A request of the page's scheme for `adres` as the backend received it:
    // another host (or no readable address) has nothing, so its path stays
    // empty and it is answered as an unknown path.
    ZadanieZasobu zadanie(std::string_view adres, std::string metoda) const;

    Odpowiedz odpowiedz(std::string_view sciezka) const;
    Odpowiedz odpowiedz(ZadanieZasobu zadanie) const;
    // The store of one-time addresses, or none.
    void ustawSklad(std::shared_ptr<SkladJednorazowy> sklad) { sklad_ = std::move(sklad); }
    // Whether the request's body is worth reading (a POST to the store).
    bool przyjmujeTresc(const ZadanieZasobu& zadanie) const;
    const std::string& skrotSkryptu() const { return skrot_; }

private:
    std::string pochodzenie_;
    std::string sciezka_;
    std::shared_ptr<const std::string> strona_;
    std::string skrot_;
    std::shared_ptr<SkladJednorazowy> sklad_;
};

}  // namespace tykacz::host
