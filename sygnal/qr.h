#pragma once
// A QR code encoder reduced to what pairing a phone needs: byte mode (UTF-8,
// no ECI), error correction level L, one block, and the symbol sizes 29, 33
// and 37 (versions 3 to 5, which need neither interleaving nor version
// information). A text gets version 3 when it fits, as the settings view
// expects, and the smallest larger version otherwise; a text too long for
// version 5 gets no symbol, and the caller shows it as text instead.
// Pure and deterministic: the same text always gives the same symbol. The
// steps of the encoding live in qr_wewnetrzne.h, for the tests.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tykacz::sygnal {

// Row 0 at the top, column 0 at the left; 1 dark, 0 light; no quiet zone.
using Macierz = std::vector<std::vector<std::uint8_t>>;

// The finished symbol; none for a text longer than the largest version holds.
std::optional<Macierz> qr(std::string_view tekst);

}  // namespace tykacz::sygnal
