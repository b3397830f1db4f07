/*
 * Fetches data over https from a limited set of hosts: one domain with its subdomains and one
 * further exact host. Pobieranie::pobierz checks the address and headers, then runs single hops of
 * the client in a loop, passing each redirect target through sprawdzAdres before requesting it.
 * One deadline covers the whole chain. A gzip body is unpacked under a limit of its own, separate
 * from that on received bytes. pobierzWTle makes the same call on a detached thread, and the JSON
 * functions convert the arguments and the response.
 */
#include "siec/pobieranie.h"

#include "siec/adres.h"
#include "ui/protokol_mostu.h"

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

char malaLitera(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string malymi(std::string_view t) {
    std::string w(t);
    std::transform(w.begin(), w.end(), w.begin(), malaLitera);
    return w;
}

std::string opisLimitu(std::size_t bajty) {
    return bajty % MB == 0 ? std::to_string(bajty / MB) + " MB" : std::to_string(bajty) + " B";
}

// Letters, digits, hyphens, and dots between non-empty labels.
bool poprawnyHost(std::string_view host) {
    if (host.empty() || host.front() == '.' || host.back() == '.' || host.find("..") != std::string_view::npos)
        return false;
    // Upper case fails, so the caller lowers the host first. The brackets and colons of an IPv6
    // literal fail too.
    return std::all_of(host.begin(), host.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
    });
}

bool hostWZakresie(std::string_view host, const ZakresPobierania& z) {
    // An empty domain is skipped, since every host ends with an empty string.
    if (!z.domenaGry.empty()) {
        if (host == z.domenaGry) return true;
        // The dot before the suffix is required: for the domain "gra.x", "a.gra.x" passes and
        // "zlagra.x" does not.
        if (host.size() > z.domenaGry.size() && host.ends_with(z.domenaGry) &&
            host[host.size() - z.domenaGry.size() - 1] == '.')
            return true;
    }
    return !z.stronaProgramu.empty() && host == z.stronaProgramu;
}

// The address checked against the scope, and on success rebuilt from what
// was checked (no fragment, no default port), which is what the client gets.
std::optional<std::string> sprawdzAdres(std::string_view adres, const ZakresPobierania& zakres, std::string& doWyslania) {
    const auto c = rozbierzAdres(adres);
    if (!c) return "niepoprawny adres";
    if (c->schemat != "https") return "dozwolony jest tylko protokol https";
    if (c->uzytkownik) return "adres z danymi logowania";
    // "h:" and "h:443" both mean the default port and pass.
    if (c->port && !c->port->empty() && *c->port != "443") return "niedozwolony port " + *c->port;
    const std::string host = malymi(c->host);
    if (!poprawnyHost(host) || !hostWZakresie(host, zakres)) return "host " + host + " jest poza zakresem";
    doWyslania = "https://" + host + c->sciezka + (c->zapytanie ? "?" + *c->zapytanie : "");
    return std::nullopt;
}

bool naglowekDozwolony(std::string_view nazwa) {
    const std::string n = malymi(nazwa);
    return n == "if-none-match" || n == "if-modified-since";
}

bool bezZnakowSterujacych(std::string_view t) {
    // A CR or LF in a value would end its header line and start another.
    return std::none_of(t.begin(), t.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

bool przekierowanie(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

// Runs the same check as a fetch and drops the rebuilt address; the result is the reason for
// refusal, or none when in scope.
std::optional<std::string> pozaZakresem(std::string_view adres, const ZakresPobierania& zakres) {
    std::string doWyslania;
    return sprawdzAdres(adres, zakres, doWyslania);
}

Naglowki naglowkiOdpowiedzi(const NaglowkiHttp& naglowki) {
    Naglowki wynik;
    for (const auto& [n, wartosc] : naglowki) {
        const std::string nazwa = malymi(n);
        const auto jest =
            std::find_if(wynik.begin(), wynik.end(), [&](const auto& p) { return p.first == nazwa; });
        // Repeated names merge at the place of the first: "A: 1" and "a: 2" become "a" with "1,
        // 2". pobierz relies on the lower-case names to find "location".
        if (jest != wynik.end())
            jest->second.append(", ").append(wartosc);
        else
            wynik.emplace_back(nazwa, wartosc);
    }
    return wynik;
}

UstawieniaKlientaHttp ustawieniaKlientaHttp(const UstawieniaUruchomienia& uruchomienie) {
    UstawieniaKlientaHttp u;
    u.dodatkoweCa = uruchomienie.testoweCa;
    // An address that is not loopback throws, and the exception passes on to the caller.
    if (uruchomienie.serwerTestowy) u.serwerTestowy = serwerTestowyZ(*uruchomienie.serwerTestowy);
    return u;
}

UstawieniaPobierania ustawieniaPobierania(const KonfiguracjaAplikacji& konfiguracja) {
    UstawieniaPobierania u;
    // Lowered here because hostWZakresie compares bytes with a host already in lower case.
    u.zakres = {malymi(konfiguracja.domenaGry), malymi(konfiguracja.stronaProgramu)};
    return u;
}

Wynik<std::string> rozpakujGzip(std::string_view gzip, std::size_t limit) {
    z_stream s{};
    // With 16 added to the window bits, zlib accepts only the gzip format.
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
        // Tested before the append, so the result never grows past the limit and at most one
        // buffer is unpacked in excess. Exactly the limit still passes.
        if (wynik.size() + wyszlo > limit) {
            blad = "rozpakowane dane wieksze niz " + opisLimitu(limit);
            break;
        }
        wynik.append(bufor, wyszlo);
        if (kod == Z_STREAM_END) {
            if (s.avail_in == 0) break;
            // Another member follows; anything else after the end is damage.
            if (s.avail_in >= 2 && s.next_in[0] == 0x1f && s.next_in[1] == 0x8b && inflateReset(&s) == Z_OK)
                continue;
            blad = "uszkodzone dane gzip";
            break;
        }
        if (kod == Z_OK) continue;
        // No progress although the output buffer has room means that the input ended before the
        // stream did. Empty input ends here on the first turn.
        if (kod == Z_BUF_ERROR && s.avail_out != 0) {
            blad = "uszkodzone dane gzip (urwane)";
            break;
        }
        if (kod != Z_BUF_ERROR) {
            blad = "uszkodzone dane gzip";
            break;
        }
    }
    // Each way out of the loop is a break, so the zlib state is released here on success and
    // failure alike.
    inflateEnd(&s);
    if (!blad.empty()) return Wynik<std::string>::porazka(std::move(blad));
    return Wynik<std::string>::ok(std::move(wynik));
}

Pobieranie::Pobieranie(UstawieniaPobierania ustawienia, std::shared_ptr<const KlientHttp> klient)
    : ustawienia_(std::move(ustawienia)), klient_(std::move(klient)) {}

Wynik<OdpowiedzDanych> Pobieranie::pobierz(const std::string& adres, const Naglowki& naglowki) const {
    using W = Wynik<OdpowiedzDanych>;
    ZapytanieGet zapytanie;
    if (const auto powod = sprawdzAdres(adres, ustawienia_.zakres, zapytanie.adres))
        return W::porazka("adres poza zakresem pobierania (" + *powod + "): " + adres);
    for (const auto& [nazwa, wartosc] : naglowki) {
        // One unfit header fails the whole request instead of being left out. The accepted ones
        // are sent again on every hop.
        if (!naglowekDozwolony(nazwa) || !bezZnakowSterujacych(wartosc))
            return W::porazka("niedozwolony naglowek zadania: " + nazwa);
        zapytanie.naglowki.emplace_back(nazwa, wartosc);
    }
    zapytanie.limitCiala = ustawienia_.limitCiala;

    // The deadline is fixed once on a clock that never jumps, and each hop gets what is left: of
    // 30000 ms, a first hop of 12000 leaves at most 18000 for the rest.
    const auto koniec = std::chrono::steady_clock::now() + std::chrono::milliseconds(ustawienia_.limitCzasuMs);
    std::string biezacy = adres;
    for (int skok = 0;; ++skok) {
        const auto zostalo =
            std::chrono::duration_cast<std::chrono::milliseconds>(koniec - std::chrono::steady_clock::now()).count();
        // Less than a whole millisecond rounds down to 0 and counts as expired, since the client
        // requires a limit above 0.
        if (zostalo <= 0) return W::porazka("przekroczono czas pobierania: " + adres);
        zapytanie.limitCzasuMs = static_cast<long>(zostalo);

        WynikGet wynik = klient_->pobierz(zapytanie);
        if (!wynik.odpowiedz) {
            if (wynik.blad.rodzaj == BladHttp::Rodzaj::ZaDuzeCialo)
                return W::porazka("odpowiedz wieksza niz " + opisLimitu(ustawienia_.limitCiala) + ": " + biezacy);
            return W::porazka(wynik.blad.opis + ": " + biezacy);
        }
        OdpowiedzHttp& odpowiedz = *wynik.odpowiedz;
        Naglowki otrzymane = naglowkiOdpowiedzi(odpowiedz.naglowki);

        const auto lokalizacja = std::find_if(otrzymane.begin(), otrzymane.end(),
                                              [](const auto& p) { return p.first == "location"; });
        // A redirect status without a Location header is returned as an ordinary response.
        if (przekierowanie(odpowiedz.status) && lokalizacja != otrzymane.end()) {
            // With a limit of 2, the redirects at skok 0 and 1 are followed and the one at skok 2
            // fails, so at most limit + 1 requests are made.
            if (skok + 1 > ustawienia_.limitPrzekierowan) return W::porazka("za duzo przekierowan: " + adres);
            // Resolved against the address just requested, not the first one. An unreadable
            // Location is kept as it stands: the check below refuses it and the message can show
            // it.
            std::string nastepny = rozwiazAdres(zapytanie.adres, lokalizacja->second).value_or(lokalizacja->second);
            // On success this also sets zapytanie.adres for the next hop; biezacy serves only the
            // messages.
            if (const auto powod = sprawdzAdres(nastepny, ustawienia_.zakres, zapytanie.adres))
                return W::porazka("przekierowanie poza zakres pobierania (" + *powod + "): " + nastepny);
            biezacy = std::move(nastepny);
            continue;
        }

        OdpowiedzDanych o;
        o.status = odpowiedz.status;
        o.naglowki = std::move(otrzymane);
        // A 304 carries no body, so the text stays empty and the caller has to go by the status.
        if (odpowiedz.status == 304) return W::ok(std::move(o));
        // The body's own bytes decide, not a Content-Encoding header, so a file stored as gzip is
        // unpacked too.
        if (swiat::zaczynaSieOdGzip(odpowiedz.cialo)) {
            auto rozpakowane = rozpakujGzip(odpowiedz.cialo, ustawienia_.limitRozpakowanych);
            if (!rozpakowane.udany()) return W::porazka(rozpakowane.blad + ": " + biezacy);
            o.tekst = swiat::tekstZBajtow(*rozpakowane.wartosc);
        } else {
            o.tekst = swiat::tekstZBajtow(odpowiedz.cialo);
        }
        return W::ok(std::move(o));
    }
}

void pobierzWTle(std::shared_ptr<const Pobieranie> pobieranie, std::string adres, Naglowki naglowki,
                 std::function<void(Wynik<OdpowiedzDanych>)> gotowe) {
    // The thread's shared pointer keeps the Pobieranie alive until the fetch ends. gotowe runs on
    // this thread, not on the caller's.
    std::thread([pobieranie = std::move(pobieranie), adres = std::move(adres), naglowki = std::move(naglowki),
                 gotowe = std::move(gotowe)] { gotowe(pobieranie->pobierz(adres, naglowki)); })
        .detach();
}

std::optional<ZapytanieDanych> zapytanieZJson(const nlohmann::json& argumenty) {
    if (!argumenty.is_object()) return std::nullopt;
    const auto adres = argumenty.find(std::string(protokol::ARG_ADRES));
    if (adres == argumenty.end() || !adres->is_string()) return std::nullopt;
    ZapytanieDanych z{adres->get<std::string>(), {}};
    // Missing or null headers mean none, but a value that is not a string rejects the whole
    // request.
    if (const auto n = argumenty.find(std::string(protokol::ARG_NAGLOWKI)); n != argumenty.end() && !n->is_null()) {
        if (!n->is_object()) return std::nullopt;
        for (const auto& [nazwa, wartosc] : n->items()) {
            if (!wartosc.is_string()) return std::nullopt;
            z.naglowki.emplace_back(nazwa, wartosc.get<std::string>());
        }
    }
    return z;
}

nlohmann::json odpowiedzDoJson(const OdpowiedzDanych& odpowiedz, const std::string& adresTresci) {
    nlohmann::json naglowki = nlohmann::json::object();
    for (const auto& [nazwa, wartosc] : odpowiedz.naglowki)
        naglowki[swiat::tekstZBajtow(nazwa)] = swiat::tekstZBajtow(wartosc);  // header bytes need not be UTF-8
    nlohmann::json j{{std::string(protokol::ARG_STATUS), odpowiedz.status},
                     {std::string(protokol::ARG_NAGLOWKI), std::move(naglowki)}};
    // The response's text is not put into the object. Without an address the key is absent rather
    // than blank.
    if (!adresTresci.empty()) j[std::string(protokol::ARG_ADRES)] = adresTresci;
    return j;
}

}  // namespace tykacz::host
