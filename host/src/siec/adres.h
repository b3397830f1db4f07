// Absolute addresses read by the host itself (RFC 3986), the same way on
// every backend: what is checked is what the HTTP client is handed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tykacz::host {

struct CzesciAdresu {
    std::string schemat;                   // in lower case
    std::optional<std::string> uzytkownik;  // everything before "@" in the authority
    std::string host;                      // as written (a bracketed IPv6 literal keeps its brackets)
    std::optional<std::string> port;       // the digits after ":", possibly empty
    std::string sciezka;                   // "/" when the authority is followed by nothing
    std::optional<std::string> zapytanie;  // after "?"
    std::optional<std::string> fragment;   // after "#"
};

// The scheme of an address ("http" for "HTTP://x"), none when it has none.
std::optional<std::string> schematAdresu(std::string_view adres);

// An absolute address with an authority ("scheme://..."); none for anything
// else, or for a byte no address may hold (controls, space, non-ASCII, "\").
std::optional<CzesciAdresu> rozbierzAdres(std::string_view adres);

// `odniesienie` (a Location header: absolute, "//host/x", "/x", "x", "?q")
// taken against the absolute `baza`; none when neither reads.
std::optional<std::string> rozwiazAdres(std::string_view baza, std::string_view odniesienie);

}  // namespace tykacz::host
