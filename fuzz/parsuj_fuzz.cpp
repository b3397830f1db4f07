// libFuzzer target: no text, however broken, may crash the schedule parsers.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "rozpiska/parse.h"
#include "dane/przelot.h"

using namespace tykacz::rozpiska;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dane, std::size_t rozmiar) {
    const std::string_view tekst(reinterpret_cast<const char*>(dane), rozmiar);
    tykacz::rozpiska::parsuj(tekst, tykacz::rozpiska::OpcjeParsowania{2026});
    // Every parser on the whole text, not only the one the text is detected as.
    for (const auto& wpis : tykacz::rozpiska::PARSERY) wpis.parser(tekst, tykacz::rozpiska::OpcjeParsowania{2026});
    // Links and coordinates come from the same pasted text.
    tykacz::dane::skladZUrl(tekst);
    tykacz::dane::swiatZUrl(tekst);
    const std::size_t polowa = tekst.size() / 2;
    tykacz::dane::dystans(tekst.substr(0, polowa), tekst.substr(polowa));
    return 0;
}
