#include <iostream>

#include "cli/komendy.h"
#include "sygnal/qr.h"
#include "wspolne/tekst.h"

using namespace tykacz::sygnal;

namespace tykacz::cli {

// The QR symbol of a text: a JSON array of rows, each a string of 0 (light)
// and 1 (dark), one row a line; null when the text is too long for a symbol.
int qrKomenda(const Argumenty& a) {
    if (a.size() != 3) throw BladWejscia("uzycie: tykacz-cli qr TEKST");
    const std::string& tekst = a[2];
    if (!poprawneUtf8(tekst)) throw BladWejscia("tekst nie jest poprawnym UTF-8");
    const auto symbol = qr(tekst);
    Json wiersze = nullptr;
    if (symbol) {
        wiersze = Json::array();
        for (const auto& wiersz : *symbol) {
            std::string znaki;
            for (auto m : wiersz) znaki += m ? '1' : '0';
            wiersze.push_back(znaki);
        }
    }
    std::cout << wiersze.dump(0) << '\n';
    return 0;
}

}  // namespace tykacz::cli
