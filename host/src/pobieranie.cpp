/*
 * Fetches text over https from a limited set of hosts and turns requests and answers into and from
 * JSON. Control runs from pobierzWTle, on a thread of its own, into Pobieranie::pobierz, which
 * checks the address with sprawdzAdres, lets libcurl fill an Odbior through its two callbacks, and
 * unpacks a gzip body with rozpakujGzip. Redirects are followed by hand in a loop, so a new
 * address passes the same check before it is contacted. Failures of a fetch come back as a Wynik
 * carrying a message, while a malformed test server makes the constructor throw. The curl handles
 * live inside one call, so parallel fetches share just the settings, which they only read.
 */
#include "pobieranie.hpp"

#include <curl/curl.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

using namespace tykacz::swiat;

namespace tykacz::host {

namespace {


using swiat::OdpowiedzDanych;
using swiat::Wynik;

// curl_global_init must not race with itself, and fetches run on several threads, so the first
// Pobieranie built does it once for the whole process.
void przygotujCurl() {
    static std::once_flag raz;
    std::call_once(raz, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Plain ASCII on purpose: std::tolower depends on the locale and is undefined for negative char
// values. Other bytes pass through unchanged.
char malaLitera(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string malymi(std::string_view t) {
    std::string w(t);
    std::transform(w.begin(), w.end(), w.begin(), malaLitera);
    return w;
}

// Gives whole megabytes where the limit divides evenly, so 8 * MB reads "8 MB"; one byte more
// falls back to the exact count in bytes.
std::string opisLimitu(std::size_t bajty) {
    return bajty % MB == 0 ? std::to_string(bajty / MB) + " MB" : std::to_string(bajty) + " B";
}

// Owns one parsed address. Copying is off because two owners would free the same CURLU; pobierz
// swaps the raw pointers instead. `u` is null when curl_url() runs out of memory, which
// sprawdzAdres checks before using it.
struct UchwytUrl {
    CURLU* u = curl_url();
    ~UchwytUrl() { curl_url_cleanup(u); }
    UchwytUrl() = default;
    UchwytUrl(const UchwytUrl&) = delete;
    UchwytUrl& operator=(const UchwytUrl&) = delete;

    // The part, or none when the address has none.
    std::optional<std::string> czesc(CURLUPart ktora) const {
        // curl_url_get allocates the string, so it is copied and then released with curl_free.
        char* wartosc = nullptr;
        if (curl_url_get(u, ktora, &wartosc, 0) != CURLUE_OK || wartosc == nullptr) return std::nullopt;
        std::string w(wartosc);
        curl_free(wartosc);
        return w;
    }
};

// Letters, digits, hyphens, and dots between non-empty labels.
bool poprawnyHost(std::string_view host) {
    // Expects a host already in lower case: capitals fail here, as do the brackets of an IPv6
    // address, a percent sign and an underscore.
    if (host.empty() || host.front() == '.' || host.back() == '.' || host.find("..") != std::string_view::npos)
        return false;
    return std::all_of(host.begin(), host.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
    });
}

// The game's domain admits itself and its subdomains, the program's site only an exact match. An
// empty setting turns its own rule off, so with both empty no host is in scope.
bool hostWZakresie(std::string_view host, const ZakresPobierania& z) {
    if (!z.domenaGry.empty()) {
        if (host == z.domenaGry) return true;
        // The character before the suffix must be a dot. For the domain "example.com",
        // "a.example.com" has a dot at index 13 - 11 - 1 = 1 and passes, while "badexample.com"
        // has a "d" there and is refused.
        if (host.size() > z.domenaGry.size() && host.ends_with(z.domenaGry) &&
            host[host.size() - z.domenaGry.size() - 1] == '.')
            return true;
    }
    return !z.stronaProgramu.empty() && host == z.stronaProgramu;
}

// Reads the address the way the transfer will, so that what is checked is
// what is reached. Fills `u` on success.
std::optional<std::string> sprawdzAdres(std::string_view adres, const ZakresPobierania& zakres, UchwytUrl& u) {
    // Returns the reason for refusal, or nothing when the address may be fetched.
    const std::string tekst(adres);
    if (u.u == nullptr) return "brak pamieci";
    // c_str() ends at the first NUL, so without this test curl would parse a shorter address than
    // the one given.
    if (tekst.find('\0') != std::string::npos || curl_url_set(u.u, CURLUPART_URL, tekst.c_str(), 0) != CURLUE_OK)
        return "niepoprawny adres";
    if (malymi(u.czesc(CURLUPART_SCHEME).value_or("")) != "https") return "dozwolony jest tylko protokol https";
    if (u.czesc(CURLUPART_USER) || u.czesc(CURLUPART_PASSWORD) || u.czesc(CURLUPART_OPTIONS))
        return "adres z danymi logowania";
    // Only a port written in the address shows up here; none at all and an explicit 443 both pass.
    if (const auto port = u.czesc(CURLUPART_PORT); port && *port != "443") return "niedozwolony port " + *port;
    const std::string host = malymi(u.czesc(CURLUPART_HOST).value_or(""));
    if (!poprawnyHost(host) || !hostWZakresie(host, zakres)) return "host " + host + " jest poza zakresem";
    return std::nullopt;
}

// "127.x.y.z:port" or "[::1]:port" as a CURLOPT_CONNECT_TO entry for every host and port.
std::string wpisPolaczenia(const std::string& serwer) {
    // The last colon is the one before the port, since "[::1]:8443" has colons inside the address
    // too.
    const auto dwukropek = serwer.rfind(':');
    if (dwukropek == std::string::npos) throw std::invalid_argument("serwer testowy bez portu: " + serwer);
    const std::string adres = serwer.substr(0, dwukropek);
    const std::string port = serwer.substr(dwukropek + 1);
    // The length test comes before std::stoi, so a long run of digits is refused here and cannot
    // overflow the conversion.
    const bool portDobry = !port.empty() && port.size() <= 5 &&
                           std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
                           std::stoi(port) >= 1 && std::stoi(port) <= 65535;
    bool petla = adres == "[::1]";
    if (adres.starts_with("127.")) {
        int kropek = 0;
        // The lambda counts dots while it checks characters, and `kropek` is read only after
        // all_of has gone through the whole text. poprawnyHost then rejects empty groups such as
        // "127..0.1", which the first tests let through on the way to three dots.
        petla = std::all_of(adres.begin(), adres.end(), [&](char c) {
                    if (c == '.') ++kropek;
                    return c == '.' || (c >= '0' && c <= '9');
                }) &&
                kropek == 3 && poprawnyHost(adres);
    }
    if (!portDobry || !petla) throw std::invalid_argument("serwer testowy nie jest adresem petli zwrotnej: " + serwer);
    return "::" + adres + ":" + port;
}

// Only the two conditional headers may be set by a caller; the comparison ignores case, but the
// name is sent as the caller spelled it.
bool naglowekDozwolony(std::string_view nazwa) {
    const std::string n = malymi(nazwa);
    return n == "if-none-match" || n == "if-modified-since";
}

// A line break inside a value would start a new header line in the request, and a NUL would cut
// the value short at c_str().
bool bezZnakowSterujacych(std::string_view t) {
    return std::none_of(t.begin(), t.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

// One response as received: status line and headers of the last one only
// (an interim 1xx response is forgotten), the body up to the limit.
struct Odbior {
    std::size_t limit = 0;
    bool zaDuzo = false;
    std::string cialo;
    Naglowki naglowki;

    // libcurl calls this with successive pieces of the body. A count other than `n` makes it
    // abort, and `zaDuzo` lets pobierz tell that abort from other write errors. A body of exactly
    // `limit` bytes still fits.
    static std::size_t piszCialo(char* dane, std::size_t rozmiar, std::size_t ile, void* ja) {
        auto* o = static_cast<Odbior*>(ja);
        const std::size_t n = rozmiar * ile;
        if (o->cialo.size() + n > o->limit) {
            o->zaDuzo = true;
            return 0;  // ends the transfer
        }
        o->cialo.append(dane, n);
        return n;
    }

    static std::size_t piszNaglowek(char* dane, std::size_t rozmiar, std::size_t ile, void* ja) {
        auto* o = static_cast<Odbior*>(ja);
        const std::size_t n = rozmiar * ile;
        std::string_view linia(dane, n);
        while (!linia.empty() && (linia.back() == '\n' || linia.back() == '\r')) linia.remove_suffix(1);
        // A status line opens a new header block, so whatever an earlier block left is dropped.
        if (linia.starts_with("HTTP/")) {
            o->naglowki.clear();
            return n;
        }
        const auto dwukropek = linia.find(':');
        // The blank line closing the headers ends up here as well. It must still report `n` bytes
        // as taken, or libcurl would stop the transfer.
        if (dwukropek == std::string_view::npos || dwukropek == 0) return n;
        const std::string nazwa = malymi(linia.substr(0, dwukropek));
        std::string_view wartosc = linia.substr(dwukropek + 1);
        while (!wartosc.empty() && (wartosc.front() == ' ' || wartosc.front() == '\t')) wartosc.remove_prefix(1);
        while (!wartosc.empty() && (wartosc.back() == ' ' || wartosc.back() == '\t')) wartosc.remove_suffix(1);
        const auto jest = std::find_if(o->naglowki.begin(), o->naglowki.end(),
                                       [&](const auto& p) { return p.first == nazwa; });
        // A repeated header is joined into one value: "a" followed by "b" gives "a, b". Names were
        // put in lower case above, so spelling does not split them.
        if (jest != o->naglowki.end())
            jest->second.append(", ").append(wartosc);
        else
            o->naglowki.emplace_back(nazwa, std::string(wartosc));
        return n;
    }
};

// 304 is left out on purpose: it answers a conditional request and is returned to the caller.
bool przekierowanie(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Holds the transfer handle along with its lists. libcurl keeps only pointers to the lists, so
// they have to live until the last curl_easy_perform is over.
struct UchwytCurl {
    CURL* c = curl_easy_init();
    curl_slist* naglowki = nullptr;
    curl_slist* polaczenia = nullptr;
    ~UchwytCurl() {
        curl_slist_free_all(naglowki);
        curl_slist_free_all(polaczenia);
        if (c) curl_easy_cleanup(c);
    }
};

}  // namespace

std::optional<std::string> pozaZakresem(std::string_view adres, const ZakresPobierania& zakres) {
    UchwytUrl u;
    return sprawdzAdres(adres, zakres, u);
}

// The hosts are put in lower case because sprawdzAdres compares them with a lowered host; a
// capital left in the configuration would never match. Fields not set here keep the values the
// type gives them.
UstawieniaPobierania ustawieniaPobierania(const KonfiguracjaAplikacji& konfiguracja,
                                          const UstawieniaUruchomienia& uruchomienie) {
    UstawieniaPobierania u;
    u.zakres = {malymi(konfiguracja.domenaGry), malymi(konfiguracja.stronaProgramu)};
    u.dodatkoweCa = uruchomienie.testoweCa;
    u.serwerTestowy = uruchomienie.serwerTestowy;
    return u;
}

// Unpacks a complete gzip text in memory, joining its members. `limit` bounds the total over all
// members, and a result of exactly that size is accepted.
Wynik<std::string> rozpakujGzip(std::string_view gzip, std::size_t limit) {
    z_stream s{};
    // Adding 16 to the window bits makes zlib accept only the gzip wrapper, not a zlib one.
    if (inflateInit2(&s, 16 + MAX_WBITS) != Z_OK) return Wynik<std::string>::porazka("nie mozna rozpakowac danych");
    std::string wynik;
    std::string blad;
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gzip.data()));
    s.avail_in = static_cast<uInt>(gzip.size());
    char bufor[64 * 1024];
    for (;;) {
        s.next_out = reinterpret_cast<Bytef*>(bufor);
        s.avail_out = sizeof bufor;
        const int kod = inflate(&s, Z_NO_FLUSH);
        const std::size_t wyszlo = sizeof bufor - s.avail_out;
        // Checked before appending, so a small input that expands enormously is stopped early.
        // With a limit of 100000, one full buffer of 65536 bytes is kept and a second, making
        // 131072, ends the work.
        if (wynik.size() + wyszlo > limit) {
            blad = "rozpakowane dane wieksze niz " + opisLimitu(limit);
            break;
        }
        wynik.append(bufor, wyszlo);
        if (kod == Z_STREAM_END) {
            // Input used up exactly at the end of a member is the one successful way out of the
            // loop.
            if (s.avail_in == 0) break;
            // Another member follows; anything else after the end is damage.
            if (s.avail_in >= 2 && s.next_in[0] == 0x1f && s.next_in[1] == 0x8b && inflateReset(&s) == Z_OK)
                continue;
            blad = "uszkodzone dane gzip";
            break;
        }
        if (kod == Z_OK) continue;
        // Room is left in the buffer yet no progress is possible, so the input ended before the
        // member did. Empty input ends here too.
        if (kod == Z_BUF_ERROR && s.avail_out != 0) {
            blad = "uszkodzone dane gzip (urwane)";
            break;
        }
        if (kod != Z_BUF_ERROR) {
            blad = "uszkodzone dane gzip";
            break;
        }
    }
    // Errors leave the loop with break rather than return, so that the zlib state is released on
    // each path.
    inflateEnd(&s);
    if (!blad.empty()) return Wynik<std::string>::porazka(std::move(blad));
    return Wynik<std::string>::ok(std::move(wynik));
}

// Throws std::invalid_argument when the test server is not a loopback address with a port. Without
// one `polaczZ_` stays empty and connections go to the real hosts.
Pobieranie::Pobieranie(UstawieniaPobierania ustawienia) : ustawienia_(std::move(ustawienia)) {
    przygotujCurl();
    if (ustawienia_.serwerTestowy) polaczZ_ = wpisPolaczenia(*ustawienia_.serwerTestowy);
}

// A success means that a response arrived, not that its status is good: a 404 or 500 is returned
// as ok, and the caller has to look at `status`.
Wynik<OdpowiedzDanych> Pobieranie::pobierz(const std::string& adres, const Naglowki& naglowki) const {
    using W = Wynik<OdpowiedzDanych>;
    UchwytUrl url;
    if (const auto powod = sprawdzAdres(adres, ustawienia_.zakres, url))
        return W::porazka("adres poza zakresem pobierania (" + *powod + "): " + adres);

    UchwytCurl h;
    if (!h.c) return W::porazka("nie mozna utworzyc zadania HTTP");
    for (const auto& [nazwa, wartosc] : naglowki) {
        if (!naglowekDozwolony(nazwa) || !bezZnakowSterujacych(wartosc))
            return W::porazka("niedozwolony naglowek zadania: " + nazwa);
        h.naglowki = curl_slist_append(h.naglowki, (nazwa + ": " + wartosc).c_str());
    }

    Odbior odbior;
    // The limit holds for the body as sent; the unpacked text has its own, limitRozpakowanych.
    odbior.limit = ustawienia_.limitCiala;
    char bladCurl[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(h.c, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(h.c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(h.c, CURLOPT_FOLLOWLOCATION, 0L);  // every hop is checked here
    curl_easy_setopt(h.c, CURLOPT_HTTPHEADER, h.naglowki);
    // Keeps libcurl from using signals for its timeouts, which do not work with transfers on
    // several threads.
    curl_easy_setopt(h.c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h.c, CURLOPT_ERRORBUFFER, bladCurl);
    curl_easy_setopt(h.c, CURLOPT_WRITEFUNCTION, &Odbior::piszCialo);
    curl_easy_setopt(h.c, CURLOPT_WRITEDATA, &odbior);
    curl_easy_setopt(h.c, CURLOPT_HEADERFUNCTION, &Odbior::piszNaglowek);
    curl_easy_setopt(h.c, CURLOPT_HEADERDATA, &odbior);
    // Refuses early when the server announces a length over the limit; piszCialo covers bodies
    // whose length is not known beforehand.
    curl_easy_setopt(h.c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(ustawienia_.limitCiala));
    if (ustawienia_.dodatkoweCa) curl_easy_setopt(h.c, CURLOPT_CAINFO, ustawienia_.dodatkoweCa->c_str());
    if (!polaczZ_.empty()) {
        // Changes only where the connection goes. The host in the address is still the one used
        // for TLS and for the request.
        h.polaczenia = curl_slist_append(nullptr, polaczZ_.c_str());
        curl_easy_setopt(h.c, CURLOPT_CONNECT_TO, h.polaczenia);
        // Turns off proxies, including those from the environment, so that the connection goes
        // straight to the test server.
        curl_easy_setopt(h.c, CURLOPT_NOPROXY, "*");
    }

    // One deadline covers the whole chain of redirects, and each hop gets only what remains of it.
    const auto koniec = std::chrono::steady_clock::now() + std::chrono::milliseconds(ustawienia_.limitCzasuMs);
    std::string biezacy = adres;
    for (int skok = 0;; ++skok) {
        const auto zostalo =
            std::chrono::duration_cast<std::chrono::milliseconds>(koniec - std::chrono::steady_clock::now()).count();
        // This test also keeps a zero from reaching CURLOPT_TIMEOUT_MS, where 0 means no limit at
        // all.
        if (zostalo <= 0) return W::porazka("przekroczono czas pobierania: " + adres);
        curl_easy_setopt(h.c, CURLOPT_TIMEOUT_MS, static_cast<long>(zostalo));
        curl_easy_setopt(h.c, CURLOPT_CURLU, url.u);
        // The same Odbior serves all hops, so what a redirect's own response left behind has to go
        // before the next transfer.
        odbior.cialo.clear();
        odbior.naglowki.clear();
        odbior.zaDuzo = false;
        // libcurl may fail without writing a message, and an old one would then be reported; an
        // empty buffer selects curl_easy_strerror below.
        bladCurl[0] = '\0';

        const CURLcode kod = curl_easy_perform(h.c);
        // Comes before the general check because an abort by piszCialo also gives an error code,
        // whose text would hide the real reason.
        if (odbior.zaDuzo || kod == CURLE_FILESIZE_EXCEEDED)
            return W::porazka("odpowiedz wieksza niz " + opisLimitu(ustawienia_.limitCiala) + ": " + biezacy);
        if (kod != CURLE_OK)
            return W::porazka((bladCurl[0] ? std::string(bladCurl) : std::string(curl_easy_strerror(kod))) + ": " +
                              biezacy);
        long status = 0;
        curl_easy_getinfo(h.c, CURLINFO_RESPONSE_CODE, &status);

        char* cel = nullptr;
        // With following switched off, libcurl still works out the absolute target address. A
        // redirect status without a Location leaves `cel` null and is returned as an ordinary
        // response.
        if (przekierowanie(status) && curl_easy_getinfo(h.c, CURLINFO_REDIRECT_URL, &cel) == CURLE_OK && cel) {
            // With a limit of 3, hops 0, 1 and 2 may each lead on, and a redirect at hop 3 fails
            // since 3 + 1 > 3: four requests at most.
            if (skok + 1 > ustawienia_.limitPrzekierowan) return W::porazka("za duzo przekierowan: " + adres);
            // `cel` belongs to the curl handle, so the text is copied before the next transfer.
            std::string nastepny(cel);
            UchwytUrl kolejny;
            if (const auto powod = sprawdzAdres(nastepny, ustawienia_.zakres, kolejny))
                return W::porazka("przekierowanie poza zakres pobierania (" + *powod + "): " + nastepny);
            // `kolejny` now holds the old address and frees it on leaving this block. The curl
            // handle still points at it until CURLOPT_CURLU is set again at the top of the loop,
            // so no transfer may come in between.
            std::swap(url.u, kolejny.u);
            biezacy = std::move(nastepny);
            continue;
        }

        OdpowiedzDanych o;
        o.status = static_cast<int>(status);
        o.naglowki = std::move(odbior.naglowki);
        // A 304 carries no body, so `tekst` stays as constructed and the caller relies on its
        // earlier copy.
        if (status == 304) return W::ok(std::move(o));
        // Compression is recognised from the body's bytes, not from a header; libcurl was not
        // asked to decode, so the body arrives here as it was sent.
        if (swiat::zaczynaSieOdGzip(odbior.cialo)) {
            auto rozpakowane = rozpakujGzip(odbior.cialo, ustawienia_.limitRozpakowanych);
            if (!rozpakowane.udany()) return W::porazka(rozpakowane.blad + ": " + biezacy);
            o.tekst = swiat::tekstZBajtow(*rozpakowane.wartosc);
        } else {
            o.tekst = swiat::tekstZBajtow(odbior.cialo);
        }
        return W::ok(std::move(o));
    }
}

// `gotowe` runs on the worker thread, so work on a window must be passed to the main thread, for
// instance through Platforma::Uchwyt. The thread is detached and keeps the Pobieranie alive
// through its shared_ptr. An exception escaping `gotowe` would end the program.
void pobierzWTle(std::shared_ptr<const Pobieranie> pobieranie, std::string adres, Naglowki naglowki,
                 std::function<void(Wynik<OdpowiedzDanych>)> gotowe) {
    std::thread([pobieranie = std::move(pobieranie), adres = std::move(adres), naglowki = std::move(naglowki),
                 gotowe = std::move(gotowe)] { gotowe(pobieranie->pobierz(adres, naglowki)); })
        .detach();
}

// Checks only the shape of the arguments; the address and the header names are judged later, in
// pobierz. Missing or null "naglowki" means no headers, while one value that is not a string
// refuses the whole request.
std::optional<ZapytanieDanych> zapytanieZJson(const nlohmann::json& argumenty) {
    if (!argumenty.is_object()) return std::nullopt;
    const auto adres = argumenty.find("adres");
    if (adres == argumenty.end() || !adres->is_string()) return std::nullopt;
    ZapytanieDanych z{adres->get<std::string>(), {}};
    if (const auto n = argumenty.find("naglowki"); n != argumenty.end() && !n->is_null()) {
        if (!n->is_object()) return std::nullopt;
        for (const auto& [nazwa, wartosc] : n->items()) {
            if (!wartosc.is_string()) return std::nullopt;
            z.naglowki.emplace_back(nazwa, wartosc.get<std::string>());
        }
    }
    return z;
}

// The body is not part of the result. "adres" is added only when `adresTresci` is not empty, so a
// reader has to allow for its absence.
nlohmann::json odpowiedzDoJson(const OdpowiedzDanych& odpowiedz, const std::string& adresTresci) {
    nlohmann::json naglowki = nlohmann::json::object();
    for (const auto& [nazwa, wartosc] : odpowiedz.naglowki)
        naglowki[swiat::tekstZBajtow(nazwa)] = swiat::tekstZBajtow(wartosc);  // header bytes need not be UTF-8
    nlohmann::json j{{"status", odpowiedz.status}, {"naglowki", std::move(naglowki)}};
    if (!adresTresci.empty()) j["adres"] = adresTresci;
    return j;
}

}  // namespace tykacz::host
