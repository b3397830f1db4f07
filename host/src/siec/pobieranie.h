// The page's HTTP fetch of world data: GET over HTTPS within a fixed scope of
// hosts, every redirect checked against the same scope, no cookies and no
// credentials, bounded in time and in memory; the body read as the store
// reads it (gzip unpacked, UTF-8 with replacement, no byte order mark).
#pragma once

#include "siec/klient_http.h"
#include "start/konfiguracja.h"
#include "start/uruchomienie.h"

#include "swiat/transport.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tykacz::host {

inline constexpr std::size_t MB = 1024 * 1024;

// The hosts the fetch may reach, over HTTPS on the default port only.
struct ZakresPobierania {
    std::string domenaGry;       // itself and every subdomain ("www" and the worlds among them)
    std::string stronaProgramu;  // this host only
};

// Why the address lies outside the scope (not an absolute HTTPS address on a
// host of the scope, or carrying a user name, a password or another port);
// none when it lies inside.
std::optional<std::string> pozaZakresem(std::string_view adres, const ZakresPobierania& zakres);

struct UstawieniaPobierania {
    ZakresPobierania zakres;
    long limitCzasuMs = 30'000;        // the whole request, redirects included
    std::size_t limitCiala = 64 * MB;  // bytes received, per response
    std::size_t limitRozpakowanych = 64 * MB;
    int limitPrzekierowan = 10;
};

// The scope of the build's configuration and the limits above.
UstawieniaPobierania ustawieniaPobierania(const KonfiguracjaAplikacji& konfiguracja);

// The HTTP client's settings from the run's test switches: the certificate
// file trusted besides the system's, and the loopback server every
// connection goes to. Throws std::invalid_argument when that server is not a
// loopback "127.x.y.z:port" or "[::1]:port".
UstawieniaKlientaHttp ustawieniaKlientaHttp(const UstawieniaUruchomienia& uruchomienie);

// Response headers as the page gets them: names in lower case, repeated
// ones joined by ", " in the order received.
swiat::Naglowki naglowkiOdpowiedzi(const NaglowkiHttp& naglowki);

// A whole gzip stream (members one after another are all unpacked). Fails for
// damaged or cut data, bytes after the last member, and output over `limit`.
swiat::Wynik<std::string> rozpakujGzip(std::string_view gzip, std::size_t limit);

// The fetch over the backend's HTTP client, one hop at a time.
class Pobieranie {
public:
    Pobieranie(UstawieniaPobierania ustawienia, std::shared_ptr<const KlientHttp> klient);

    // GETs `adres` and waits for the answer: blocks for up to the time limit,
    // so never call it on the main thread. Safe from several threads at once.
    // Only the conditional headers (If-None-Match, If-Modified-Since) may be
    // given. The response of any status comes back with its headers (names in
    // lower case, repeated ones joined by ", ") and its text, empty for a 304.
    // A failure, with its description, when the address or a redirect leaves
    // the scope (nothing is sent there), a header is not allowed, a limit is
    // passed, the gzip data is damaged, or the network fails.
    swiat::Wynik<swiat::OdpowiedzDanych> pobierz(const std::string& adres, const swiat::Naglowki& naglowki) const;

    const UstawieniaPobierania& ustawienia() const { return ustawienia_; }
    const std::shared_ptr<const KlientHttp>& klient() const { return klient_; }

private:
    UstawieniaPobierania ustawienia_;
    std::shared_ptr<const KlientHttp> klient_;
};

// Runs `pobierz` on a thread of its own and hands the outcome to `gotowe` on
// that thread; returns at once.
void pobierzWTle(std::shared_ptr<const Pobieranie> pobieranie, std::string adres, swiat::Naglowki naglowki,
                 std::function<void(swiat::Wynik<swiat::OdpowiedzDanych>)> gotowe);

// The page's request as the bridge carries it: {adres, naglowki: {name: value}}
// (naglowki may be absent). None for any other shape.
struct ZapytanieDanych {
    std::string adres;
    swiat::Naglowki naglowki;
};
std::optional<ZapytanieDanych> zapytanieZJson(const nlohmann::json& argumenty);

// A response for the page without its body: {status, naglowki: {name:
// value}}, and {adres} of the body's bytes when `adresTresci` is not empty.
nlohmann::json odpowiedzDoJson(const swiat::OdpowiedzDanych& odpowiedz, const std::string& adresTresci);

}  // namespace tykacz::host
