#pragma once
// One world's villages, players and tribes joined once for lookup by
// coordinates, by village identifier and by player name. Built whole from the
// parsed map files and never changed; a fresh download gives a fresh index.
// Every lookup is one hash lookup.

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "swiat/parsery.h"
#include "swiat/pula.h"

namespace tykacz::swiat {

// The three parsed files of one world. A list that has not arrived is empty:
// an index of villages alone works and only lacks owners and tribes.
struct DaneSwiata {
    std::vector<Wioska> wioski;
    std::vector<Gracz> gracze;
    std::vector<Plemie> wojowia;
};

inline const DaneSwiata PUSTY{};

// The same lists held by someone else (the store's cache), shared rather
// than copied: fresh memory is what a large world's index costs most. A null
// list has not arrived.
struct DaneSwiataWspolne {
    std::shared_ptr<const std::vector<Wioska>> wioski;
    std::shared_ptr<const std::vector<Gracz>> gracze;
    std::shared_ptr<const std::vector<Plemie>> wojowia;
};

// A player with its tribe's record: null when the player has no tribe or the
// tribe is not in the tribe list.
struct GraczIndeksu : Gracz {
    const Plemie* plemieDane = nullptr;
};

inline constexpr std::string_view BARBARZYNSKA = "Barbarzyńska";

// A village with its owner and the owner's tribe, both null when unknown.
// The village record itself is kept as parsed, not copied: its fields (id,
// nazwa, x, y, punkty, ranga) are read through `wioska`; its `gracz` there
// is the owner's bare identifier. Everything lives in the index that holds
// the village.
struct WioskaIndeksu {
    const Wioska* wioska = nullptr;
    const GraczIndeksu* gracz = nullptr;
    const Plemie* plemie = nullptr;

    // The owner's name ready to show: the player's name, or "Barbarzyńska"
    // when the owner is unknown.
    std::string_view wlasciciel() const { return gracz ? std::string_view(gracz->nazwa) : BARBARZYNSKA; }
};

struct Polozenie {
    double x;
    double y;
    bool operator==(const Polozenie&) const = default;
};

// Identifiers are doubles holding whole numbers: a cheap mix of their bits
// (0 and -0 alike) rather than a byte hash.
struct HashIdentyfikatora {
    std::size_t operator()(double id) const noexcept {
        std::uint64_t b = 0;
        if (id != 0) std::memcpy(&b, &id, sizeof b);
        b ^= b >> 33;
        b *= 0xFF51AFD7ED558CCDull;
        b ^= b >> 33;
        return static_cast<std::size_t>(b);
    }
};

template <typename T>
using WgIdentyfikatora = std::unordered_map<double, const T*, HashIdentyfikatora, std::equal_to<double>,
                                            AlokatorPuli<std::pair<const double, const T*>>>;
// A place's two numbers mixed, 0 and -0 alike, as its text key would be.
struct HashPolozenia {
    std::size_t operator()(const Polozenie& p) const noexcept {
        const HashIdentyfikatora h;
        return h(p.x) ^ (h(p.y) * 0x9E3779B97F4A7C15ull);
    }
};

template <typename T>
using WgPolozenia = std::unordered_map<Polozenie, const T*, HashPolozenia, std::equal_to<Polozenie>,
                                       AlokatorPuli<std::pair<const Polozenie, const T*>>>;
template <typename T>
using WgTekstu = std::unordered_map<std::string, const T*, std::hash<std::string>, std::equal_to<std::string>,
                                    AlokatorPuli<std::pair<const std::string, const T*>>>;

class Indeks {
public:
    Indeks(Indeks&&) noexcept = default;
    Indeks& operator=(Indeks&& inny) noexcept;
    // The maps point into the index's own records: a copy would point into
    // the original's.
    Indeks(const Indeks&) = delete;
    Indeks& operator=(const Indeks&) = delete;

    // Coordinates -> village; the same places as the text keys of
    // kluczKoordynat, without building a text per village.
    const WgPolozenia<WioskaIndeksu>& wgKoordynat() const { return wgKoordynat_; }
    // Village identifier -> village.
    const WgIdentyfikatora<WioskaIndeksu>& wgId() const { return wgId_; }
    // Player identifier -> player.
    const WgIdentyfikatora<GraczIndeksu>& wgGracza() const { return wgGracza_; }
    // Tribe identifier -> tribe.
    const WgIdentyfikatora<Plemie>& wgPlemienia() const { return wgPlemienia_; }
    // Player name in lower case (not trimmed) -> player.
    const WgTekstu<GraczIndeksu>& graczWgNazwy() const { return graczWgNazwy_; }

private:
    friend struct BudowaIndeksu;
    Indeks();
    void zamien(Indeks& inny) noexcept;

    // The maps' nodes; declared first, so it goes last.
    std::unique_ptr<Pula> pula_;

    // The records themselves, in file order (duplicates included); the maps
    // point at them. Tribes and villages may be shared with their owner.
    std::shared_ptr<const std::vector<Plemie>> plemiona_;
    std::vector<GraczIndeksu> gracze_;
    std::shared_ptr<const std::vector<Wioska>> wioski_;
    std::vector<WioskaIndeksu> wioskiIndeksu_;

    WgPolozenia<WioskaIndeksu> wgKoordynat_;
    WgIdentyfikatora<WioskaIndeksu> wgId_;
    WgIdentyfikatora<GraczIndeksu> wgGracza_;
    WgIdentyfikatora<Plemie> wgPlemienia_;
    WgTekstu<GraczIndeksu> graczWgNazwy_;
};

// x, "|" and y, each in plain decimal (no leading zeros, no exponent).
std::string kluczKoordynat(double x, double y);

// The first place in the text where one to three digits, "|" and one to
// three digits stand, whatever surrounds them; none when there is none.
std::optional<Polozenie> rozbijKoordynaty(std::string_view tekst);

// Takes the lists over (pass them moved to save copying the names). Later
// records with the same key replace earlier ones.
Indeks zbudujIndeks(DaneSwiata dane = {});
// The same index over shared lists: the villages and tribes are kept, not
// copied; the players are copied (each gets its tribe).
Indeks zbudujIndeksWspolny(DaneSwiataWspolne dane);

// Lookups take a null index for a world whose data has not arrived and then
// find nothing. A missing text reads as the empty text.
const WioskaIndeksu* wioskaZIndeksu(const Indeks* indeks, std::string_view tekst);
const WioskaIndeksu* wioskaZIndeksu(const Indeks* indeks, double x, double y);
const WioskaIndeksu* wioskaPoId(const Indeks* indeks, double id);
// The name in any letter case, not trimmed.
const GraczIndeksu* graczZIndeksu(const Indeks* indeks, std::string_view nazwa);

// "Name (x|y) Owner [TAG] · points" for the village at the text's
// coordinates; the coordinate key alone when the village is unknown; the text
// itself when it holds no coordinates.
std::string podpisWioski(const Indeks* indeks, std::string_view tekst);

}  // namespace tykacz::swiat
