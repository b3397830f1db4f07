// The host's HTTP client on WinHTTP. WinHTTP's own timeouts do not bound
// every phase (nor does wine enforce them), so each request runs on a worker
// and the calling thread cuts it at its deadline by closing its handles.
#include "siec/klient_http.h"
#include "windows/com.h"
#include "windows/okno_win.h"

#include <wincrypt.h>
#include <winhttp.h>

#include <fstream>
#include <iterator>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace tykacz::host {

using namespace win;

namespace {

std::string opisWinHttp(DWORD kod) {
    switch (kod) {
        case ERROR_WINHTTP_CANNOT_CONNECT: return "nie mozna polaczyc sie z serwerem";
        case ERROR_WINHTTP_NAME_NOT_RESOLVED: return "nie mozna rozwiazac nazwy serwera";
        case ERROR_WINHTTP_TIMEOUT: return "przekroczono limit czasu";
        case ERROR_WINHTTP_CONNECTION_ERROR: return "polaczenie zostalo zerwane";
        case ERROR_WINHTTP_INVALID_URL: return "nieprawidlowy adres";
        case ERROR_WINHTTP_UNRECOGNIZED_SCHEME: return "nieobslugiwany schemat adresu";
        case ERROR_WINHTTP_SECURE_FAILURE: return "nieudane polaczenie szyfrowane (certyfikat)";
        case ERROR_WINHTTP_INVALID_SERVER_RESPONSE: return "nieprawidlowa odpowiedz serwera";
        case ERROR_WINHTTP_OPERATION_CANCELLED: return "przerwano";
        default: return "blad WinHTTP " + std::to_string(kod);
    }
}

// One request's handles and outcome, shared by the worker and the thread that waits.
struct Przebieg {
    std::mutex mutex;
    std::condition_variable koniec;
    bool gotowe = false;
    bool przerwane = false;
    HINTERNET sesja = nullptr, polaczenie = nullptr, zapytanie = nullptr;

    void zamknij() {  // under the mutex
        for (HINTERNET* h : {&zapytanie, &polaczenie, &sesja})
            if (*h) WinHttpCloseHandle(std::exchange(*h, nullptr));
    }
};

// A test server is reached as an HTTP proxy: WinHTTP tunnels every connection
// to it with CONNECT, so the TLS check still goes by the address's host name.
std::wstring proxyTestowy(const SerwerTestowy& s) {
    const std::string adres = s.adres.find(':') != std::string::npos ? "[" + s.adres + "]" : s.adres;
    return szerokie(adres + ":" + std::to_string(s.port));
}

// Opens the request (session, connection, request) under the mutex; the failure's description or nothing.
// `proxy`: a test server's "address:port", empty for the system's settings.
std::optional<std::string> otworz(Przebieg& p, const std::string& adres, const wchar_t* metoda,
                                  const std::wstring& proxy) {
    const std::wstring w = szerokie(adres);
    URL_COMPONENTS czesci{};
    czesci.dwStructSize = sizeof czesci;
    czesci.dwSchemeLength = czesci.dwHostNameLength = czesci.dwUrlPathLength = czesci.dwExtraInfoLength =
        static_cast<DWORD>(-1);
    if (!WinHttpCrackUrl(w.c_str(), 0, 0, &czesci)) return "nie mozna rozpoznac adresu: " + opisWinHttp(GetLastError());
    if (czesci.nScheme != INTERNET_SCHEME_HTTP && czesci.nScheme != INTERNET_SCHEME_HTTPS)
        return "nieobslugiwany schemat adresu";
    const std::wstring host(czesci.lpszHostName, czesci.dwHostNameLength);
    std::wstring cel(czesci.lpszUrlPath, czesci.dwUrlPathLength);
    cel.append(czesci.lpszExtraInfo, czesci.dwExtraInfoLength);
    std::lock_guard blokada(p.mutex);
    if (p.przerwane) return "przerwano";
    p.sesja = proxy.empty() ? WinHttpOpen(L"Tykacz Wojowia", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                          WINHTTP_NO_PROXY_BYPASS, 0)
                            : WinHttpOpen(L"Tykacz Wojowia", WINHTTP_ACCESS_TYPE_NAMED_PROXY, proxy.c_str(),
                                          WINHTTP_NO_PROXY_BYPASS, 0);
    if (p.sesja) p.polaczenie = WinHttpConnect(p.sesja, host.c_str(), czesci.nPort, 0);
    if (p.polaczenie)
        p.zapytanie = WinHttpOpenRequest(p.polaczenie, metoda, cel.empty() ? L"/" : cel.c_str(), nullptr,
                                         WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                         czesci.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0);
    if (!p.zapytanie) return opisWinHttp(GetLastError());
    // One hop, nothing of the user's: redirects, cookies and credentials are the caller's or nobody's.
    DWORD bez = WINHTTP_DISABLE_REDIRECTS | WINHTTP_DISABLE_COOKIES | WINHTTP_DISABLE_AUTHENTICATION;
    WinHttpSetOption(p.zapytanie, WINHTTP_OPTION_DISABLE_FEATURE, &bez, sizeof bez);
    return std::nullopt;
}

// Runs `praca` on a worker and waits for it `limitMs` at most; past that the
// handles are closed, the worker's calls fail, and the answer is the time limit.
std::optional<std::string> zLimitem(long limitMs, std::function<std::optional<std::string>(Przebieg&)> praca) {
    auto p = std::make_shared<Przebieg>();
    auto blad = std::make_shared<std::optional<std::string>>();
    std::thread([p, blad, praca = std::move(praca)] {
        std::optional<std::string> b = praca(*p);
        std::lock_guard blokada(p->mutex);
        p->zamknij();
        *blad = std::move(b);
        p->gotowe = true;
        p->koniec.notify_all();
    }).detach();
    std::unique_lock blokada(p->mutex);
    if (p->koniec.wait_for(blokada, std::chrono::milliseconds(limitMs), [&] { return p->gotowe; })) return *blad;
    p->przerwane = true;
    p->zamknij();
    return "przekroczono limit czasu " + std::to_string(limitMs / 1000) + " s";
}

NaglowkiHttp naglowkiOdpowiedzi(HINTERNET zapytanie) {
    DWORD rozmiar = 0;
    WinHttpQueryHeaders(zapytanie, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX, nullptr, &rozmiar,
                        WINHTTP_NO_HEADER_INDEX);
    std::wstring surowe(rozmiar / sizeof(wchar_t), L'\0');
    if (!WinHttpQueryHeaders(zapytanie, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX, surowe.data(),
                             &rozmiar, WINHTTP_NO_HEADER_INDEX))
        return {};
    const std::string tekst = utf8(surowe.c_str());
    NaglowkiHttp naglowki;
    std::size_t od = tekst.find("\r\n");  // after the status line
    while (od != std::string::npos && od + 2 < tekst.size()) {
        const std::size_t koniec = tekst.find("\r\n", od + 2);
        const std::string linia = tekst.substr(od + 2, koniec == std::string::npos ? std::string::npos : koniec - od - 2);
        od = koniec;
        const std::size_t dwukropek = linia.find(':');
        if (linia.empty() || dwukropek == std::string::npos) continue;
        std::string wartosc = linia.substr(dwukropek + 1);
        wartosc.erase(0, wartosc.find_first_not_of(" \t"));
        wartosc.erase(wartosc.find_last_not_of(" \t") + 1);
        naglowki.emplace_back(linia.substr(0, dwukropek), std::move(wartosc));
    }
    return naglowki;
}

// A certificate trusted besides the system's (a test switch), kept as its DER bytes.
class DodatkoweCa {
public:
    // Throws std::runtime_error when the PEM file cannot be read.
    explicit DodatkoweCa(const std::filesystem::path& plik) {
        std::ifstream we(plik, std::ios::binary);
        const std::string pem{std::istreambuf_iterator<char>(we), std::istreambuf_iterator<char>()};
        DWORD rozmiar = 0;
        if (pem.empty() || !CryptStringToBinaryA(pem.data(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER,
                                                 nullptr, &rozmiar, nullptr, nullptr))
            throw std::runtime_error("nie mozna odczytac certyfikatu " + plik.string());
        der_.resize(rozmiar);
        CryptStringToBinaryA(pem.data(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER, der_.data(),
                             &rozmiar, nullptr, nullptr);
        der_.resize(rozmiar);
    }

    // After the handshake: the server's chain is trusted by the system, or ends at exactly this certificate.
    std::optional<std::string> sprawdz(HINTERNET zapytanie) const {
        PCCERT_CONTEXT serwer = nullptr;
        DWORD rozmiar = sizeof serwer;
        if (!WinHttpQueryOption(zapytanie, WINHTTP_OPTION_SERVER_CERT_CONTEXT, &serwer, &rozmiar) || !serwer)
            return "brak certyfikatu serwera";
        bool zaufany = false;
        CERT_CHAIN_PARA parametry{};
        parametry.cbSize = sizeof parametry;
        PCCERT_CHAIN_CONTEXT lancuch = nullptr;
        if (CertGetCertificateChain(nullptr, serwer, nullptr, serwer->hCertStore, &parametry, 0, nullptr, &lancuch)) {
            const DWORD bledy = lancuch->TrustStatus.dwErrorStatus;
            if (bledy == CERT_TRUST_NO_ERROR) {
                zaufany = true;
            } else if (bledy == CERT_TRUST_IS_UNTRUSTED_ROOT && lancuch->cChain > 0) {
                const CERT_SIMPLE_CHAIN* c = lancuch->rgpChain[0];
                const CERT_CONTEXT* korzen = c->rgpElement[c->cElement - 1]->pCertContext;
                zaufany = std::string_view(reinterpret_cast<const char*>(korzen->pbCertEncoded), korzen->cbCertEncoded) ==
                          std::string_view(reinterpret_cast<const char*>(der_.data()), der_.size());
            }
            CertFreeCertificateChain(lancuch);
        }
        CertFreeCertificateContext(serwer);
        if (!zaufany) return opisWinHttp(ERROR_WINHTTP_SECURE_FAILURE);
        return std::nullopt;
    }

private:
    std::vector<BYTE> der_;
};

// What every request of one client shares; kept alive by a worker cut at its deadline.
struct Polaczenie {
    std::wstring proxy;                      // a test server, empty for the system's settings
    std::shared_ptr<const DodatkoweCa> ca;   // null: the system's trust alone

    // Sends the request and waits for its answer's headers.
    std::optional<std::string> wykonaj(HINTERNET h, const std::wstring& naglowki, const std::string& cialo) const {
        if (ca) {
            // WinHTTP still checks the name and the dates; the issuer is checked below.
            DWORD flagi = SECURITY_FLAG_IGNORE_UNKNOWN_CA;
            WinHttpSetOption(h, WINHTTP_OPTION_SECURITY_FLAGS, &flagi, sizeof flagi);
        }
        const auto dlugosc = static_cast<DWORD>(cialo.size());
        if (!WinHttpSendRequest(h, naglowki.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : naglowki.c_str(),
                                static_cast<DWORD>(-1L),
                                cialo.empty() ? WINHTTP_NO_REQUEST_DATA : const_cast<char*>(cialo.data()), dlugosc,
                                dlugosc, 0))
            return opisWinHttp(GetLastError());
        if (ca)
            if (auto b = ca->sprawdz(h)) return b;
        if (!WinHttpReceiveResponse(h, nullptr)) return opisWinHttp(GetLastError());
        return std::nullopt;
    }
};

std::optional<int> status(HINTERNET h) {
    DWORD s = 0, rozmiar = sizeof s;
    if (!WinHttpQueryHeaders(h, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX, &s,
                             &rozmiar, WINHTTP_NO_HEADER_INDEX))
        return std::nullopt;
    return static_cast<int>(s);
}

class KlientWinHttp final : public KlientHttp {
public:
    explicit KlientWinHttp(const UstawieniaKlientaHttp& ustawienia) {
        auto p = std::make_shared<Polaczenie>();
        if (ustawienia.serwerTestowy) p->proxy = proxyTestowy(*ustawienia.serwerTestowy);
        if (ustawienia.dodatkoweCa) p->ca = std::make_shared<const DodatkoweCa>(*ustawienia.dodatkoweCa);
        polaczenie_ = std::move(p);
    }

    WynikGet pobierz(const ZapytanieGet& z) const override {
        auto wynik = std::make_shared<WynikGet>();
        std::optional<std::string> blad =
            zLimitem(z.limitCzasuMs, [z, wynik, c = polaczenie_](Przebieg& p) -> std::optional<std::string> {
                if (auto b = otworz(p, z.adres, L"GET", c->proxy)) return b;
                std::wstring naglowki;
                for (const auto& [nazwa, wartosc] : z.naglowki) naglowki += szerokie(nazwa + ": " + wartosc + "\r\n");
                HINTERNET h = p.zapytanie;
                if (auto b = c->wykonaj(h, naglowki, {})) return b;
                OdpowiedzHttp o;
                const std::optional<int> s = status(h);
                if (!s) return opisWinHttp(GetLastError());
                o.status = *s;
                o.naglowki = naglowkiOdpowiedzi(h);
                char bufor[65536];
                for (;;) {
                    DWORD przeczytane = 0;
                    if (!WinHttpReadData(h, bufor, sizeof bufor, &przeczytane)) return opisWinHttp(GetLastError());
                    if (przeczytane == 0) break;
                    if (o.cialo.size() + przeczytane > z.limitCiala) {
                        wynik->blad = {BladHttp::Rodzaj::ZaDuzeCialo, {}};
                        return std::string("za duze cialo");
                    }
                    o.cialo.append(bufor, przeczytane);
                }
                wynik->odpowiedz = std::move(o);
                return std::nullopt;
            });
        if (!blad) return std::move(*wynik);
        if (wynik->blad.rodzaj == BladHttp::Rodzaj::ZaDuzeCialo) return {std::nullopt, wynik->blad};
        return {std::nullopt, {BladHttp::Rodzaj::Siec, *blad}};
    }

    WynikPost wyslij(const ZapytaniePost& z) const override {
        auto wynik = std::make_shared<int>(0);
        std::optional<std::string> blad =
            zLimitem(z.limitCzasuMs, [z, wynik, c = polaczenie_](Przebieg& p) -> std::optional<std::string> {
                if (auto b = otworz(p, z.adres, L"POST", c->proxy)) return b;
                if (auto b = c->wykonaj(p.zapytanie, szerokie("Content-Type: " + z.typ + "\r\n"), z.cialo)) return b;
                const std::optional<int> s = status(p.zapytanie);
                if (!s) return opisWinHttp(GetLastError());
                *wynik = *s;
                return std::nullopt;
            });
        if (blad) return {std::nullopt, *blad};
        return {*wynik, {}};
    }

private:
    std::shared_ptr<const Polaczenie> polaczenie_;
};

}  // namespace

std::shared_ptr<const KlientHttp> utworzKlientaHttp(const UstawieniaKlientaHttp& ustawienia) {
    return std::make_shared<const KlientWinHttp>(ustawienia);
}

}  // namespace tykacz::host
