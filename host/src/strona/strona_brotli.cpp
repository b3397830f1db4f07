// The packed page's decompression, beside the packed page itself: only the
// page asset's library needs Brotli.
#include "strona/zasob_strony.h"

#include <brotli/decode.h>

#include <stdexcept>

namespace tykacz::host {

std::string rozpakujStrone(const OsadzonaStrona& strona) {
    std::string wynik(strona.rozmiarRozpakowany, '\0');
    std::size_t rozmiar = wynik.size();
    BrotliDecoderResult r = BrotliDecoderDecompress(strona.rozmiar, strona.dane, &rozmiar,
                                                    reinterpret_cast<uint8_t*>(wynik.data()));
    if (r != BROTLI_DECODER_RESULT_SUCCESS || rozmiar != strona.rozmiarRozpakowany)
        throw std::runtime_error("osadzona strona jest uszkodzona");
    return wynik;
}

}  // namespace tykacz::host
