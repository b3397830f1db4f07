// The phone push over WinHTTP. WinHTTP's own timeouts do not bound every
// phase (nor does wine enforce them), so the request runs on a worker and
// the push thread cuts it at the deadline by closing its handles.
#include "push.hpp"
#include "windows/com.hpp"

#include <winhttp.h>

#include <chrono>
#include <condition_variable>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>

namespace tykacz::host {

using namespace win;

namespace {

// Posts JSON to an address and gives back a Polish error text, or nothing on success. wyslijPush
// starts a thread that calls wyslijPushTeraz, which hands the request to a detached worker running
// wykonaj and waits for its result. The two share one Zadanie, whose mutex guards the flags, the
// result and the closing of the handles. An error then goes to the main thread, which emits it to
// the window that asked.
constexpr auto LIMIT_CZASU = std::chrono::seconds(10);

// A code outside the list keeps its number, so 122 becomes "blad WinHTTP 122".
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
        default: return "blad WinHTTP " + std::to_string(kod);
    }
}

// One request's handles, shared by the worker and the thread that waits.
struct Zadanie {
    std::mutex mutex;
    std::condition_variable koniec;
    // gotowe is the wait predicate, so a spurious wake-up, or a worker that finished before the
    // wait began, does no harm.
    bool gotowe = false;
    bool przerwane = false;
    std::optional<std::string> blad;
    HINTERNET sesja = nullptr, polaczenie = nullptr, zapytanie = nullptr;

    // Child handles go before their parents. The exchange leaves null behind, so when the second
    // thread calls this too, no handle is closed twice.
    void zamknij() {  // under the mutex
        for (HINTERNET* h : {&zapytanie, &polaczenie, &sesja})
            if (*h) WinHttpCloseHandle(std::exchange(*h, nullptr));
    }
};

std::optional<std::string> wykonaj(Zadanie& z, const std::wstring& adres, const std::string& tresc) {
    URL_COMPONENTS czesci{};
    czesci.dwStructSize = sizeof czesci;
    wchar_t host[256], sciezka[4096];
    czesci.lpszHostName = host;
    czesci.dwHostNameLength = std::size(host);
    czesci.lpszUrlPath = sciezka;
    czesci.dwUrlPathLength = std::size(sciezka);
    // With a null scheme pointer, a nonzero length makes WinHttpCrackUrl point into the address
    // instead of copying.
    czesci.dwSchemeLength = 1;
    wchar_t zapytanieUrl[4096] = L"";
    czesci.lpszExtraInfo = zapytanieUrl;
    czesci.dwExtraInfoLength = std::size(zapytanieUrl);
    if (!WinHttpCrackUrl(adres.c_str(), 0, 0, &czesci)) return "nie mozna rozpoznac adresu: " + opisWinHttp(GetLastError());
    if (czesci.nScheme != INTERNET_SCHEME_HTTP && czesci.nScheme != INTERNET_SCHEME_HTTPS)
        return "nieobslugiwany schemat adresu";
    {
        std::lock_guard blokada(z.mutex);
        // The deadline passed before the worker got here: nothing is sent after the failure was
        // reported. The empty result goes unread, as the waiter has already returned.
        if (z.przerwane) return std::nullopt;
        z.sesja = WinHttpOpen(L"Tykacz Wojowia", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                              WINHTTP_NO_PROXY_BYPASS, 0);
        if (z.sesja) z.polaczenie = WinHttpConnect(z.sesja, host, czesci.nPort, 0);
        if (z.polaczenie) {
            // The extra part keeps its question mark, so joining is enough: "/push" and "?id=7"
            // give "/push?id=7".
            const std::wstring cel = std::wstring(sciezka) + zapytanieUrl;
            z.zapytanie = WinHttpOpenRequest(z.polaczenie, L"POST", cel.c_str(), nullptr, WINHTTP_NO_REFERER,
                                             WINHTTP_DEFAULT_ACCEPT_TYPES,
                                             czesci.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0);
        }
        // A failed step skips the later ones, so the last error is still its own. Handles already
        // opened stay in z for the worker to close.
        if (!z.zapytanie) return opisWinHttp(GetLastError());
    }
    // The handles are closed by the waiting thread at the deadline: every call then fails.
    HINTERNET zapytanie = z.zapytanie;
    const wchar_t* naglowek = L"Content-Type: application/json\r\n";
    // The length -1 tells WinHTTP to measure the null-terminated headers itself. The whole body
    // goes with this call, hence the same size twice.
    if (!WinHttpSendRequest(zapytanie, naglowek, static_cast<DWORD>(-1L), const_cast<char*>(tresc.data()),
                            static_cast<DWORD>(tresc.size()), static_cast<DWORD>(tresc.size()), 0) ||
        !WinHttpReceiveResponse(zapytanie, nullptr))
        return opisWinHttp(GetLastError());
    DWORD status = 0, rozmiar = sizeof status;
    if (!WinHttpQueryHeaders(zapytanie, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX,
                             &status, &rozmiar, WINHTTP_NO_HEADER_INDEX))
        return opisWinHttp(GetLastError());
    // 204 counts as delivered, 404 as an error.
    if (status >= 400) return utf8(adres) + " odpowiedzial statusem " + std::to_string(status);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> wyslijPushTeraz(const std::string& url, const nlohmann::json& ladunek) {
    auto z = std::make_shared<Zadanie>();
    // The shared pointer and the copied strings let the worker outlive this function when the wait
    // times out.
    std::thread([z, adres = szerokie(url), tresc = ladunek.dump()] {
        std::optional<std::string> blad = wykonaj(*z, adres, tresc);
        std::lock_guard blokada(z->mutex);
        z->zamknij();
        z->blad = std::move(blad);
        z->gotowe = true;
        z->koniec.notify_all();
    }).detach();
    std::unique_lock blokada(z->mutex);
    // The predicate is checked once more at the timeout, so a result that came just in time still
    // counts.
    if (z->koniec.wait_for(blokada, LIMIT_CZASU, [&] { return z->gotowe; })) return z->blad;
    z->przerwane = true;
    z->zamknij();  // the worker's calls fail and it ends on its own
    return "przekroczono limit czasu 10 s";
}

void wyslijPush(Platforma& platforma, std::string etykietaOkna, std::string url, nlohmann::json ladunek) {
    // The wait can take the whole limit, so it gets its own thread and the caller goes on at once.
    std::thread([uchwyt = platforma.uchwyt(), etykieta = std::move(etykietaOkna), url = std::move(url),
                 ladunek = std::move(ladunek)]() mutable {
        std::optional<std::string> blad = wyslijPushTeraz(url, ladunek);
        if (!blad) return;
        std::string komunikat = "nie udalo sie wyslac push: " + *blad;
        std::cerr << komunikat << std::endl;
        uchwyt.naGlownymWatku([etykieta = std::move(etykieta), komunikat](Platforma& platforma) {
            // The window is looked up only now, by label, because it may have closed during the
            // request; then the message is left on std::cerr alone.
            if (Okno* okno = platforma.okno(etykieta)) okno->emituj("push-blad", komunikat);
        });
    }).detach();
}

}  // namespace tykacz::host
