// The page's coming rings, kept by the host so that an alarm rings even when
// the web view holds the page back: the list the page handed over, its
// beats and the rings it confirmed. The host rings an entry itself once its
// instant has passed by ZWLOKA_MS without the page's confirmation while the
// page has been silent for CISZA_MS; a page silent for ZAWIESZENIE_MS is
// reloaded, once per silence. Every decision is a pure function of the
// instant, the last beat, the list and what was confirmed; StrazDzwonkow
// arms one platform timer for the next instant that can change one.
#pragma once

#include "platforma.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tykacz::host {

// The push an entry sends when the host rings it.
struct PushDzwonka {
    std::string url;
    nlohmann::json ladunek;
};

// One coming ring: an order entering a state that signals.
struct Dzwonek {
    std::int64_t chwila = 0;  // wall clock, ms since the epoch
    std::string zrodloId;     // the order's identity
    std::string stan;         // the state it enters
    std::string tytul;
    std::string tresc;
    bool naWierzch = false;  // loud: the window raised and kept on top
    std::optional<PushDzwonka> push;
};

// A ring is known by its order and state.
using KluczDzwonka = std::pair<std::string, std::string>;
inline KluczDzwonka kluczDzwonka(const Dzwonek& d) { return {d.zrodloId, d.stan}; }

inline constexpr std::int64_t ZWLOKA_MS = 1'500;
inline constexpr std::int64_t CISZA_MS = 2'000;
inline constexpr std::int64_t ZAWIESZENIE_MS = 10'000;
inline constexpr std::size_t NAJWIECEJ_DZWONKOW = 500;

// The list from the page's JSON ({dzwonki: [...]}), sorted by instant.
// Throws BladPolecenia for a malformed entry or a list longer than
// NAJWIECEJ_DZWONKOW: the page's call then fails with nothing changed.
std::vector<Dzwonek> dzwonkiZJson(const nlohmann::json& argumenty);

// Of `lista`, the indices the host must ring at `teraz`: not handled
// (`zalatwione`: confirmed by the page or rung already), due ZWLOKA_MS ago
// or more, while the last beat is CISZA_MS old or older. Never before a
// first beat: a page that never ran handed over nothing.
std::vector<std::size_t> doZadzwonienia(const std::vector<Dzwonek>& lista, const std::set<KluczDzwonka>& zalatwione,
                                        std::optional<std::int64_t> bicie, std::int64_t teraz);
// Whether the page is to be reloaded now: silent for ZAWIESZENIE_MS with
// rings on its list, and not reloaded already during this silence. A page
// with nothing to ring need not beat.
bool doPrzeladowania(const std::vector<Dzwonek>& lista, std::optional<std::int64_t> bicie, bool przeladowanaWCiszy,
                     std::int64_t teraz);
// The earliest instant after which one of the two decisions above can
// change with no new message from the page; none when nothing is pending.
std::optional<std::int64_t> nastepnaDecyzja(const std::vector<Dzwonek>& lista,
                                            const std::set<KluczDzwonka>& zalatwione,
                                            std::optional<std::int64_t> bicie, bool przeladowanaWCiszy);

// What the host does when it rings and when the page hangs.
struct DzialaniaDzwonkow {
    std::function<void(const Dzwonek&)> zadzwon;
    std::function<void()> przeladuj;
};

// The state on the main thread, with its one timer.
class StrazDzwonkow {
public:
    using Zegar = std::function<std::int64_t()>;  // the wall clock in ms

    StrazDzwonkow(Platforma& platforma, Zegar zegar, DzialaniaDzwonkow dzialania)
        : platforma_(platforma), zegar_(std::move(zegar)), dzialania_(std::move(dzialania)) {}
    ~StrazDzwonkow();
    StrazDzwonkow(const StrazDzwonkow&) = delete;
    StrazDzwonkow& operator=(const StrazDzwonkow&) = delete;

    // The page's new list; it is also a beat. A ring handled before is
    // handled still, unless the list brings it back in the future (an edit
    // cleared the order's marks).
    void ustaw(std::vector<Dzwonek> lista);
    // The page's beat; answered with the rings the host performed since the
    // last beat, each reported once, confirmed or not, so that the page
    // marks and saves them.
    std::vector<KluczDzwonka> bicie();
    // The page is about to ring this: true when the host has rung it
    // already. Either way the host will not ring it any more.
    bool potwierdz(const KluczDzwonka& klucz);

    const std::vector<Dzwonek>& lista() const { return lista_; }

private:
    void zabilo();
    void zdecyduj();

    Platforma& platforma_;
    Zegar zegar_;
    DzialaniaDzwonkow dzialania_;
    std::vector<Dzwonek> lista_;
    // The handled rings, with when they were handled.
    std::map<KluczDzwonka, std::int64_t> potwierdzone_;
    std::map<KluczDzwonka, std::int64_t> zadzwonione_;
    std::set<KluczDzwonka> niezgloszone_;
    std::optional<std::int64_t> bicie_;
    bool przeladowanaWCiszy_ = false;
    std::uint64_t timer_ = 0;
};

}  // namespace tykacz::host
