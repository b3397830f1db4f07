#pragma once
// The game's map files (village.txt, player.txt, ally.txt) as plain records.
// Nothing here fails: a damaged line is skipped, a damaged name stays
// undecoded and a damaged number is none, so one bad row never spoils a file
// of fifty thousand.

#include <cstddef>
#include <optional>
#include <span>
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

// One field of a world record: its name in the JSON cache and the member it
// fills. A record's fields are listed in its map file's column order, which
// the parser and both cache forms follow.
template <typename R>
struct PoleRekordu {
    constexpr PoleRekordu(std::string_view n, Liczba R::*l, bool id = false) : nazwa(n), liczba(l), identyfikator(id) {}
    constexpr PoleRekordu(std::string_view n, std::string R::*t) : nazwa(n), tekst(t) {}
    std::string_view nazwa;
    Liczba R::*liczba = nullptr;      // a number, or else
    std::string R::*tekst = nullptr;  // a form-encoded name
    bool identyfikator = false;       // an owner or a tribe, whose none the files write as 0
};

inline constexpr PoleRekordu<Wioska> POLA_WIOSKI[] = {
    {"id", &Wioska::id},
    {"nazwa", &Wioska::nazwa},
    {"x", &Wioska::x},
    {"y", &Wioska::y},
    {"gracz", &Wioska::gracz, true},
    {"punkty", &Wioska::punkty},
    {"ranga", &Wioska::ranga},
};
inline constexpr PoleRekordu<Gracz> POLA_GRACZA[] = {
    {"id", &Gracz::id},
    {"nazwa", &Gracz::nazwa},
    {"plemie", &Gracz::plemie, true},
    {"wiosek", &Gracz::wiosek},
    {"punkty", &Gracz::punkty},
    {"ranga", &Gracz::ranga},
};
inline constexpr PoleRekordu<Plemie> POLA_PLEMIENIA[] = {
    {"id", &Plemie::id},
    {"nazwa", &Plemie::nazwa},
    {"tag", &Plemie::tag},
    {"graczy", &Plemie::graczy},
    {"wiosek", &Plemie::wiosek},
    {"punkty", &Plemie::punkty},
    {"punktyWszystkich", &Plemie::punktyWszystkich},
    {"ranga", &Plemie::ranga},
};

template <typename R>
constexpr std::span<const PoleRekordu<R>> polaRekordu();
template <>
constexpr std::span<const PoleRekordu<Wioska>> polaRekordu<Wioska>() { return POLA_WIOSKI; }
template <>
constexpr std::span<const PoleRekordu<Gracz>> polaRekordu<Gracz>() { return POLA_GRACZA; }
template <>
constexpr std::span<const PoleRekordu<Plemie>> polaRekordu<Plemie>() { return POLA_PLEMIENIA; }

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
