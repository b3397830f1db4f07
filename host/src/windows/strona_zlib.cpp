// The page as packed with zlib (pakuj_strone --zlib): mingw-w64 has no Brotli.
#include "strona/zasob_strony.h"

#include <zlib.h>

#include <stdexcept>

namespace tykacz::host {

std::string rozpakujStrone(const OsadzonaStrona& strona) {
    std::string wynik(strona.rozmiarRozpakowany, '\0');
    uLongf rozmiar = static_cast<uLongf>(wynik.size());
    if (uncompress(reinterpret_cast<Bytef*>(wynik.data()), &rozmiar, strona.dane, static_cast<uLong>(strona.rozmiar)) != Z_OK ||
        rozmiar != strona.rozmiarRozpakowany)
        throw std::runtime_error("osadzona strona jest uszkodzona");
    return wynik;
}

}  // namespace tykacz::host
