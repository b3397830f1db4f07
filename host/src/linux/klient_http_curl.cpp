// The HTTP client on libcurl: one transfer per call, nothing decided here.
#include "linux/zaplecze_linux.h"

#include <curl/curl.h>

#include <mutex>

namespace tykacz::host::linux_ {

namespace {

// One response as received: headers of the last one only (an interim 1xx
// response is forgotten), the body up to the limit.
struct Odbior {
    // Most bytes `cialo` may hold; set before the transfer starts.
    std::size_t limit = 0;
    // Tells an abort over the limit from other write failures, as libcurl reports both with the
    // same code.
    bool zaDuzo = false;
    std::string cialo;
    NaglowkiHttp naglowki;

    static std::size_t piszCialo(char* dane, std::size_t rozmiar, std::size_t ile, void* ja) {
        auto* o = static_cast<Odbior*>(ja);
        const std::size_t n = rozmiar * ile;
        // Checked before appending, so the body never grows past the limit: with a limit of 10 and
        // 8 bytes held, 2 more fit, while 3 more are dropped whole and end the transfer.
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
        // A status line opens each response, so whatever was gathered belongs to an earlier one:
        // after a 103 and then a 200 only the headers of the 200 remain.
        if (linia.starts_with("HTTP/")) {
            o->naglowki.clear();
            return n;
        }
        const auto dwukropek = linia.find(':');
        // The blank line that ends the headers lands here. The full count is still returned,
        // because any other number makes libcurl fail the transfer.
        if (dwukropek == std::string_view::npos || dwukropek == 0) return n;
        std::string_view wartosc = linia.substr(dwukropek + 1);
        while (!wartosc.empty() && (wartosc.front() == ' ' || wartosc.front() == '\t')) wartosc.remove_prefix(1);
        while (!wartosc.empty() && (wartosc.back() == ' ' || wartosc.back() == '\t')) wartosc.remove_suffix(1);
        o->naglowki.emplace_back(std::string(linia.substr(0, dwukropek)), std::string(wartosc));
        return n;
    }
};

// Claims every byte as handled. Without a write function libcurl would print the answer's body on
// stdout.
std::size_t odrzucCialo(char*, std::size_t rozmiar, std::size_t ile, void*) { return rozmiar * ile; }

// Owns what one transfer needs. libcurl keeps pointers to both lists and to `blad` instead of
// copying them, so the object must stay in place until the transfer is over, and it is passed by
// reference: a copy would free the same handles twice.
struct Uchwyt {
    CURL* c = curl_easy_init();
    curl_slist* naglowki = nullptr;
    curl_slist* polaczenia = nullptr;
    char blad[CURL_ERROR_SIZE] = {};
    ~Uchwyt() {
        curl_slist_free_all(naglowki);
        curl_slist_free_all(polaczenia);
        if (c) curl_easy_cleanup(c);
    }
    // The buffer holds the more specific message, but libcurl does not fill it for every error;
    // the general text for the code stands in then.
    std::string opis(CURLcode kod) const { return blad[0] ? std::string(blad) : std::string(curl_easy_strerror(kod)); }
};

class KlientCurl final : public KlientHttp {
public:
    explicit KlientCurl(UstawieniaKlientaHttp ustawienia) : ustawienia_(std::move(ustawienia)) {
        // Global initialisation is for the whole process, however many clients are made, and is
        // done here before any client can create a handle.
        static std::once_flag raz;
        std::call_once(raz, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        if (ustawienia_.serwerTestowy) {
            const SerwerTestowy& s = *ustawienia_.serwerTestowy;
            const std::string adres = s.adres.find(':') != std::string::npos ? "[" + s.adres + "]" : s.adres;
            polaczZ_ = "::" + adres + ":" + std::to_string(s.port);
        }
    }

    WynikGet pobierz(const ZapytanieGet& z) const override {
        Uchwyt h;
        if (!h.c) return {std::nullopt, {BladHttp::Rodzaj::Siec, "nie mozna utworzyc zadania HTTP"}};
        for (const auto& [nazwa, wartosc] : z.naglowki)
            h.naglowki = curl_slist_append(h.naglowki, (nazwa + ": " + wartosc).c_str());
        Odbior odbior;
        odbior.limit = z.limitCiala;
        wspolne(h);
        curl_easy_setopt(h.c, CURLOPT_URL, z.adres.c_str());
        curl_easy_setopt(h.c, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(h.c, CURLOPT_PROTOCOLS_STR, "https");
        // A redirect comes back as an ordinary response with its Location header, for the caller
        // to judge.
        curl_easy_setopt(h.c, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(h.c, CURLOPT_HTTPHEADER, h.naglowki);
        curl_easy_setopt(h.c, CURLOPT_TIMEOUT_MS, z.limitCzasuMs);
        curl_easy_setopt(h.c, CURLOPT_WRITEFUNCTION, &Odbior::piszCialo);
        curl_easy_setopt(h.c, CURLOPT_WRITEDATA, &odbior);
        curl_easy_setopt(h.c, CURLOPT_HEADERFUNCTION, &Odbior::piszNaglowek);
        curl_easy_setopt(h.c, CURLOPT_HEADERDATA, &odbior);
        // Ends the transfer early when the server declares a larger size; piszCialo covers bodies
        // whose size is not announced.
        curl_easy_setopt(h.c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(z.limitCiala));

        const CURLcode kod = curl_easy_perform(h.c);
        // Looked at before the general error check: an abort by piszCialo also gives an error code
        // and would otherwise pass for a network failure.
        if (odbior.zaDuzo || kod == CURLE_FILESIZE_EXCEEDED) return {std::nullopt, {BladHttp::Rodzaj::ZaDuzeCialo, {}}};
        if (kod != CURLE_OK) return {std::nullopt, {BladHttp::Rodzaj::Siec, h.opis(kod)}};
        long status = 0;
        curl_easy_getinfo(h.c, CURLINFO_RESPONSE_CODE, &status);
        // Statuses such as 404 or 500 arrive here as well, since libcurl is not told to treat them
        // as failures.
        return {OdpowiedzHttp{static_cast<int>(status), std::move(odbior.naglowki), std::move(odbior.cialo)}, {}};
    }

    WynikPost wyslij(const ZapytaniePost& z) const override {
        Uchwyt h;
        if (!h.c) return {std::nullopt, "nie mozna utworzyc zadania HTTP"};
        h.naglowki = curl_slist_append(nullptr, ("Content-Type: " + z.typ).c_str());
        wspolne(h);
        curl_easy_setopt(h.c, CURLOPT_URL, z.adres.c_str());
        curl_easy_setopt(h.c, CURLOPT_POST, 1L);
        // libcurl does not copy the body; `z` outlives the blocking call below. The explicit size
        // lets a body with null bytes go out whole.
        curl_easy_setopt(h.c, CURLOPT_POSTFIELDS, z.cialo.data());
        curl_easy_setopt(h.c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(z.cialo.size()));
        curl_easy_setopt(h.c, CURLOPT_HTTPHEADER, h.naglowki);
        curl_easy_setopt(h.c, CURLOPT_TIMEOUT_MS, z.limitCzasuMs);
        curl_easy_setopt(h.c, CURLOPT_WRITEFUNCTION, &odrzucCialo);
        const CURLcode kod = curl_easy_perform(h.c);
        if (kod != CURLE_OK) return {std::nullopt, h.opis(kod)};
        long status = 0;
        curl_easy_getinfo(h.c, CURLINFO_RESPONSE_CODE, &status);
        return {static_cast<int>(status), {}};
    }

private:
    // Options shared by both kinds of request; it has to run before curl_easy_perform, or the test
    // server would be bypassed.
    void wspolne(Uchwyt& h) const {
        curl_easy_setopt(h.c, CURLOPT_NOSIGNAL, 1L);  // threads of their own: no alarm signals for name lookups
        curl_easy_setopt(h.c, CURLOPT_ERRORBUFFER, h.blad);
        if (ustawienia_.dodatkoweCa) curl_easy_setopt(h.c, CURLOPT_CAINFO, ustawienia_.dodatkoweCa->c_str());
        if (!polaczZ_.empty()) {
            h.polaczenia = curl_slist_append(nullptr, polaczZ_.c_str());
            curl_easy_setopt(h.c, CURLOPT_CONNECT_TO, h.polaczenia);
            // Turns off proxies set in the environment too, so the connection goes straight to the
            // test server.
            curl_easy_setopt(h.c, CURLOPT_NOPROXY, "*");
        }
    }

    UstawieniaKlientaHttp ustawienia_;
    std::string polaczZ_;  // CURLOPT_CONNECT_TO entry, empty without a test server
};

}  // namespace

// The client keeps its own copy of the settings. Calls change nothing in it and each makes its own
// handle, so threads sharing the client share read-only data.
std::shared_ptr<const KlientHttp> utworzKlientaHttp(const UstawieniaKlientaHttp& ustawienia) {
    return std::make_shared<const KlientCurl>(ustawienia);
}

}  // namespace tykacz::host::linux_
