#pragma once
// The game's map files (village.txt, player.txt, ally.txt) as plain records.
// Nothing here fails: a damaged line is skipped, a damaged name stays
// undecoded and a damaged number is none, so one bad row never spoils a file
// of fifty thousand.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tykacz::swiat {

// A number of a map file, or none when the field is not a number.
using Liczba = std::optional<double>;

struct Wioska {
    Liczba id;
    std::string nazwa;
    Liczba x;
    Liczba y;
    Liczba gracz;  // none: barbarian (owner 0 in the file)
    Liczba punkty;
    Liczba ranga;
    bool operator==(const Wioska&) const = default;
};

struct Gracz {
    Liczba id;
    std::string nazwa;
    Liczba plemie;  // none: no tribe (0 in the file)
    Liczba wiosek;
    Liczba punkty;
    Liczba ranga;
    bool operator==(const Gracz&) const = default;
};

struct Plemie {
    Liczba id;
    std::string nazwa;
    std::string tag;
    Liczba graczy;
    Liczba wiosek;
    Liczba punkty;
    Liczba punktyWszystkich;
    Liczba ranga;
    bool operator==(const Plemie&) const = default;
};

// The byte of the "%XX" at `poz` (two hexadecimal digits, either case), or
// -1 when there is none there.
int bajtProcentowy(std::string_view t, std::size_t poz);

// A form-encoded name: "+" is a space, "%XX" a byte of UTF-8. The pluses go
// first, so an encoded plus stays a plus. When any percent sequence is broken
// (not two hexadecimal digits, or bytes that are no UTF-8 character), no
// sequence is decoded and only the pluses are spaces.
std::string odkoduj(std::string_view nazwa);

// A field read as the page's scripts read a number: white space around it
// ignored, empty is 0, decimal or 0x/0o/0b; anything else, and infinity, none.
Liczba naLiczbe(std::string_view pole);

// The rows of a map file: lines split at commas. Empty lines (a lone CR too)
// are skipped, one CR at a line's end is dropped, a row with fewer than
// `minimum` fields is dropped; longer rows keep all their fields.
std::vector<std::vector<std::string_view>> wiersze(std::string_view tekst, std::size_t minimum);

std::vector<Wioska> parsujWioski(std::string_view tekst);
std::vector<Gracz> parsujGraczy(std::string_view tekst);
std::vector<Plemie> parsujWojowia(std::string_view tekst);

}  // namespace tykacz::swiat
