#pragma once
// The world data store: fetches the game's map files through an injected
// transport, keeps the parsed records with their validators in a cache that
// remembers the order keys first appeared in, hands each change of it to a
// persistence hook, and builds a world's index from the three files. The
// cache's stored forms are in `cache_json.h` and `cache_zwarty.h`.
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
// The parser of a data kind; null for a kind this program does not know.
const ParserDanych* parserRodzaju(std::string_view rodzaj);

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

}  // namespace tykacz::swiat
