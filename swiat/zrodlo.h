#pragma once
// Where the game's public world data lives and when it is worth asking for
// it again. Builds addresses and headers and decides freshness; sends nothing.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "wspolne/czas.h"

namespace tykacz::swiat {

// The game's domain, fixed when the program is built.
inline constexpr std::string_view DOMENA_GRY = TYKACZ_DOMENA_GRY;

struct PlikDanych {
    std::string_view rodzaj;  // the data kind: "wioski", "gracze", "wojowia"
    std::string_view plik;    // the file under "/map/"
    double okresMs;           // how often asking again is worth it
};

extern const std::vector<PlikDanych> PLIKI;

// An address builder refused what it was given; the message is for people.
struct BladDanych : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Two or three lower-case ASCII letters and one to four digits, the whole text.
bool poprawnyKodSwiata(std::string_view kod);
bool poprawnyKodSwiata(const nlohmann::json& wartosc);  // any value: only a valid text passes
inline bool poprawnyKodSwiata(const char* kod) { return poprawnyKodSwiata(std::string_view(kod)); }
inline bool poprawnyKodSwiata(const std::string& kod) { return poprawnyKodSwiata(std::string_view(kod)); }

std::string bazaSwiata(std::string_view kod);
std::string adresPliku(std::string_view kod, std::string_view rodzaj);

// The game refuses in the body of a 200 response: text beginning with "ERR".
std::optional<std::string> bladGry(std::string_view tresc);

// What a response said about its version.
struct Znacznik {
    std::optional<std::string> etag;
    std::optional<std::string> zmodyfikowano;
    bool operator==(const Znacznik&) const = default;
};

using Naglowki = std::vector<std::pair<std::string, std::string>>;

Naglowki naglowkiWarunkowe(const std::optional<Znacznik>& znacznik);
// From an HTTP header collection: names match in any letter case.
Znacznik znacznikZOdpowiedzi(const Naglowki& naglowki);
// From a plain name-to-value map: the lower-case names are looked up.
Znacznik znacznikZOdpowiedzi(const nlohmann::json& mapa);

// Due when nothing was fetched yet, or the last fetch is at least a period old.
bool trzebaOdswiezyc(const std::optional<Chwila>& pobranoO, Chwila teraz, double okresMs);

}  // namespace tykacz::swiat
