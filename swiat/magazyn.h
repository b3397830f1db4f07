#pragma once
// The world data store: fetches the game's map files through an injected
// transport, keeps the parsed records with their validators in a cache that
// remembers the order keys first appeared in, hands each change of it to a
// persistence hook, and builds a world's index from the three files.
//
// The store never reads the clock itself when given one, and never touches
// the network but through its transport. Single-threaded: its operations
// interleave only while the transport waits.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "swiat/indeks.h"
#include "swiat/parsery.h"
#include "swiat/transport.h"
#include "swiat/zrodlo.h"
#include "wspolne/czas.h"

namespace tykacz::swiat {

// The page's storage key of the persisted cache.
inline constexpr std::string_view KLUCZ_CACHE_DANYCH = "dane-swiata:cache";

// One data kind's parsed file: villages, players or tribes.
using DaneRodzaju = std::variant<std::vector<Wioska>, std::vector<Gracz>, std::vector<Plemie>>;
// Shared, never changed after parsing, never null.
using DaneWspolne = std::shared_ptr<const DaneRodzaju>;

struct ParserDanych {
    std::string_view rodzaj;
    DaneRodzaju (*parsuj)(std::string_view tekst);
};

// "wioski", "gracze", "wojowia" with their parsers.
extern const std::vector<ParserDanych> PARSERY_DANYCH;

struct WpisCache {
    DaneWspolne dane;
    Znacznik znacznik;              // the validator of the response that brought `dane`
    std::optional<Chwila> pobranoO;  // the last download or 304 confirmation; none: due
};

// Cache key ("pl231:wioski") and entry.
using ParaCache = std::pair<std::string, WpisCache>;
// The whole cache in its order: restored entries first, then new keys in the
// order they first appeared; a replaced entry keeps its place.
using PamiecCache = std::vector<ParaCache>;

// Where the cache survives a restart. Either member may be empty.
struct Trwaly {
    // Called once, when the store is created: the stored pairs, or none.
    std::function<std::optional<PamiecCache>()> odczyt;
    // Called after every change of the cache with all of it; a failure is
    // the hook's own business (the store goes on either way).
    std::function<void(const PamiecCache&)> zapis;
};

struct OpcjeDanych {
    bool wymus = false;  // ask the network even for a fresh entry, unconditionally
};

class Magazyn {
public:
    using PoDanych = std::function<void(Wynik<DaneWspolne>)>;
    using PoIndeksie = std::function<void(Wynik<Indeks>)>;

    // One data kind of one world: from the cache while it is fresh, else
    // through the transport. Calls `po` exactly once, possibly before
    // returning (errors of the arguments, a fresh entry); a failure's message
    // is for people. When the store is gone before the transport answers,
    // the answer is dropped and `po` is never called.
    void daj(std::string_view kod, std::string_view rodzaj, OpcjeDanych opcje, PoDanych po);

    // The world's index from its three files, asked for at the same time.
    // The first failure fails the index; the other files still complete and
    // still update the cache.
    void indeks(std::string_view kod, OpcjeDanych opcje, PoIndeksie po);

    // The cache as it stands.
    const PamiecCache& pamiec() const;

    // The store's inside, shared with the answers still on their way.
    struct Stan;

    Magazyn(Magazyn&&) noexcept = default;
    Magazyn& operator=(Magazyn&&) noexcept = default;
    ~Magazyn();

private:
    friend Magazyn utworzMagazyn(Transport, std::function<Chwila()>, Trwaly);
    explicit Magazyn(std::shared_ptr<Stan> stan);
    std::shared_ptr<Stan> stan_;
};

// `pobierz` is required: without it creation throws BladDanych
// "utworzMagazyn wymaga funkcji `pobierz`". `teraz` defaults to the system
// clock. The cache starts from `trwaly.odczyt` when it gives pairs (a key met
// twice keeps its first place and its last entry).
Magazyn utworzMagazyn(Transport pobierz, std::function<Chwila()> teraz = {}, Trwaly trwaly = {});

// The persisted form: a JSON array of [key, {dane, znacznik, pobranoO}] in
// cache order, records with their fields in file order, `pobranoO` as ISO
// 8601 UTC text with milliseconds (null when none).
std::string cacheDoJson(const PamiecCache& pamiec);

// Reads the persisted form back, `pobranoO` as an instant (none when missing,
// null, empty or unreadable). None when the text is no JSON, not an array,
// or any element is not a pair of a text key and an entry whose `dane` is a
// list of records: a damaged or foreign value means an empty cache. An
// element whose key names no data kind is left out. A record field of the
// wrong type reads as none (numbers) or the empty text (names).
std::optional<PamiecCache> cacheZJson(std::string_view tekst);

// The compact stored form, for a store kept in a file of its own (no
// storage quota): half the JSON's size and read by the map files' own
// parsers. Its first line is NAGLOWEK_CACHE_ZWARTEGO; then per entry, in
// cache order, one line of tab-separated key, etag, Last-Modified (each
// "-" for none, else "=" and the text with tab, line feed, carriage return
// and "%" percent-encoded), `pobranoO` in milliseconds ("-" for none), the
// record count and the byte length of the records that follow: one line each
// in the map file's own form, names form-encoded so that they read back
// exactly. Numbers read back the same (an owner or tribe of 0 as none, as
// the map files' own 0 does).
inline constexpr std::string_view NAGLOWEK_CACHE_ZWARTEGO = "tykacz-dane-swiata 1\n";
std::string cacheDoZwartego(const PamiecCache& pamiec);

// Reads the compact form back; none for anything that is not one whole
// (another first line, a cut or damaged entry, a record count that does not
// match its rows, trailing bytes): a damaged or foreign file means an empty
// cache. An entry whose key names no data kind is left out.
std::optional<PamiecCache> cacheZeZwartego(std::string_view tekst);

}  // namespace tykacz::swiat
