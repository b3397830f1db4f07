// A stand-in WebView2 runtime for tests: EmbeddedBrowserWebView.dll with the
// environment's entry point and the subset of interfaces the host uses. It
// draws nothing and runs no script. It writes what the host does to
// $TYKACZ_ATRAPA/zapis.jsonl (one JSON object a line) and plays what a test
// drops as JSON files into $TYKACZ_ATRAPA/wejscie (taken in name order):
//   {"wiadomosc": tekst}   the page posts a string
//   {"nawiguj": adres}     the page navigates (a link)
//   {"noweOkno": adres}    the page asks for a new window
//   {"zadanie": adres, "naglowki": {nazwa: wartosc}}   the page requests a resource
//   {"awaria": true}       the page's process fails
//   {"dialog": "confirm" | "alert", "tekst": tekst}   the page's script asks
//   {"uprawnienie": rodzaj}  the page asks for a permission
//   {"pobieranie": sciezka}  the page offers a file (the runtime's suggested path)
//   {"zamroz": true}       the page is held back: what the host posts to it is
//                          kept ("wstrzymane") instead of delivered
//   {"odmroz": true}       the page runs again: what was kept is delivered, in order
// Start-up scripts are registered later than the call (TYKACZ_ATRAPA_SKRYPT_BLAD:
// the registration fails); Navigate records how many were still pending.
#include "atrapa.h"
#include "windows/webview2.h"

#include <nlohmann/json.hpp>

#include <shlwapi.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <vector>

using namespace tykacz::host;
using namespace tykacz::host::win;
using nlohmann::json;

namespace {

// `NIE()` after a signature expands to an overriding body that returns E_NOTIMPL. The `override`
// makes the compiler check the signature against the interface, and a host that calls such a
// method gets a failure code instead of a made-up result.
#define NIE TYKACZ_NIE
#define TYKACZ_NIE(...) override { return E_NOTIMPL; }

void zapisz(const json& wpis) { tykacz::atrapa::zapisz(tykacz::atrapa::katalog(L"TYKACZ_ATRAPA"), wpis); }

// The interfaces hand out strings that the caller frees with CoTaskMemFree, so they have to come
// from the same allocator; memory from `new` would not do here. Ownership passes to the caller
// with the returned pointer.
LPWSTR kopia(const std::string& tekst) {
    const std::wstring w = szerokie(tekst);
    // One character more than the text for the terminator, and the size in bytes: "tik" takes (3 +
    // 1) * 2 = 8 bytes with Windows' two-byte wchar_t. The copy below includes that terminator.
    auto* p = static_cast<LPWSTR>(CoTaskMemAlloc((w.size() + 1) * sizeof(wchar_t)));
    std::copy(w.c_str(), w.c_str() + w.size() + 1, p);
    return p;
}

// Everything the runtime would do later runs from the host's message loop.
std::deque<std::function<void()>> pozniej;
// Puts `f` at the end of the queue and arms a timer to run one entry. The timer's callback is a
// plain function pointer and cannot carry `f` itself, which is why the queue exists. Entries run
// in the order they were added, on the thread that armed the timer, and only while that thread
// pumps messages.
void odloz(std::function<void()> f) {
    pozniej.push_back(std::move(f));
    // With a null window, Windows ignores the id passed in and makes a new timer at each call, so
    // two calls in a row give two timers and both entries run.
    SetTimer(nullptr, 0, 0, [](HWND, UINT, UINT_PTR id, DWORD) {
        // A Windows timer repeats until it is killed; this makes it fire once.
        KillTimer(nullptr, id);
        if (pozniej.empty()) return;
        // Taken off the queue before it runs, so `f` may itself call `odloz`, as a Navigate from
        // inside a handler does, without disturbing the entry in progress.
        auto f = std::move(pozniej.front());
        pozniej.pop_front();
        f();
    });
}

// The host's answer to a resource request, filled by CreateWebResourceResponse and read back by
// Widok::zadanie, which goes to the fields directly. The headers are kept as the one block of text
// the host passed, not split into names and values.
struct Odpowiedz final : ObiektCom<wv2::ICoreWebView2WebResourceResponse> {
    Wsk<IStream> tresc;
    int status = 0;
    std::string powod, naglowki;
    HRESULT STDMETHODCALLTYPE get_Content(IStream** t) override {
        *t = Wsk<IStream>(tresc).get();
        // An interface pointer handed out needs a reference of its own, which the caller releases.
        // A response without a body gives null and S_OK.
        if (*t) (*t)->AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Content(IStream* t) override {
        tresc = Wsk<IStream>::dolacz(t);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Headers(IUnknown**) NIE()
    HRESULT STDMETHODCALLTYPE get_StatusCode(int* s) override {
        *s = status;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_StatusCode(int s) override {
        status = s;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_ReasonPhrase(LPWSTR* p) override {
        *p = kopia(powod);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_ReasonPhrase(LPCWSTR p) override {
        powod = utf8(p);
        return S_OK;
    }
};

// The headers a test gave for one request. Names are compared exactly, case included, so a test
// has to spell a name the way the host asks for it.
struct NaglowkiZadania final : ObiektCom<wv2::ICoreWebView2HttpRequestHeaders> {
    std::map<std::string, std::string> naglowki;
    HRESULT STDMETHODCALLTYPE GetHeader(LPCWSTR nazwa, LPWSTR* wartosc) override {
        const auto i = naglowki.find(utf8(nazwa));
        // `*wartosc` is left untouched here, so the caller has to look at the result before using
        // the string.
        if (i == naglowki.end()) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
        *wartosc = kopia(i->second);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetHeaders(LPCWSTR, IUnknown**) NIE()
    HRESULT STDMETHODCALLTYPE Contains(LPCWSTR nazwa, BOOL* jest) override {
        *jest = naglowki.contains(utf8(nazwa));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetHeader(LPCWSTR, LPCWSTR) NIE()
    HRESULT STDMETHODCALLTYPE RemoveHeader(LPCWSTR) NIE()
    HRESULT STDMETHODCALLTYPE GetIterator(IUnknown**) NIE()
};

// One request of the page, as a GET without a body. Widok::zadanie fills the address and headers
// before any handler sees it.
struct Zadanie final : ObiektCom<wv2::ICoreWebView2WebResourceRequest> {
    std::string adres, metoda = "GET";
    Wsk<NaglowkiZadania> naglowki{new NaglowkiZadania};
    HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* a) override {
        *a = kopia(adres);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Uri(LPCWSTR) NIE()
    HRESULT STDMETHODCALLTYPE get_Method(LPWSTR* m) override {
        *m = kopia(metoda);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Method(LPCWSTR) NIE()
    HRESULT STDMETHODCALLTYPE get_Content(IStream** t) override {
        *t = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Content(IStream*) NIE()
    HRESULT STDMETHODCALLTYPE get_Headers(wv2::ICoreWebView2HttpRequestHeaders** n) override {
        // The request keeps its own reference to the headers, so the caller needs another: without
        // this AddRef, the caller's Release would destroy them under the request.
        naglowki->AddRef();
        *n = naglowki.get();
        return S_OK;
    }
};

// Carries a request to the host's handlers and their answer back. It offers no deferral, so the
// answer has to be set before the handler returns.
struct ArgumentyZasobu final : ObiektCom<wv2::ICoreWebView2WebResourceRequestedEventArgs> {
    Wsk<Zadanie> zadanie{new Zadanie};
    // Stays null when no handler answers, which Widok::zadanie records as an intercepted request
    // without a status.
    Wsk<wv2::ICoreWebView2WebResourceResponse> odpowiedz;
    HRESULT STDMETHODCALLTYPE get_Request(wv2::ICoreWebView2WebResourceRequest** z) override {
        zadanie->AddRef();
        *z = zadanie.get();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Response(wv2::ICoreWebView2WebResourceResponse** o) override {
        *o = odpowiedz.get();
        if (*o) (*o)->AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Response(wv2::ICoreWebView2WebResourceResponse* o) override {
        // A second handler that answers replaces the response of the first.
        odpowiedz = Wsk<wv2::ICoreWebView2WebResourceResponse>::dolacz(o);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDeferral(IUnknown**) NIE()
    HRESULT STDMETHODCALLTYPE get_ResourceContext(int* k) override {
        *k = 1;  // a document
        return S_OK;
    }
};

// A message from the page, handed out in two forms: as the string itself, and as JSON.
struct ArgumentyWiadomosci final : ObiektCom<wv2::ICoreWebView2WebMessageReceivedEventArgs> {
    std::string tekst;
    HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* z) override {
        *z = kopia("https://app.tykacz.invalid/index.html");
        return S_OK;
    }
    // The JSON form is quoted and escaped: the text a"b comes out as "a\"b" with the outer quotes
    // included.
    HRESULT STDMETHODCALLTYPE get_WebMessageAsJson(LPWSTR* j) override {
        *j = kopia(json(tekst).dump());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE TryGetWebMessageAsString(LPWSTR* t) override {
        *t = kopia(tekst);
        return S_OK;
    }
};

struct ArgumentyNawigacji final : ObiektCom<wv2::ICoreWebView2NavigationStartingEventArgs> {
    std::string adres;
    // Navigation goes on unless a handler sets this; Widok::nawiguj reads it once the handlers
    // have returned.
    BOOL anuluj = FALSE;
    HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* a) override {
        *a = kopia(adres);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* v) override {
        *v = TRUE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_IsRedirected(BOOL* v) override {
        *v = FALSE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_RequestHeaders(wv2::ICoreWebView2HttpRequestHeaders**) NIE()
    HRESULT STDMETHODCALLTYPE get_Cancel(BOOL* v) override {
        *v = anuluj;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Cancel(BOOL v) override {
        anuluj = v;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* id) override {
        *id = 1;
        return S_OK;
    }
};

// The page's request for a new window. No deferral is offered, so czytajWejscie can record the
// host's decision as soon as the handlers return.
struct ArgumentyNowegoOkna final : ObiektCom<wv2::ICoreWebView2NewWindowRequestedEventArgs> {
    std::string adres;
    BOOL obsluzone = FALSE;
    HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* a) override {
        *a = kopia(adres);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_NewWindow(wv2::ICoreWebView2*) override {
        // The view passed in is noted but not connected to anything: no navigation starts in it.
        zapisz({{"noweOknoPrzejete", true}});
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_NewWindow(wv2::ICoreWebView2**) NIE()
    HRESULT STDMETHODCALLTYPE put_Handled(BOOL v) override {
        obsluzone = v;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Handled(BOOL* v) override {
        *v = obsluzone;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* v) override {
        *v = TRUE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDeferral(IUnknown**) NIE()
    HRESULT STDMETHODCALLTYPE get_WindowFeatures(IUnknown**) NIE()
};

struct ArgumentyAwarii final : ObiektCom<wv2::ICoreWebView2ProcessFailedEventArgs> {
    HRESULT STDMETHODCALLTYPE get_ProcessFailedKind(int* r) override {
        *r = 1;  // the render process exited
        return S_OK;
    }
};

// Runs `koniec` when the host completes the deferred event.
struct Odroczenie final : ObiektCom<wv2::ICoreWebView2Deferral> {
    std::function<void()> koniec;
    HRESULT STDMETHODCALLTYPE Complete() override {
        // Emptied before the call, so a second Complete does nothing. Running the callback twice
        // would write the record twice and release the arguments once too often.
        if (auto k = std::exchange(koniec, {})) k();
        return S_OK;
    }
};

// Arguments whose answer is written down when the host completes the event.
template <class I>
struct Odraczane : ObiektCom<I> {
    // The record of the host's answer, read at the moment of completion, so it holds what was set
    // between the handler's return and Complete.
    virtual json wynik() const = 0;
    HRESULT STDMETHODCALLTYPE GetDeferral(wv2::ICoreWebView2Deferral** d) override {
        auto* o = new Odroczenie;
        // The host may complete the event long after the handlers have returned and czytajWejscie
        // has let go of the arguments. This reference keeps them alive until then.
        this->AddRef();
        o->koniec = [this] {
            // The record comes first, because the Release after it may destroy the object that
            // `wynik` reads.
            zapisz(wynik());
            this->Release();
        };
        *d = o;
        return S_OK;
    }
};

// A dialog of the page's script. Accept just marks it; completing the event without that call
// stands for a dismissal and is recorded as "przyjety": false.
struct ArgumentyDialogu final : Odraczane<wv2::ICoreWebView2ScriptDialogOpeningEventArgs> {
    int rodzaj = wv2::DIALOG_CONFIRM;
    std::string tekst;
    bool przyjety = false;
    json wynik() const override { return {{"dialog", tekst}, {"przyjety", przyjety}}; }
    HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* a) override {
        *a = kopia("https://app.tykacz.invalid/index.html");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Kind(int* r) override {
        *r = rodzaj;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Message(LPWSTR* t) override {
        *t = kopia(tekst);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Accept() override {
        przyjety = true;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_DefaultText(LPWSTR*) NIE()
    HRESULT STDMETHODCALLTYPE get_ResultText(LPWSTR*) NIE()
    HRESULT STDMETHODCALLTYPE put_ResultText(LPCWSTR) NIE()
};

// A permission request whose answer has to be set before the handler returns: the deferral is
// refused, and czytajWejscie reads `stan` right after the handlers.
struct ArgumentyUprawnien final : ObiektCom<wv2::ICoreWebView2PermissionRequestedEventArgs> {
    // `stan` stays 0 when the host takes no decision, and is recorded as that number.
    int rodzaj = 0, stan = 0;
    HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* a) override {
        *a = kopia("https://app.tykacz.invalid/index.html");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_PermissionKind(int* r) override {
        *r = rodzaj;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* v) override {
        *v = TRUE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_State(int* v) override {
        *v = stan;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_State(int v) override {
        stan = v;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDeferral(wv2::ICoreWebView2Deferral**) NIE()
};

// A file offered by the page. Nothing is downloaded; the host's choice of path and its two flags
// are the whole outcome.
struct ArgumentyPobierania final : Odraczane<wv2::ICoreWebView2DownloadStartingEventArgs> {
    std::string sciezka;
    BOOL anulowane = FALSE, obsluzone = FALSE;
    // The path is the one in force at completion: the suggested one, unless the host replaced it
    // through put_ResultFilePath. BOOL is an int, and comparing it with FALSE makes the record say
    // true or false instead of 1 or 0.
    json wynik() const override { return {{"pobrane", sciezka}, {"anulowane", anulowane != FALSE}, {"obsluzone", obsluzone != FALSE}}; }
    HRESULT STDMETHODCALLTYPE get_DownloadOperation(IUnknown**) NIE()
    HRESULT STDMETHODCALLTYPE get_Cancel(BOOL* v) override {
        *v = anulowane;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Cancel(BOOL v) override {
        anulowane = v;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_ResultFilePath(LPWSTR* p) override {
        *p = kopia(sciezka);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_ResultFilePath(LPCWSTR p) override {
        sciezka = utf8(p);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Handled(BOOL* v) override {
        *v = obsluzone;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Handled(BOOL v) override {
        obsluzone = v;
        return S_OK;
    }
};

// Holds no state: a setter records the host's wish and a getter answers TRUE whatever was set
// before. A test therefore checks settings in the record, not by reading them back.
struct Ustawienia final : ObiektCom<wv2::ICoreWebView2Settings> {
// Generates the getter and setter of one setting, with `#nazwa` turning its name into text.
// put_IsStatusBarEnabled(FALSE) thus writes {"ustawienie": "IsStatusBarEnabled", "wartosc":
// false}.
#define TYKACZ_USTAWIENIE(nazwa)                                     \
    HRESULT STDMETHODCALLTYPE get_##nazwa(BOOL* v) override {       \
        *v = TRUE;                                                  \
        return S_OK;                                                \
    }                                                               \
    HRESULT STDMETHODCALLTYPE put_##nazwa(BOOL v) override {        \
        zapisz({{"ustawienie", #nazwa}, {"wartosc", v != FALSE}});  \
        return S_OK;                                                \
    }
    TYKACZ_USTAWIENIE(IsScriptEnabled)
    TYKACZ_USTAWIENIE(IsWebMessageEnabled)
    TYKACZ_USTAWIENIE(AreDefaultScriptDialogsEnabled)
    TYKACZ_USTAWIENIE(IsStatusBarEnabled)
    TYKACZ_USTAWIENIE(AreDevToolsEnabled)
    TYKACZ_USTAWIENIE(AreDefaultContextMenusEnabled)
    TYKACZ_USTAWIENIE(AreHostObjectsAllowed)
    TYKACZ_USTAWIENIE(IsZoomControlEnabled)
    TYKACZ_USTAWIENIE(IsBuiltInErrorPageEnabled)
#undef TYKACZ_USTAWIENIE
};

template <class H>
struct Obslugi {
    std::map<wv2::Token, Wsk<H>> lista;
    // Counts up without reuse, so the token of a removed handler does not come to mean a later
    // one.
    wv2::Token nastepny = 1;
    HRESULT dodaj(H* h, wv2::Token* t) {
        *t = nastepny++;
        lista[*t] = Wsk<H>::dolacz(h);
        return S_OK;
    }
    HRESULT usun(wv2::Token t) {
        lista.erase(t);
        return S_OK;
    }
    template <class... A>
    void wywolaj(A... a) {
        // Iterates over a copy, because a handler may add or remove handlers of the same event,
        // and erasing the current entry of `lista` would break the loop. A handler removed
        // meanwhile is still called this once.
        auto kopia = lista;
        for (auto& [t, h] : kopia) h->Invoke(a...);
    }
};

// Declared ahead because Widok points to it, while its definition has to follow Kontroler, which
// it creates.
struct Srodowisko;

// The web view as the host sees it. Calls of the host are recorded and handlers stored; events
// come either from the test's files through czytajWejscie or from work put off with `odloz`.
// Methods marked NIE fail, so a host that starts to need one of them needs it written here first.
struct Widok final : ObiektCom<wv2::ICoreWebView2_4> {
    Srodowisko* srodowisko = nullptr;
    Obslugi<wv2::ObslugaDialogu> dialogi;
    Obslugi<wv2::ObslugaUprawnien> uprawnienia;
    Obslugi<wv2::ObslugaPobierania> pobierania;
    std::vector<std::string> filtry;
    Obslugi<wv2::ObslugaNawigacji> nawigacje;
    Obslugi<wv2::ObslugaKoncaNawigacji> konceNawigacji;
    Obslugi<wv2::ObslugaWiadomosci> wiadomosci;
    Obslugi<wv2::ObslugaZasobu> zasoby;
    Obslugi<wv2::ObslugaNowegoOkna> noweOkna;
    Obslugi<wv2::ObslugaAwarii> awarie;
    // The page held back by the test, and what waits for it meanwhile.
    bool zamrozony = false;
    // Oldest first; emptied by "odmroz", which writes the messages as delivered in this same
    // order.
    std::vector<std::string> wstrzymane;

    // Matches only the part of a filter before its first asterisk: "ab*cd" is treated as "ab", so
    // "abxy" passes. A filter without an asterisk is a prefix too, and with no filters nothing is
    // intercepted.
    bool wFiltrze(const std::string& adres) const {
        for (const auto& f : filtry) {
            const std::string przedrostek = f.substr(0, f.find('*'));
            if (adres.starts_with(przedrostek)) return true;
        }
        return false;
    }
    // Without headers for a navigation of the view itself; a test's "zadanie" may bring its own.
    void zadanie(const std::string& adres, const json& naglowki = json::object());
    // Asks the navigation handlers and records their verdict. They run inside this call, so the
    // cancel flag is final when they return. Gives true when the navigation may go on, which is
    // also the result with no handler at all.
    bool nawiguj(const std::string& adres) {
        Wsk<ArgumentyNawigacji> a(new ArgumentyNawigacji);
        a->adres = adres;
        nawigacje.wywolaj(static_cast<wv2::ICoreWebView2*>(this), a.get());
        zapisz({{"nawigacja", adres}, {"anulowana", a->anuluj != FALSE}});
        return !a->anuluj;
    }
    // Plays a page load in the runtime's order: start, request for the document, completion. A
    // cancelled start ends it, with neither a request nor a completion.
    void zaladuj(const std::string& adres) {
        if (!nawiguj(adres)) return;
        zadanie(adres);
        // The completion carries null arguments, so a handler here can learn that loading ended
        // but not how.
        konceNawigacji.wywolaj(static_cast<wv2::ICoreWebView2*>(this), static_cast<IUnknown*>(nullptr));
    }

    HRESULT STDMETHODCALLTYPE get_Settings(wv2::ICoreWebView2Settings** u) override {
        *u = new Ustawienia;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Source(LPWSTR*) NIE()
    HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR adres) override {
        // Recorded during the call, not when the page loads, so the count shows whether the host
        // waited for its start-up scripts. Two scripts added and Navigate called at once gives 2;
        // after both confirmations it gives 0.
        zapisz({{"navigate", utf8(adres)}, {"niegotoweSkrypty", niegotoweSkrypty}});
        // The address is copied into the closure, as the caller's string need not outlive this
        // call.
        odloz([this, a = utf8(adres)] { zaladuj(a); });
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE NavigateToString(LPCWSTR) NIE()
    HRESULT STDMETHODCALLTYPE add_NavigationStarting(wv2::ObslugaNawigacji* h, wv2::Token* t) override { return nawigacje.dodaj(h, t); }
    HRESULT STDMETHODCALLTYPE remove_NavigationStarting(wv2::Token t) override { return nawigacje.usun(t); }
    HRESULT STDMETHODCALLTYPE add_ContentLoading(IUnknown*, wv2::Token*) NIE()
    HRESULT STDMETHODCALLTYPE remove_ContentLoading(wv2::Token) NIE()
    HRESULT STDMETHODCALLTYPE add_SourceChanged(IUnknown*, wv2::Token*) NIE()
    HRESULT STDMETHODCALLTYPE remove_SourceChanged(wv2::Token) NIE()
    HRESULT STDMETHODCALLTYPE add_HistoryChanged(IUnknown*, wv2::Token*) NIE()
    HRESULT STDMETHODCALLTYPE remove_HistoryChanged(wv2::Token) NIE()
    HRESULT STDMETHODCALLTYPE add_NavigationCompleted(wv2::ObslugaKoncaNawigacji* h, wv2::Token* t) override { return konceNawigacji.dodaj(h, t); }
    HRESULT STDMETHODCALLTYPE remove_NavigationCompleted(wv2::Token t) override { return konceNawigacji.usun(t); }
    HRESULT STDMETHODCALLTYPE add_FrameNavigationStarting(wv2::ObslugaNawigacji*, wv2::Token*) NIE()
    HRESULT STDMETHODCALLTYPE remove_FrameNavigationStarting(wv2::Token) NIE()
    HRESULT STDMETHODCALLTYPE add_FrameNavigationCompleted(IUnknown*, wv2::Token*) NIE()
    HRESULT STDMETHODCALLTYPE remove_FrameNavigationCompleted(wv2::Token) NIE()
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** wynik) override {
        // The newest interface extends the older ones, so a single pointer serves for their ids as
        // well. Without this loop a host asking for an earlier version would be refused; the
        // remaining ids are left to ObiektCom.
        for (const GUID* g : {&wv2::ICoreWebView2::iid, &wv2::ICoreWebView2_2::iid, &wv2::ICoreWebView2_3::iid})
            if (wynik && IsEqualIID(iid, *g)) {
                *wynik = static_cast<wv2::ICoreWebView2_4*>(this);
                // A successful query hands out a new reference, which the caller releases.
                AddRef();
                return S_OK;
            }
        return ObiektCom::QueryInterface(iid, wynik);
    }
    HRESULT STDMETHODCALLTYPE add_ScriptDialogOpening(wv2::ObslugaDialogu* h, wv2::Token* t) override { return dialogi.dodaj(h, t); }
    // Removal is refused for dialogs and permissions, so a handler added to them stays as long as
    // the view.
    HRESULT STDMETHODCALLTYPE remove_ScriptDialogOpening(wv2::Token) NIE()
    HRESULT STDMETHODCALLTYPE add_PermissionRequested(wv2::ObslugaUprawnien* h, wv2::Token* t) override { return uprawnienia.dodaj(h, t); }
    HRESULT STDMETHODCALLTYPE remove_PermissionRequested(wv2::Token) NIE()
    HRESULT STDMETHODCALLTYPE add_ProcessFailed(wv2::ObslugaAwarii* h, wv2::Token* t) override { return awarie.dodaj(h, t); }
    HRESULT STDMETHODCALLTYPE remove_ProcessFailed(wv2::Token t) override { return awarie.usun(t); }
    // Registered later than the call, as the runtime does; TYKACZ_ATRAPA_SKRYPT_BLAD makes it fail.
    int niegotoweSkrypty = 0;
    HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(LPCWSTR s, wv2::ObslugaDodaniaSkryptu* h) override {
        zapisz({{"skryptStartowy", utf8(s)}});
        // Counted up at once and down in the deferred part, so in between Navigate sees the script
        // as pending.
        ++niegotoweSkrypty;
        // Keeps a reference to the handler until the deferred part runs. The handler may be null,
        // which is checked before it is called.
        odloz([this, obsluga = Wsk<wv2::ObslugaDodaniaSkryptu>::dolacz(h)] {
            // Lowered before the handler runs, so a host that navigates from inside its last
            // confirmation is recorded with 0 pending scripts. A failed registration lowers it
            // too: it is no longer pending.
            --niegotoweSkrypty;
            // Read when the registration finishes, not when it was asked for.
            const bool blad = _wgetenv(L"TYKACZ_ATRAPA_SKRYPT_BLAD") != nullptr;
            zapisz({{"skryptZarejestrowany", !blad}});
            if (obsluga) obsluga->Invoke(blad ? E_FAIL : S_OK, blad ? nullptr : L"skrypt");
        });
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE RemoveScriptToExecuteOnDocumentCreated(LPCWSTR) NIE()
    HRESULT STDMETHODCALLTYPE ExecuteScript(LPCWSTR s, wv2::ObslugaWykonaniaSkryptu*) override {
        // Recorded but not run, and the completion handler is not called: a host that waits for a
        // script's result would wait for good.
        zapisz({{"skrypt", utf8(s)}});
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE CapturePreview(int, IStream*, IUnknown*) NIE()
    HRESULT STDMETHODCALLTYPE Reload() override {
        // Just a record: no navigation event or resource request follows, unlike after Navigate.
        zapisz({{"przeladowanie", true}});
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PostWebMessageAsJson(LPCWSTR j) override {
        zapisz({{"doStronyJson", utf8(j)}});
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PostWebMessageAsString(LPCWSTR t) override {
        // The host gets S_OK either way and cannot tell that the page is held back; just the
        // record differs, "wstrzymane" now and "doStrony" after "odmroz". PostWebMessageAsJson is
        // not held back.
        if (zamrozony) {
            wstrzymane.push_back(utf8(t));
            zapisz({{"wstrzymane", wstrzymane.back()}});
            return S_OK;
        }
        zapisz({{"doStrony", utf8(t)}});
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE add_WebMessageReceived(wv2::ObslugaWiadomosci* h, wv2::Token* t) override { return wiadomosci.dodaj(h, t); }
    HRESULT STDMETHODCALLTYPE remove_WebMessageReceived(wv2::Token t) override { return wiadomosci.usun(t); }
    HRESULT STDMETHODCALLTYPE CallDevToolsProtocolMethod(LPCWSTR, LPCWSTR, IUnknown*) NIE()
    HRESULT STDMETHODCALLTYPE get_BrowserProcessId(UINT32*) NIE()
    HRESULT STDMETHODCALLTYPE get_CanGoBack(BOOL*) NIE()
    HRESULT STDMETHODCALLTYPE get_CanGoForward(BOOL*) NIE()
    HRESULT STDMETHODCALLTYPE GoBack() NIE()
    HRESULT STDMETHODCALLTYPE GoForward() NIE()
    HRESULT STDMETHODCALLTYPE GetDevToolsProtocolEventReceiver(LPCWSTR, IUnknown**) NIE()
    HRESULT STDMETHODCALLTYPE Stop() NIE()
    HRESULT STDMETHODCALLTYPE add_NewWindowRequested(wv2::ObslugaNowegoOkna* h, wv2::Token* t) override { return noweOkna.dodaj(h, t); }
    HRESULT STDMETHODCALLTYPE remove_NewWindowRequested(wv2::Token t) override { return noweOkna.usun(t); }
    HRESULT STDMETHODCALLTYPE add_DocumentTitleChanged(IUnknown*, wv2::Token*) NIE()
    HRESULT STDMETHODCALLTYPE remove_DocumentTitleChanged(wv2::Token) NIE()
    HRESULT STDMETHODCALLTYPE get_DocumentTitle(LPWSTR*) NIE()
    HRESULT STDMETHODCALLTYPE AddHostObjectToScript(LPCWSTR, VARIANT*) NIE()
    HRESULT STDMETHODCALLTYPE RemoveHostObjectFromScript(LPCWSTR) NIE()
    HRESULT STDMETHODCALLTYPE OpenDevToolsWindow() NIE()
    HRESULT STDMETHODCALLTYPE add_ContainsFullScreenElementChanged(IUnknown*, wv2::Token*) NIE()
    HRESULT STDMETHODCALLTYPE remove_ContainsFullScreenElementChanged(wv2::Token) NIE()
    HRESULT STDMETHODCALLTYPE get_ContainsFullScreenElement(BOOL*) NIE()
    HRESULT STDMETHODCALLTYPE add_WebResourceRequested(wv2::ObslugaZasobu* h, wv2::Token* t) override { return zasoby.dodaj(h, t); }
    HRESULT STDMETHODCALLTYPE remove_WebResourceRequested(wv2::Token t) override { return zasoby.usun(t); }
    HRESULT STDMETHODCALLTYPE AddWebResourceRequestedFilter(LPCWSTR adres, int kontekst) override {
        // Kept in the order added, duplicates included. `kontekst` goes to the record but plays no
        // part in matching.
        filtry.push_back(utf8(adres));
        zapisz({{"filtr", utf8(adres)}, {"kontekst", kontekst}});
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE RemoveWebResourceRequestedFilter(LPCWSTR, int) NIE()
    HRESULT STDMETHODCALLTYPE add_WindowCloseRequested(IUnknown*, wv2::Token*) NIE()
    HRESULT STDMETHODCALLTYPE remove_WindowCloseRequested(wv2::Token) NIE()
    HRESULT STDMETHODCALLTYPE add_WebResourceResponseReceived(IUnknown*, wv2::Token*) NIE()
    HRESULT STDMETHODCALLTYPE remove_WebResourceResponseReceived(wv2::Token) NIE()
    HRESULT STDMETHODCALLTYPE NavigateWithWebResourceRequest(IUnknown*) NIE()
    HRESULT STDMETHODCALLTYPE add_DOMContentLoaded(IUnknown*, wv2::Token*) NIE()
    HRESULT STDMETHODCALLTYPE remove_DOMContentLoaded(wv2::Token) NIE()
    HRESULT STDMETHODCALLTYPE get_CookieManager(IUnknown**) NIE()
    HRESULT STDMETHODCALLTYPE get_Environment(wv2::ICoreWebView2Environment**) NIE()
    HRESULT STDMETHODCALLTYPE TrySuspend(IUnknown*) NIE()
    HRESULT STDMETHODCALLTYPE Resume() NIE()
    HRESULT STDMETHODCALLTYPE get_IsSuspended(BOOL*) NIE()
    HRESULT STDMETHODCALLTYPE SetVirtualHostNameToFolderMapping(LPCWSTR, LPCWSTR, int) NIE()
    HRESULT STDMETHODCALLTYPE ClearVirtualHostNameToFolderMapping(LPCWSTR) NIE()
    HRESULT STDMETHODCALLTYPE add_FrameCreated(IUnknown*, wv2::Token*) NIE()
    HRESULT STDMETHODCALLTYPE remove_FrameCreated(wv2::Token) NIE()
    HRESULT STDMETHODCALLTYPE add_DownloadStarting(wv2::ObslugaPobierania* h, wv2::Token* t) override { return pobierania.dodaj(h, t); }
    HRESULT STDMETHODCALLTYPE remove_DownloadStarting(wv2::Token t) override { return pobierania.usun(t); }
};

// Plays one resource request: checks it against the filters, offers it to the host's handlers, and
// writes down the answer they left. The whole exchange takes place within this call.
void Widok::zadanie(const std::string& adres, const json& naglowki) {
    // Without a matching filter the host is not asked, as in the real runtime; the record shows
    // the request going past it.
    if (!wFiltrze(adres)) {
        zapisz({{"zadanie", adres}, {"przechwycone", false}});
        return;
    }
    Wsk<ArgumentyZasobu> a(new ArgumentyZasobu);
    a->zadanie->adres = adres;
    // Values have to be JSON strings; a number or another type makes `get` throw.
    for (const auto& [nazwa, wartosc] : naglowki.items()) a->zadanie->naglowki->naglowki[nazwa] = wartosc.get<std::string>();
    zasoby.wywolaj(static_cast<wv2::ICoreWebView2*>(this), a.get());
    json wpis{{"zadanie", adres}, {"przechwycone", true}};
    // The cast relies on a response made by CreateWebResourceResponse. With no answer the record
    // keeps "przechwycone": true and has no "status", which tells it apart from an empty answer.
    if (auto* o = static_cast<Odpowiedz*>(a->odpowiedz.get())) {
        std::string tresc;
        if (o->tresc) {
            char bufor[65536];
            ULONG n = 0;
            LARGE_INTEGER zero{};
            // Goes back to the start, since a stream the host has just written may stand at its
            // end and would read as empty. The loop then reads to the end: 70,000 bytes come as
            // 65,536, then 4,464, then 0, which stops it.
            o->tresc->Seek(zero, STREAM_SEEK_SET, nullptr);
            while (SUCCEEDED(o->tresc->Read(bufor, sizeof bufor, &n)) && n > 0) tresc.append(bufor, n);
        }
        wpis["status"] = o->status;
        wpis["powod"] = o->powod;
        wpis["naglowki"] = o->naglowki;
        // The full length in bytes, although just the beginning of the body is recorded.
        wpis["dlugosc"] = tresc.size();
        // The cut at 200 bytes may split a UTF-8 character. The shared writer replaces invalid
        // bytes when it dumps the JSON, so the record is still written.
        wpis["poczatek"] = tresc.substr(0, 200);
    }
    zapisz(wpis);
}

// Owns the one view and remembers the parent window and bounds it was given. No window is created
// or moved; sizes and visibility matter only through the record.
struct Kontroler final : ObiektCom<wv2::ICoreWebView2Controller> {
    Wsk<Widok> widok{new Widok};
    HWND rodzic = nullptr;
    RECT granice{};
    HRESULT STDMETHODCALLTYPE get_IsVisible(BOOL* v) override {
        *v = TRUE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL v) override {
        zapisz({{"widocznyKontroler", v != FALSE}});
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Bounds(RECT* r) override {
        *r = granice;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Bounds(RECT r) override {
        granice = r;
        // Width and height, not the corners: left 0, top 30, right 800, bottom 630 is written as
        // [800, 600].
        zapisz({{"granice", {r.right - r.left, r.bottom - r.top}}});
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_ZoomFactor(double* z) override {
        *z = 1.0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_ZoomFactor(double) NIE()
    HRESULT STDMETHODCALLTYPE add_ZoomFactorChanged(IUnknown*, wv2::Token*) NIE()
    HRESULT STDMETHODCALLTYPE remove_ZoomFactorChanged(wv2::Token) NIE()
    HRESULT STDMETHODCALLTYPE SetBoundsAndZoomFactor(RECT r, double) override {
        // Stores the bounds without a record and ignores the zoom, which get_ZoomFactor goes on
        // reporting as 1.0.
        granice = r;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE MoveFocus(int) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE add_MoveFocusRequested(IUnknown*, wv2::Token*) NIE()
    HRESULT STDMETHODCALLTYPE remove_MoveFocusRequested(wv2::Token) NIE()
    HRESULT STDMETHODCALLTYPE add_GotFocus(IUnknown*, wv2::Token*) NIE()
    HRESULT STDMETHODCALLTYPE remove_GotFocus(wv2::Token) NIE()
    HRESULT STDMETHODCALLTYPE add_LostFocus(IUnknown*, wv2::Token*) NIE()
    HRESULT STDMETHODCALLTYPE remove_LostFocus(wv2::Token) NIE()
    HRESULT STDMETHODCALLTYPE add_AcceleratorKeyPressed(IUnknown*, wv2::Token*) NIE()
    HRESULT STDMETHODCALLTYPE remove_AcceleratorKeyPressed(wv2::Token) NIE()
    HRESULT STDMETHODCALLTYPE get_ParentWindow(HWND* h) override {
        *h = rodzic;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_ParentWindow(HWND h) override {
        rodzic = h;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() override {
        zapisz({{"polozenieRodzica", true}});
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Close() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE get_CoreWebView2(wv2::ICoreWebView2** w) override {
        // The controller keeps its own reference to the view; this one is for the caller, so
        // repeated calls hand out the same view.
        widok->AddRef();
        *w = widok.get();
        return S_OK;
    }
};

// A plain pointer that holds no reference. It is set when a controller is made, and the latest one
// takes the test's input.
Widok* biezacy = nullptr;  // the one web view, for the test's input

// Plays the test's input files, oldest name first.
void czytajWejscie(HWND, UINT, UINT_PTR, DWORD) {
    // Leaves the files in the folder until there is a view to play them to, since reading them
    // also deletes them.
    if (!biezacy) return;
    for (const json& w : tykacz::atrapa::wejscie(tykacz::atrapa::katalog(L"TYKACZ_ATRAPA"))) {
        // A file that does not parse comes back as a discarded value, not an object, and is passed
        // over. For the rest, the first matching word in the chain below decides, so one file
        // plays one action.
        if (!w.is_object()) continue;
        if (w.contains("wiadomosc")) {
            Wsk<ArgumentyWiadomosci> a(new ArgumentyWiadomosci);
            a->tekst = w["wiadomosc"].get<std::string>();
            biezacy->wiadomosci.wywolaj(static_cast<wv2::ICoreWebView2*>(biezacy), a.get());
        } else if (w.contains("nawiguj")) {
            biezacy->zaladuj(w["nawiguj"].get<std::string>());
        } else if (w.contains("noweOkno")) {
            Wsk<ArgumentyNowegoOkna> a(new ArgumentyNowegoOkna);
            a->adres = w["noweOkno"].get<std::string>();
            biezacy->noweOkna.wywolaj(static_cast<wv2::ICoreWebView2*>(biezacy), a.get());
            // The flag is read straight after the handlers, which have had their one chance to set
            // it.
            zapisz({{"noweOkno", a->adres}, {"obsluzone", a->obsluzone != FALSE}});
        } else if (w.contains("zadanie")) {
            biezacy->zadanie(w["zadanie"].get<std::string>(), w.value("naglowki", json::object()));
        } else if (w.contains("dialog")) {
            Wsk<ArgumentyDialogu> a(new ArgumentyDialogu);
            // Whatever is not "alert" counts as a confirmation, so a misspelt kind does not fail.
            a->rodzaj = w["dialog"] == "alert" ? wv2::DIALOG_ALERT : wv2::DIALOG_CONFIRM;
            a->tekst = w.value("tekst", "");
            // Nothing is recorded here: the line is written when the host completes the deferral,
            // perhaps long after this call.
            biezacy->dialogi.wywolaj(static_cast<wv2::ICoreWebView2*>(biezacy), a.get());
        } else if (w.contains("uprawnienie")) {
            Wsk<ArgumentyUprawnien> a(new ArgumentyUprawnien);
            // The runtime's number of the permission kind, so the file has to give a number and
            // not a name.
            a->rodzaj = w["uprawnienie"].get<int>();
            biezacy->uprawnienia.wywolaj(static_cast<wv2::ICoreWebView2*>(biezacy), a.get());
            zapisz({{"uprawnienie", a->rodzaj}, {"stan", a->stan}});
        } else if (w.contains("pobieranie")) {
            Wsk<ArgumentyPobierania> a(new ArgumentyPobierania);
            a->sciezka = w["pobieranie"].get<std::string>();
            biezacy->pobierania.wywolaj(static_cast<wv2::ICoreWebView2*>(biezacy), a.get());
        } else if (w.contains("zamroz")) {
            // The word alone counts; its value is not looked at.
            biezacy->zamrozony = true;
            zapisz({{"zamrozona", true}});
        } else if (w.contains("odmroz")) {
            biezacy->zamrozony = false;
            // Written as "doStrony", like messages delivered at once, so a test can compare the
            // order without knowing which ones had waited.
            for (const std::string& t : biezacy->wstrzymane) zapisz({{"doStrony", t}});
            biezacy->wstrzymane.clear();
        } else if (w.contains("awaria")) {
            Wsk<ArgumentyAwarii> a(new ArgumentyAwarii);
            biezacy->awarie.wywolaj(static_cast<wv2::ICoreWebView2*>(biezacy), a.get());
        }
    }
}

// Makes the controller and the responses. Handlers are called back from the message loop, after
// the creating call has returned, so the host has to cope with a gap between asking and getting.
struct Srodowisko final : ObiektCom<wv2::ICoreWebView2Environment> {
    HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
        HWND rodzic, wv2::ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* h) override {
        // Holds the handler until the deferred part runs, when the caller may have let go of its
        // own reference.
        auto obsluga = Wsk<wv2::ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>::dolacz(h);
        odloz([this, rodzic, obsluga] {
            Wsk<Kontroler> k(new Kontroler);
            k->rodzic = rodzic;
            k->widok->srodowisko = this;
            // Set before the handler runs, so the view is already in place when the host starts to
            // work with it.
            biezacy = k->widok.get();
            zapisz({{"kontroler", true}});
            // Polls the input folder every 100 ms from the message loop, so events reach the host
            // on the thread that made the controller. Files dropped before this point wait for it.
            SetTimer(nullptr, 0, 100, &czytajWejscie);
            obsluga->Invoke(S_OK, k.get());
        });
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE CreateWebResourceResponse(IStream* tresc, int status, LPCWSTR powod, LPCWSTR naglowki,
                                                        wv2::ICoreWebView2WebResourceResponse** wynik) override {
        auto* o = new Odpowiedz;
        o->tresc = Wsk<IStream>::dolacz(tresc);
        o->status = status;
        // Null text is taken as empty, so the record has a string in either case.
        o->powod = utf8(powod ? powod : L"");
        o->naglowki = utf8(naglowki ? naglowki : L"");
        *wynik = o;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_BrowserVersionString(LPWSTR* w) override {
        *w = kopia("0.0.0.1-atrapa");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE add_NewBrowserVersionAvailable(IUnknown*, wv2::Token*) NIE()
    HRESULT STDMETHODCALLTYPE remove_NewBrowserVersionAvailable(wv2::Token) NIE()
};

}  // namespace

// Records what the host asked for, then either refuses or promises an environment. S_OK means just
// that the request was taken; the environment itself comes through the handler from the message
// loop.
extern "C" __declspec(dllexport) HRESULT STDMETHODCALLTYPE CreateWebViewEnvironmentWithOptionsInternal(
    bool, int rodzaj, LPCWSTR profil, IUnknown* opcje,
    wv2::ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* h) {
    // Written before anything can fail, so the attempt shows up even when the environment is
    // refused below.
    zapisz({{"srodowisko", true}, {"rodzaj", rodzaj}, {"profil", utf8(profil ? profil : L"")}});
    // What the environment was asked for: the options' browser arguments and
    // compatible version, and the process's variable of the arguments.
    Wsk<wv2::ICoreWebView2EnvironmentOptions> o;
    // The options may be null, or an object without this interface; then the second record is left
    // out.
    if (opcje && SUCCEEDED(opcje->QueryInterface(wv2::ICoreWebView2EnvironmentOptions::iid,
                                                 reinterpret_cast<void**>(o.put())))) {
        // Start as null, so a getter that fails without writing leaves something the lines below
        // can handle.
        LPWSTR argumenty = nullptr, wersja = nullptr;
        o->get_AdditionalBrowserArguments(&argumenty);
        o->get_TargetCompatibleBrowserVersion(&wersja);
        const wchar_t* zmienna = _wgetenv(L"WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS");
        // A version or variable that is not set becomes JSON null, while missing browser arguments
        // become an empty string.
        zapisz({{"argumentyPrzegladarki", utf8(argumenty ? argumenty : L"")},
                {"wersjaZgodna", wersja ? json(utf8(wersja)) : json(nullptr)},
                {"zmiennaArgumentow", zmienna ? json(utf8(zmienna)) : json(nullptr)}});
        // The getters' strings belong to the caller. CoTaskMemFree accepts null, so neither needs
        // a check.
        CoTaskMemFree(argumenty);
        CoTaskMemFree(wersja);
    }
    // Refuses after the records are written, so a test of a failed start can still check the
    // request. The handler is not called: the host learns of it from the return value alone.
    if (_wgetenv(L"TYKACZ_ATRAPA_ODMOW")) return E_FAIL;
    // The reference travels with the closure, because the host may release its handler as soon as
    // this function returns.
    auto obsluga = Wsk<wv2::ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>::dolacz(h);
    odloz([obsluga] {
        Wsk<Srodowisko> s(new Srodowisko);
        obsluga->Invoke(S_OK, s.get());
    });
    return S_OK;
}
