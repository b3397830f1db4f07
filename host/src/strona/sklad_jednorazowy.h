// Large payloads between the host and its page cross as bytes under one-time
// addresses of the page's own origin, never as text inside a script: the
// host lays bytes down for the page to fetch once, or reserves an address the
// page posts bytes to once. Platform-neutral: a backend only hands over each
// request of the page's scheme (ZasobyStrony) and serves the answer.
#pragma once

#include "strona/zadanie_zasobu.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace tykacz::host {

class SkladJednorazowy {
public:
    // The path every one-time address lies under, on the page's origin.
    static constexpr std::string_view PRZEDROSTEK = "/jednorazowe/";
    // The most bytes a page may post to one address.
    static constexpr std::size_t LIMIT_PRZYJECIA = std::size_t{256} * 1024 * 1024;

    // `pochodzenie`: the page's origin ("tykacz://app"). `limitBajtow`: what
    // the store holds at most; bytes never fetched (a page loaded again before
    // its fetch) give way, oldest first, to new ones. At most `limitPrzyjec`
    // upload addresses wait at a time, the oldest given up first.
    explicit SkladJednorazowy(std::string pochodzenie, std::size_t limitBajtow = std::size_t{512} * 1024 * 1024,
                              std::size_t limitPrzyjec = 8);

    // Receives the bytes posted to an upload address, on the main thread.
    using Odbior = std::function<void(std::string bajty)>;

    // Lays `bajty` down and returns the address the page fetches them from
    // with GET, once: 128 random bits in its path. Safe from any thread.
    std::string odloz(std::string bajty, std::string typ = "application/octet-stream");
    // Reserves an address the page posts bytes to with POST, once; `odbior`
    // gets them. Safe from any thread.
    std::string przyjmij(Odbior odbior);

    // Whether a path of the page's origin is the store's to answer.
    static bool obejmuje(std::string_view sciezka) { return sciezka.starts_with(PRZEDROSTEK); }

    // Answers one request under PRZEDROSTEK: 403 when it does not come from
    // the page's origin, 404 for an address not (or no longer) held, 405 for
    // the wrong method (the address stays), 413 for a body over
    // LIMIT_PRZYJECIA; else 200 and the address is gone. An upload's
    // receiver runs before this returns.
    Odpowiedz obsluz(ZadanieZasobu zadanie);

    // Bytes laid down and not fetched yet.
    std::size_t trzymaneBajty() const;

private:
    struct Wpis;
    std::string nowyAdres(std::string& token);
    void zwolnijPonadLimit();

    std::string pochodzenie_;
    std::size_t limitBajtow_;
    std::size_t limitPrzyjec_;
    mutable std::mutex mutex_;
    std::deque<std::shared_ptr<Wpis>> wpisy_;  // oldest first
    std::size_t bajty_ = 0;
};

}  // namespace tykacz::host
