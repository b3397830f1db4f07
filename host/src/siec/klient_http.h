// The host's HTTP client, one per backend: a single GET
// hop and a POST, nothing decided beyond the transfer itself. The world data
// fetch (pobieranie.h) checks the scope, follows redirects, allows headers
// and unpacks gzip above it; the push (push.h) posts through it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tykacz::host {

// Header lines in the order received or to be sent: name and value as they
// stand (the value without the whitespace around it).
using NaglowkiHttp = std::vector<std::pair<std::string, std::string>>;

// A loopback server that every connection of a test run goes to, whatever
// host an address names (the name still decides the TLS check).
struct SerwerTestowy {
    std::string adres;  // "127.x.y.z" or "::1"
    int port = 0;
};

// Reads "127.x.y.z:port" or "[::1]:port"; throws std::invalid_argument for
// anything else, so that a test switch can never send traffic off the machine.
SerwerTestowy serwerTestowyZ(const std::string& tekst);

// Settings of the client for the whole run; both only for tests.
struct UstawieniaKlientaHttp {
    std::optional<std::filesystem::path> dodatkoweCa;  // PEM, trusted besides the system's
    std::optional<SerwerTestowy> serwerTestowy;
};

struct ZapytanieGet {
    std::string adres;       // absolute https, already checked by the caller
    NaglowkiHttp naglowki;   // sent as they stand, already checked by the caller
    long limitCzasuMs = 0;   // the whole hop, > 0
    std::size_t limitCiala = 0;  // bytes of body received, at most
};

struct OdpowiedzHttp {
    int status = 0;
    NaglowkiHttp naglowki;  // of the final response only (an interim 1xx is dropped)
    std::string cialo;      // as received: no content decoding
};

struct BladHttp {
    enum class Rodzaj { Siec, ZaDuzeCialo };
    Rodzaj rodzaj = Rodzaj::Siec;
    std::string opis;  // the client's own description (Siec only)
};

// A response, or why there is none.
struct WynikGet {
    std::optional<OdpowiedzHttp> odpowiedz;
    BladHttp blad;  // when there is no response
};

struct ZapytaniePost {
    std::string adres;
    std::string typ;    // Content-Type
    std::string cialo;
    long limitCzasuMs = 0;  // the whole request, answer included
};

struct WynikPost {
    std::optional<int> status;
    std::string blad;  // when there is no status
};

// Safe from several threads at once; every call blocks, so never on the main
// thread. No cookies, no credentials, no proxy for a test server, no
// redirects followed, no content decoding.
class KlientHttp {
public:
    virtual ~KlientHttp() = default;

    // One GET: the response of whatever status, or why there is none.
    virtual WynikGet pobierz(const ZapytanieGet& zapytanie) const = 0;

    // One POST: the status of the answer (its body is dropped), or the
    // failure's description.
    virtual WynikPost wyslij(const ZapytaniePost& zapytanie) const = 0;
};

}  // namespace tykacz::host
