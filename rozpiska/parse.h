#pragma once
// Recognising a pasted schedule and turning it into orders.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rozpiska/rozkaz.h"

namespace tykacz::rozpiska {

struct OpcjeParsowania {
    // The year that the planner format's dates lack.
    int rok = 1970;
    // When set, a planner date falls in the year that puts it nearest to this
    // instant instead: a schedule pasted on 31 December for 1 January is for
    // the coming year, not the one that is ending. `rok` is then not used.
    std::optional<Chwila> teraz;

    OpcjeParsowania() = default;
    OpcjeParsowania(int rok_, std::optional<Chwila> teraz_ = std::nullopt) : rok(rok_), teraz(teraz_) {}
};

struct WynikParsowania {
    std::optional<std::string> format;  // null: no known format
    std::vector<Rozkaz> rozkazy;
};

using Parser = std::vector<Rozkaz> (*)(std::string_view tekst, const OpcjeParsowania& opcje);

struct WpisParsera {
    std::string_view format;
    Parser parser;
};

// Format name -> parser, in the order the formats are documented.
extern const std::vector<WpisParsera> PARSERY;

WynikParsowania parsuj(std::string_view tekst, const OpcjeParsowania& opcje);
std::optional<std::string> wykryjFormat(std::string_view tekst);
Parser parserFormatu(std::string_view format);

Rozkaz nadajRodzaj(Rozkaz r);
std::vector<Rozkaz> nadajIdZrodla(std::vector<Rozkaz> rozkazy);

// Format parsers.
std::vector<Rozkaz> parsujTabele(std::string_view tekst, const OpcjeParsowania& opcje = {});
std::vector<Rozkaz> parsujBlokowy(std::string_view tekst, const OpcjeParsowania& opcje = {});
inline std::vector<Rozkaz> parsujStandard(std::string_view t, const OpcjeParsowania& o = {}) { return parsujBlokowy(t, o); }
inline std::vector<Rozkaz> parsujProsty(std::string_view t, const OpcjeParsowania& o = {}) { return parsujBlokowy(t, o); }
std::vector<Rozkaz> parsujPlaner(std::string_view tekst, const OpcjeParsowania& opcje);
std::vector<Rozkaz> parsujSnipe(std::string_view tekst, const OpcjeParsowania& opcje = {});
// The first "d/m/yyyy h:mm:ss" in a text (day, month and hour of one or two
// digits) as a local instant.
std::optional<Chwila> czasSnipe(std::string_view tekst);

// Cells and times.
struct TekstUrl {
    std::string url;
    std::string etykieta;
};
struct CzasyKomorki {
    std::string data;
    std::string od;
    std::string do_;
};

std::vector<std::string> wierszeTabeli(std::string_view tekst);
std::vector<std::string_view> komorki(std::string_view wiersz);
std::optional<TekstUrl> tekstUrl(std::string_view komorka);
std::optional<Koordynaty> koordynaty(std::string_view komorka);
std::optional<CzasyKomorki> parujCzasy(std::string_view komorka);
Chwila naDate(std::string_view data, std::string_view czas);
Chwila koniecOkna(std::string_view data, std::string_view od, std::string_view do_);
// The same when the window's start is already known.
Chwila koniecOknaOd(Chwila poczatek, std::string_view data, std::string_view do_);

// Sorts orders by window start, keeping the given order among equal starts.
std::vector<Rozkaz> posortujPoStarcie(std::vector<Rozkaz> rozkazy);

// Attack types.
extern const std::vector<std::string_view> TYPY;          // the types, in test order
extern const std::vector<std::string_view> TYPY_ETYKIET;  // labels with a colour of their own
std::string rozpoznajTyp(std::string_view etykieta);
std::string klasaTypu(std::string_view etykieta);

// Numbers and empty cells.
// A number as the page's scripts read a text: surrounding white space
// ignored, empty is 0, anything else not-a-number.
double liczbaTekstu(std::string_view tekst);
// Every white-space character removed first; not-a-number or infinite is null.
std::optional<double> liczba(std::string_view tekst);
std::optional<std::string> pusteNaNull(std::string_view tekst);

}  // namespace tykacz::rozpiska
