/*
 * Builds the page's policy text and decides by scheme which navigations may go on.
 */
#include "strona/polityka.h"

#include "siec/adres.h"

namespace tykacz::host {

std::string politykaTresci(std::string_view skrotSkryptu) {
    // Browsers that know hashes ignore 'unsafe-inline' for scripts once a hash is listed, so the
    // inline script must match it.
    std::string polityka =
        "default-src 'self'; style-src 'self' 'unsafe-inline'; script-src 'self' 'unsafe-inline' 'sha256-";
    polityka += skrotSkryptu;
    polityka += "' 'wasm-unsafe-eval'";
    return polityka;
}

}  // namespace tykacz::host

namespace tykacz::host {

bool nawigacjaDozwolona(RodzajNawigacji rodzaj, std::string_view adres) {
    if (rodzaj == RodzajNawigacji::NoweOkno) return false;
    const auto schemat = schematAdresu(adres);
    return !(schemat == "http" || schemat == "https" || schemat == "file");
}

}  // namespace tykacz::host
