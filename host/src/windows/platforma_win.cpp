// The Windows backend: a Win32 window with WebView2, the page served from
// memory under a reserved https host, the text channel over
// chrome.webview.postMessage / WebMessageReceived, the browser opener.
#include "pulpit/dialogi.h"
#include "most/most.h"
#include "start/odnowienie.h"
#include "platforma.h"
#include "most/polecenia.h"
#include "strona/polityka.h"
#include "windows/com.h"
#include "windows/okno_win.h"
#include "windows/webview2.h"
#include "zasady/zasady_windows.h"

#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>

namespace tykacz::host {

using namespace win;

namespace {

constexpr const wchar_t* KLASA_OKNA = KLASA_GLOWNEGO_OKNA;
// Posted with no data of its own: the work stays in `kolejka_`, and one message may drain several
// functions, so a later one can find the queue empty. The number must stay apart from
// WM_POKAZ_PIERWSZE (+2) and WM_ZAKONCZ (+3), which reach the same window procedure.
constexpr UINT WM_ZADANIA = WM_APP + 1;  // the queue of naGlownymWatku has work

// The page's origin (konfiguracja.h): a host that never resolves, so that
// should the interception ever miss a request, it goes nowhere.
const std::string POCHODZENIE = std::string(KONFIGURACJA.schemat) + "://" + std::string(KONFIGURACJA.hostStrony);

// The page's side of the channel both ways, kept before the page's own
// script could replace it: postMessage out, message events in.
// The environment's options: the browser arguments that keep a hidden page
// at pace. A null compatible version is known to fail the creation, so the
// options name the first runtime with every interface of webview2.h.
class OpcjeSrodowiska final : public ObiektCom<wv2::ICoreWebView2EnvironmentOptions> {
public:
    explicit OpcjeSrodowiska(std::wstring argumenty) : argumenty_(std::move(argumenty)) {}
    HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* w) override { return kopia(argumenty_, w); }
    HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR w) override { return ustaw(argumenty_, w); }
    HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* w) override { return kopia(jezyk_, w); }
    HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR w) override { return ustaw(jezyk_, w); }
    HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* w) override { return kopia(wersja_, w); }
    HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR w) override { return ustaw(wersja_, w); }
    // Answers FALSE whatever was put: the setter below accepts a value and drops it.
    HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* w) override {
        if (!w) return E_POINTER;
        *w = FALSE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL) override { return S_OK; }

private:
    // The caller frees the copy with CoTaskMemFree.
    static HRESULT kopia(const std::wstring& tekst, LPWSTR* wynik) {
        if (!wynik) return E_POINTER;
        *wynik = static_cast<LPWSTR>(CoTaskMemAlloc((tekst.size() + 1) * sizeof(wchar_t)));
        if (!*wynik) return E_OUTOFMEMORY;
        std::copy(tekst.c_str(), tekst.c_str() + tekst.size() + 1, *wynik);
        return S_OK;
    }
    static HRESULT ustaw(std::wstring& pole, LPCWSTR w) {
        // A null text clears the field, as a std::wstring cannot be assigned from a null pointer.
        pole = w ? w : L"";
        return S_OK;
    }

    std::wstring argumenty_;
    std::wstring jezyk_;
    std::wstring wersja_ = L"86.0.616.0";
};

// The browser arguments, the user's own kept, written back to the
// process's variable too, which the runtime reads besides the options.
std::wstring argumentyWTle() {
    const std::wstring nazwa = szerokie(ZMIENNA_ARGUMENTOW);
    // With no buffer the call returns the room needed, the NUL included, or 0 when the variable is
    // not set. For a value of 5 characters it gives 6 here; the second call returns 5, and the
    // resize drops the NUL.
    std::wstring uzytkownika(GetEnvironmentVariableW(nazwa.c_str(), nullptr, 0), L'\0');
    if (!uzytkownika.empty())
        uzytkownika.resize(
            GetEnvironmentVariableW(nazwa.c_str(), uzytkownika.data(), static_cast<DWORD>(uzytkownika.size())));
    const std::wstring argumenty = szerokie(argumentyPrzegladarki(utf8(uzytkownika)));
    // Must happen before the environment is created. utworzWidok() keeps that order by building
    // the options, and so calling this function, ahead of the runtime's entry point.
    SetEnvironmentVariableW(nazwa.c_str(), argumenty.c_str());
    return argumenty;
}

// The outer function is applied at once, so `w` holds the web view's object from then on, even if
// the page later puts something else at window.chrome.
constexpr const char* KANAL_STRONY = "((w) => (tekst) => w.postMessage(tekst))(window.chrome.webview)";
// The receiver is handed `e.data` alone, not the event; what OknoWin::dostarcz() posts arrives
// there as a string.
constexpr const char* ODBIOR_STRONY =
    "((w) => (odbierz) => w.addEventListener('message', (e) => odbierz(e.data)))(window.chrome.webview)";

}  // namespace

// Gathers what the registry and the default folder say and leaves the choice to
// bibliotekaRuntime(), which is given a test for whether a file exists. A missing key, value or
// folder is no error here; it merely adds nothing to the sources.
std::optional<std::wstring> znajdzRuntime() {
    constexpr const wchar_t* KLIENT = L"Software\\Microsoft\\EdgeUpdate\\Clients\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
    constexpr const wchar_t* STAN = L"Software\\Microsoft\\EdgeUpdate\\ClientState\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
    ZrodlaRuntime zrodla;
    // Reads one text value, with a missing key, a missing value, another type and a text too long
    // for the 1024-unit buffer all giving an empty string. RegGetValueW ends the text with a NUL,
    // so `bufor` can be read as a plain string.
    auto wartosc = [](HKEY korzen, REGSAM widok, const wchar_t* klucz, const wchar_t* nazwa) {
        wchar_t bufor[1024];
        DWORD rozmiar = sizeof bufor;
        HKEY uchwyt = nullptr;
        if (RegOpenKeyExW(korzen, klucz, 0, KEY_QUERY_VALUE | widok, &uchwyt) != ERROR_SUCCESS) return std::string();
        const LONG kod = RegGetValueW(uchwyt, nullptr, nazwa, RRF_RT_REG_SZ, nullptr, bufor, &rozmiar);
        RegCloseKey(uchwyt);
        return kod == ERROR_SUCCESS ? utf8(bufor) : std::string();
    };
    // Per machine: the 32-bit view, where EdgeUpdate writes, and the native one.
    const std::pair<HKEY, REGSAM> miejsca[] = {
        {HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY}, {HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY}, {HKEY_CURRENT_USER, 0}};
    for (const auto& [korzen, widok] : miejsca) {
        RejestracjaRuntime r{wartosc(korzen, widok, KLIENT, L"pv"), wartosc(korzen, widok, KLIENT, L"location")};
        // A location without a version is dropped, while the client state below is collected on
        // its own, whether or not the client key had a version.
        if (!r.wersja.empty()) zrodla.klienci.push_back(std::move(r));
        if (std::string s = wartosc(korzen, widok, STAN, L"EBWebView"); !s.empty()) zrodla.stany.push_back(std::move(s));
    }
    PWSTR programy = nullptr;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_ProgramFilesX86, 0, nullptr, &programy))) {
        const std::filesystem::path domyslny = std::filesystem::path(programy) / L"Microsoft\\EdgeWebView\\Application";
        zrodla.katalogDomyslny = utf8(domyslny.wstring());
        std::error_code blad;
        // With the error_code a folder that cannot be opened gives an empty range instead of an
        // exception. The entries' names are passed on unfiltered, files as well as folders.
        for (const auto& wpis : std::filesystem::directory_iterator(domyslny, blad))
            zrodla.wersjeDomyslne.push_back(utf8(wpis.path().filename().wstring()));
    }
    // Outside the condition because the buffer is to be freed whether or not the call succeeded; a
    // null pointer is accepted.
    CoTaskMemFree(programy);
    const auto dll = bibliotekaRuntime(zrodla, [](const std::string& plik) {
        const DWORD atrybuty = GetFileAttributesW(szerokie(plik).c_str());
        // A directory of that name does not count as the library.
        return atrybuty != INVALID_FILE_ATTRIBUTES && !(atrybuty & FILE_ATTRIBUTE_DIRECTORY);
    });
    if (!dll) return std::nullopt;
    return szerokie(*dll);
}

namespace {

// The host's window over an HWND it does not own: PlatformaWin creates the handle and destroys it.
// `widok_` is empty until skonfigurujWidok() sets it, and until then scripts and messages for the
// page are silently dropped.
class OknoWin final : public Okno {
public:
    OknoWin(std::string etykieta, HWND hwnd) : etykieta_(std::move(etykieta)), hwnd_(hwnd) {}

    std::string_view etykieta() const override { return etykieta_; }
    void pokaz() override { ShowWindow(hwnd_, SW_SHOW); }
    void ukryj() override { ShowWindow(hwnd_, SW_HIDE); }
    // A minimised window still counts as visible to Windows, so this is true after ukryj() but not
    // after minimalizuj().
    bool ukryte() const override { return !IsWindowVisible(hwnd_); }
    void przywroc() override {
        // SW_RESTORE would also shrink a maximised window to its normal size, so it is sent just
        // to a minimised one.
        if (IsIconic(hwnd_)) ShowWindow(hwnd_, SW_RESTORE);
    }
    void minimalizuj() override { ShowWindow(hwnd_, SW_MINIMIZE); }
    void ustawFokus() override { wysunNaPierwszyPlan(hwnd_); }
    void ustawNaWierzchu(bool naWierzchu) override {
        // The zeros for position and size are ignored because of SWP_NOMOVE and SWP_NOSIZE; the
        // order alone changes, without taking the focus.
        SetWindowPos(hwnd_, naWierzchu ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    void wykonajSkrypt(const std::string& kod) override {
        // With no completion handler, neither the script's result nor its failure is reported
        // back.
        if (widok_) widok_->ExecuteScript(szerokie(kod).c_str(), nullptr);
    }
    void dostarcz(const std::string& wiadomosc) override {
        if (widok_) widok_->PostWebMessageAsString(szerokie(wiadomosc).c_str());
    }
    // Blocks in the message box's own loop and calls `odpowiedz` before returning. That loop still
    // dispatches the window's messages, so queued work can run while the question is open. Yes
    // gives 0, No gives 1; Cancel, Escape or a box that could not be shown gives nothing.
    void zapytaj(Pytanie pytanie, std::function<void(std::optional<std::size_t>)> odpowiedz) override {
        // A message box answers with Yes, No or Cancel: the first two answers
        // are named in the text.
        std::string tresc = pytanie.tresc;
        // Answers past the second are not shown and cannot be chosen. For {"Zapisz", "Odrzuc"} the
        // text gains a blank line, "Tak: Zapisz" and, on the next line, "Nie: Odrzuc".
        for (std::size_t i = 0; i < pytanie.odpowiedzi.size() && i < 2; ++i)
            tresc += std::string(i == 0 ? "\n\nTak: " : "\nNie: ") + pytanie.odpowiedzi[i];
        // A default of 1 puts the default button on No; with another value it stays on Yes.
        const int wybor = MessageBoxW(hwnd_, szerokie(tresc).c_str(), szerokie(pytanie.tytul).c_str(),
                                      MB_YESNOCANCEL | MB_ICONQUESTION | (pytanie.domyslna == 1 ? MB_DEFBUTTON2 : 0));
        odpowiedz(wybor == IDYES ? std::optional<std::size_t>(0)
                  : wybor == IDNO ? std::optional<std::size_t>(1)
                                  : std::nullopt);
    }

    HWND hwnd() const { return hwnd_; }
    void ustawWidok(Wsk<wv2::ICoreWebView2> widok) { widok_ = std::move(widok); }
    wv2::ICoreWebView2* widok() const { return widok_.get(); }

private:
    std::string etykieta_;
    HWND hwnd_;
    Wsk<wv2::ICoreWebView2> widok_;
};

// The main window, its web view and the message loop. The thread in uruchom() owns all of this
// state; other threads get in through naGlownymWatku(), whose queue and window handle share a
// mutex. `timery_` has no lock, so poCzasie() and anulujTimer() belong on the main thread.
class PlatformaWin final : public Platforma {
public:
    ~PlatformaWin() override {
        odlaczUchwyt();
        // INVALID_HANDLE_VALUE makes the call wait for a callback under way, so none can read a
        // Timer after the clear below. Such a callback takes `kolejkaMutex_`, which must therefore
        // not be held here.
        for (const auto& [id, timer] : timery_)
            if (timer->uchwyt) DeleteTimerQueueTimer(nullptr, timer->uchwyt, INVALID_HANDLE_VALUE);
        timery_.clear();
        // The controller is closed while its parent window still exists. DestroyWindow then calls
        // proceduraOkna() synchronously, which needs this object and `okno_` still whole.
        if (kontroler_) kontroler_->Close();
        if (okno_) DestroyWindow(okno_->hwnd());
    }

    std::string kanalStrony() const override { return KANAL_STRONY; }
    std::string odbiorStrony() const override { return ODBIOR_STRONY; }

    int uruchom(const KonfiguracjaAplikacji& konfiguracja, const ZasobyStrony& zasoby,
                const KatalogiProfilu& profil) override;

    Okno* okno(std::string_view etykieta) override {
        // Null before utworzOkno() has run and for any label but the main window's.
        return okno_ && okno_->etykieta() == etykieta ? okno_.get() : nullptr;
    }

    // May be called from any thread and never runs the function itself: even on the main thread it
    // waits for a later turn of the loop. Before the window exists the work is only stored, and
    // utworzOkno() announces it.
    void naGlownymWatku(std::function<void()> funkcja) override {
        std::lock_guard blokada(kolejkaMutex_);
        kolejka_.push_back(std::move(funkcja));
        if (hwndKolejki_) PostMessageW(hwndKolejki_, WM_ZADANIA, 0, 0);
    }

    void otworzWPrzegladarce(std::string adres, KoniecOtwierania koniec) override {
        const auto wynik = reinterpret_cast<INT_PTR>(
            ShellExecuteW(okno_ ? okno_->hwnd() : nullptr, L"open", szerokie(adres).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
        // ShellExecuteW reports success as a value above 32, not as a real handle. `koniec` is
        // called on both paths before this method returns.
        if (wynik > 32) return koniec(std::nullopt);
        koniec("ShellExecute: " + opisBledu(HRESULT_FROM_WIN32(GetLastError())));
    }

    void zakoncz(int kod) override {
        // uruchom() returns this field and does not read the code carried by WM_QUIT.
        // PostQuitMessage acts on the calling thread's queue, so the call has to come from the
        // main thread.
        kod_ = kod;
        PostQuitMessage(kod);
    }

    // The web view reloads the page in a new renderer, as after a crash.
    void odnowZawieszonaStrone() override {
        // Without a window and its view there is nothing to reload, and naKoniecStrony() uses
        // `okno_` unchecked.
        if (okno_ && okno_->widok()) naKoniecStrony(KoniecStrony::Zawieszenie);
    }

    std::uint64_t poCzasie(std::int64_t ms, std::function<void()> co) override;
    void anulujTimer(std::uint64_t id) override {
        // An id that has already run or been cancelled is not found, and the call does nothing.
        const auto t = timery_.find(id);
        if (t == timery_.end()) return;
        // Waits for a callback under way: it only queues onto this thread.
        if (t->second->uchwyt) DeleteTimerQueueTimer(nullptr, t->second->uchwyt, INVALID_HANDLE_VALUE);
        // A callback may already have queued wykonajTimer() for this id; with the entry gone it
        // finds nothing and returns.
        timery_.erase(t);
    }

private:
    static LRESULT CALLBACK proceduraOkna(HWND hwnd, UINT komunikat, WPARAM w, LPARAM l);
    void utworzOkno(const KonfiguracjaOkna& konfiguracja);
    void utworzWidok(const std::wstring& biblioteka, const std::wstring& profil);
    void skonfigurujWidok(Wsk<wv2::ICoreWebView2Controller> kontroler);
    void dopasujWidok();
    void zaladujStrone();
    void wykonajKolejke();
    void wykonajTimer(std::uint64_t id);
    void naZasob(wv2::ICoreWebView2WebResourceRequestedEventArgs* argumenty);
    void naNawigacje(wv2::ICoreWebView2NavigationStartingEventArgs* argumenty);
    void naNoweOkno(wv2::ICoreWebView2NewWindowRequestedEventArgs* argumenty);
    void naDialog(wv2::ICoreWebView2ScriptDialogOpeningEventArgs* argumenty);
    void naPobieranie(wv2::ICoreWebView2DownloadStartingEventArgs* argumenty);
    void naAwarie() { naKoniecStrony(KoniecStrony::Awaria); }
    void naKoniecStrony(KoniecStrony powod);
    // A web view event's handler that hands its arguments to one of the methods above.
    template <class Obsluga, class Argumenty>
    Wsk<Obsluga> doMetody(void (PlatformaWin::*metoda)(Argumenty*)) {
        // The handler holds a bare `this`, so the platform must outlive the view's events. It
        // answers S_OK whatever the method did.
        return obsluga<Obsluga>([this, metoda](wv2::ICoreWebView2*, Argumenty* a) -> HRESULT {
            (this->*metoda)(a);
            return S_OK;
        });
    }
    void otworzZewnetrzny(const std::string& adres) {
        // An address that adresDoPrzegladarki() turns down is dropped silently, and so is a
        // failure to open the browser.
        if (adresDoPrzegladarki(adres)) otworzWPrzegladarce(adres, [](std::optional<std::string>) {});
    }

    // Borrowed, as is `zasoby_`: uruchom() stores the addresses of its arguments, so both objects
    // must live as long as the window can receive messages and the page can ask for resources.
    const KonfiguracjaAplikacji* konfiguracja_ = nullptr;
    const ZasobyStrony* zasoby_ = nullptr;
    std::unique_ptr<OknoWin> okno_;
    // The same handle as the window's, kept apart because other threads read it; it is written and
    // read under `kolejkaMutex_`, while `okno_` has no lock.
    HWND hwndKolejki_ = nullptr;
    Wsk<wv2::ICoreWebView2Environment> srodowisko_;
    Wsk<wv2::ICoreWebView2Controller> kontroler_;
    std::mutex kolejkaMutex_;
    std::deque<std::function<void()>> kolejka_;
    // The timers of poCzasie() not yet run, by id.
    struct Timer {
        PlatformaWin* platforma;
        std::uint64_t id;
        HANDLE uchwyt = nullptr;
        std::function<void()> co;
    };
    // Held by pointer because the system keeps the Timer's address from its creation: moving the
    // unique_ptr into the map leaves the object where it was.
    std::map<std::uint64_t, std::unique_ptr<Timer>> timery_;
    // Raised before use, so the first id is 1.
    std::uint64_t ostatniTimer_ = 0;
    int kod_ = 0;
    std::optional<std::string> bladWidoku_;  // creating the web view failed: start-up fails with it
};

// Handles the main window's messages for the object stored in its user data. A case that returns
// has dealt with the message itself; one that breaks lets DefWindowProcW see it too.
LRESULT CALLBACK PlatformaWin::proceduraOkna(HWND hwnd, UINT komunikat, WPARAM w, LPARAM l) {
    auto* self = reinterpret_cast<PlatformaWin*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (komunikat == WM_NCCREATE) {
        auto* tworzenie = reinterpret_cast<CREATESTRUCTW*>(l);
        // `lpCreateParams` is the `this` that utworzOkno() gave to CreateWindowExW.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(tworzenie->lpCreateParams));
        return DefWindowProcW(hwnd, komunikat, w, l);
    }
    // WM_GETMINMAXINFO comes even before WM_NCCREATE, when no object is stored yet.
    if (!self) return DefWindowProcW(hwnd, komunikat, w, l);
    switch (komunikat) {
        case WM_ZADANIA:
            self->wykonajKolejke();
            return 0;
        case WM_POKAZ_PIERWSZE:
            self->ponownyStart();
            return 0;
        case WM_ZAKONCZ:
            // Ends the program without asking zamkniecieWstrzymane(), which WM_CLOSE does.
            self->zakoncz(0);
            return 0;
        case WM_CLOSE:
            // The message is not passed on to DefWindowProcW, which would destroy the window. If
            // closing is held back the window stays; otherwise the loop ends and the destructor
            // destroys it.
            if (!self->okno_ || !self->zamkniecieWstrzymane(*self->okno_)) self->zakoncz(0);
            return 0;
        case WM_SIZE:
            self->dopasujWidok();
            return 0;
        case WM_MOVE:
        case WM_MOVING:
        case WM_EXITSIZEMOVE:
            // The web view places its popups (a <select>'s list) and window.screenX/Y by the window's position.
            if (self->kontroler_) self->kontroler_->NotifyParentWindowPositionChanged();
            break;
        case WM_POWERBROADCAST:
            zmianaZasilania(w);
            return TRUE;
        case WM_GETMINMAXINFO: {
            if (!self->konfiguracja_) break;
            const UINT dpi = GetDpiForWindow(hwnd);
            // The configured minimum is in logical pixels at 96 dpi: 400 at 144 dpi becomes 400 *
            // 144 / 96 = 600.
            RECT r{0, 0, MulDiv(self->konfiguracja_->okno.minSzerokosc, static_cast<int>(dpi), 96),
                   MulDiv(self->konfiguracja_->okno.minWysokosc, static_cast<int>(dpi), 96)};
            // Adds the frame and title bar, so that the minimum holds for the page's area. The
            // rectangle's left and top turn negative, hence the differences below rather than
            // `right` and `bottom` alone.
            AdjustWindowRectExForDpi(&r, WS_OVERLAPPEDWINDOW, FALSE, 0, dpi);
            auto* mm = reinterpret_cast<MINMAXINFO*>(l);
            mm->ptMinTrackSize = {r.right - r.left, r.bottom - r.top};
            return 0;
        }
        case WM_DPICHANGED: {
            const RECT* r = reinterpret_cast<const RECT*>(l);
            // Windows suggests the rectangle that keeps the window's logical size at the new
            // scale. The resulting WM_SIZE then fits the web view.
            SetWindowPos(hwnd, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_ACTIVATE:
            // The page keeps the keyboard focus when the window gets it back.
            if (LOWORD(w) != WA_INACTIVE && self->kontroler_) self->kontroler_->MoveFocus(0);
            break;
        default:
            break;
    }
    return DefWindowProcW(hwnd, komunikat, w, l);
}

// Takes the whole queue under the lock and runs it after letting go, so a function may itself call
// naGlownymWatku() without a deadlock. What it adds goes to a new batch with its own message.
void PlatformaWin::wykonajKolejke() {
    std::deque<std::function<void()>> teraz;
    {
        std::lock_guard blokada(kolejkaMutex_);
        teraz.swap(kolejka_);
    }
    // In order of queuing. A function that opens a modal dialog holds up the rest of this batch,
    // while the dialog's loop can already run work queued later.
    for (auto& f : teraz) f();
}

// A timer-queue timer rather than SetTimer: it is not held back behind a
// busy message loop and does not coalesce; both run at the system tick
// (~15.6 ms by default), which a ring far inside its 1.5 s grace can bear.
std::uint64_t PlatformaWin::poCzasie(std::int64_t ms, std::function<void()> co) {
    // The system needs the Timer's address before the entry is in `timery_`, so it is allocated
    // first and moved into the map at the end.
    auto timer = std::make_unique<Timer>(Timer{this, ++ostatniTimer_, nullptr, std::move(co)});
    const auto wywolanie = [](PVOID dane, BOOLEAN) {
        const auto* t = static_cast<const Timer*>(dane);
        // Runs on a thread of the system's pool, so it does nothing but queue. The id is copied,
        // not the Timer's pointer, because the Timer may be cancelled and freed before the queue
        // gets to it.
        t->platforma->naGlownymWatku([p = t->platforma, id = t->id] { p->wykonajTimer(id); });
    };
    // The callback may fire before the entry is in the map: it merely queues, and wykonajTimer()
    // cannot run until this thread is back in its loop. The delay is clamped to 0..2^31 ms, so -5
    // fires at once and the longest wait is about 24.8 days.
    if (!CreateTimerQueueTimer(&timer->uchwyt, nullptr, wywolanie, timer.get(),
                               static_cast<DWORD>(std::clamp<std::int64_t>(ms, 0, std::int64_t{1} << 31)), 0,
                               WT_EXECUTEONLYONCE)) {
        // No timer to be had: the work still runs, on the next turn of the loop.
        naGlownymWatku([this, id = timer->id] { wykonajTimer(id); });
        // A null handle tells anulujTimer(), wykonajTimer() and the destructor that there is no
        // system timer to delete.
        timer->uchwyt = nullptr;
    }
    // Read before the move below empties `timer`.
    const std::uint64_t id = timer->id;
    timery_[id] = std::move(timer);
    return id;
}

void PlatformaWin::wykonajTimer(std::uint64_t id) {
    const auto t = timery_.find(id);
    if (t == timery_.end()) return;  // cancelled after its callback queued this
    // Taken out of the map before the work runs, so `co` may start new timers, or cancel its own
    // id to no effect.
    std::unique_ptr<Timer> timer = std::move(t->second);
    timery_.erase(t);
    // A timer that fires once still holds its handle until deleted.
    if (timer->uchwyt) DeleteTimerQueueTimer(nullptr, timer->uchwyt, INVALID_HANDLE_VALUE);
    timer->co();
}

void PlatformaWin::utworzOkno(const KonfiguracjaOkna& k) {
    HINSTANCE instancja = GetModuleHandleW(nullptr);
    WNDCLASSEXW klasa{};
    klasa.cbSize = sizeof klasa;
    klasa.lpfnWndProc = &PlatformaWin::proceduraOkna;
    klasa.hInstance = instancja;
    klasa.hIcon = LoadIconW(instancja, MAKEINTRESOURCEW(1));
    klasa.hIconSm = static_cast<HICON>(LoadImageW(instancja, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                  GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    klasa.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    klasa.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    klasa.lpszClassName = KLASA_OKNA;
    // The class name can be registered once in a process, so a second call would end here.
    if (!RegisterClassExW(&klasa)) throw BladUruchomienia("nie mozna zarejestrowac klasy okna: " + opisBledu(HRESULT_FROM_WIN32(GetLastError())));

    // The inner size in logical pixels at the primary monitor's scale, centred in its work area.
    const UINT dpi = GetDpiForSystem();
    // The configured size is that of the page's area: 1000 wide at 120 dpi gives 1250 pixels, to
    // which the frame is added below.
    RECT r{0, 0, MulDiv(k.szerokosc, static_cast<int>(dpi), 96), MulDiv(k.wysokosc, static_cast<int>(dpi), 96)};
    AdjustWindowRectExForDpi(&r, WS_OVERLAPPEDWINDOW, FALSE, 0, dpi);
    RECT praca{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &praca, 0);
    const int szer = r.right - r.left, wys = r.bottom - r.top;
    const int x = praca.left + ((praca.right - praca.left) - szer) / 2;
    // A window taller than the work area keeps its title bar in reach: with the top at 0, a height
    // of 700 and a window of 800, centring gives -50 and the maximum makes it 0.
    const int y = std::max<int>(praca.top, praca.top + ((praca.bottom - praca.top) - wys) / 2);
    // Windows calls proceduraOkna() before this returns, while `okno_` is still null; the handlers
    // check for that. No WS_VISIBLE: uruchom() decides whether to show the window.
    HWND hwnd = CreateWindowExW(0, KLASA_OKNA, szerokie(k.tytul).c_str(), WS_OVERLAPPEDWINDOW, x, y, szer, wys,
                                nullptr, nullptr, instancja, this);
    if (!hwnd) throw BladUruchomienia("nie mozna utworzyc okna: " + opisBledu(HRESULT_FROM_WIN32(GetLastError())));
    okno_ = std::make_unique<OknoWin>(std::string(k.etykieta), hwnd);
    // The handle is published and the queue checked under one lock. Work added at the same moment
    // either finds the handle and posts its own message, or is already in the queue and announced
    // here.
    std::lock_guard blokada(kolejkaMutex_);
    hwndKolejki_ = hwnd;
    // Work queued before the window existed had nowhere to be announced.
    if (!kolejka_.empty()) PostMessageW(hwnd, WM_ZADANIA, 0, 0);
}

void PlatformaWin::dopasujWidok() {
    // WM_SIZE arrives before the controller exists, so skonfigurujWidok() calls this again once
    // there is one.
    if (!kontroler_ || !okno_) return;
    // A minimised window's client area is empty: the page keeps its size, as a page of no size may be held back.
    if (IsIconic(okno_->hwnd())) return;
    RECT r{};
    GetClientRect(okno_->hwnd(), &r);
    kontroler_->put_Bounds(r);
}

// Starts a chain that goes on after this method has returned: the environment's handler asks for
// the controller, and the controller's handler calls skonfigurujWidok(). A failure in this call
// itself is thrown; one in the handlers goes through `bladWidoku_`.
void PlatformaWin::utworzWidok(const std::wstring& biblioteka, const std::wstring& profil) {
    HMODULE modul = LoadLibraryW(biblioteka.c_str());
    if (!modul)
        throw BrakRuntimeWebView2("nie mozna zaladowac " + utf8(biblioteka) + ": " +
                                  opisBledu(HRESULT_FROM_WIN32(GetLastError())));
    // Through void*: FARPROC has no parameters of its own.
    auto utworz = reinterpret_cast<wv2::UtworzSrodowisko>(reinterpret_cast<void*>(GetProcAddress(modul, wv2::NAZWA_WEJSCIA)));
    if (!utworz) throw BrakRuntimeWebView2(utf8(biblioteka) + " nie ma wejscia " + wv2::NAZWA_WEJSCIA);
    auto poSrodowisku = obsluga<wv2::ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
        [this](HRESULT wynik, wv2::ICoreWebView2Environment* srodowisko) -> HRESULT {
            if (FAILED(wynik) || !srodowisko) {
                // An exception must not pass through the runtime that calls this handler. The text
                // is stored, the loop told to end, and uruchom() throws it from there.
                bladWidoku_ = "nie mozna utworzyc srodowiska WebView2: " + opisBledu(wynik);
                PostQuitMessage(1);
                return S_OK;
            }
            // Kept beyond the creation, as naZasob() needs the environment to build its responses.
            srodowisko_ = Wsk<wv2::ICoreWebView2Environment>::dolacz(srodowisko);
            auto poKontrolerze = obsluga<wv2::ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
                [this](HRESULT wynik, wv2::ICoreWebView2Controller* kontroler) -> HRESULT {
                    if (FAILED(wynik) || !kontroler) {
                        bladWidoku_ = "nie mozna utworzyc widoku WebView2: " + opisBledu(wynik);
                        PostQuitMessage(1);
                        return S_OK;
                    }
                    skonfigurujWidok(Wsk<wv2::ICoreWebView2Controller>::dolacz(kontroler));
                    return S_OK;
                });
            HRESULT hr = srodowisko_->CreateCoreWebView2Controller(okno_->hwnd(), poKontrolerze.get());
            if (FAILED(hr)) {
                bladWidoku_ = "nie mozna utworzyc widoku WebView2: " + opisBledu(hr);
                PostQuitMessage(1);
            }
            return S_OK;
        });
    // An existing folder makes this fail, so the result is not checked. It makes one level only:
    // the parent must be there already.
    CreateDirectoryW(profil.c_str(), nullptr);
    Wsk<OpcjeSrodowiska> opcje(new OpcjeSrodowiska(argumentyWTle()));
    HRESULT hr = utworz(true, 0, profil.c_str(), opcje.get(), poSrodowisku.get());
    if (FAILED(hr)) throw BladUruchomienia("nie mozna utworzyc srodowiska WebView2: " + opisBledu(hr));
}

// Prepares the view before its first navigation: the handlers and start-up scripts have to be in
// place before the page loads, or its first requests and messages would pass them by.
void PlatformaWin::skonfigurujWidok(Wsk<wv2::ICoreWebView2Controller> kontroler) {
    kontroler_ = std::move(kontroler);
    Wsk<wv2::ICoreWebView2> widok;
    kontroler_->get_CoreWebView2(widok.put());
    if (!widok) {
        bladWidoku_ = "widok WebView2 nie ma strony";
        PostQuitMessage(1);
        return;
    }
    okno_->ustawWidok(widok);
    // Visible for good, the window hidden or minimised too: the runtime slows a hidden controller's page.
    kontroler_->put_IsVisible(TRUE);
    dopasujWidok();

    // A plain page: no browser features beside it.
    Wsk<wv2::ICoreWebView2Settings> ustawienia;
    // Settings that cannot be had are passed over: the view then runs with the runtime's defaults.
    if (SUCCEEDED(widok->get_Settings(ustawienia.put())) && ustawienia) {
        ustawienia->put_AreDevToolsEnabled(FALSE);
        ustawienia->put_IsStatusBarEnabled(FALSE);
        ustawienia->put_AreDefaultContextMenusEnabled(FALSE);
        ustawienia->put_AreHostObjectsAllowed(FALSE);
        ustawienia->put_IsZoomControlEnabled(FALSE);  // the page's own zoom stays the one in effect
        ustawienia->put_IsWebMessageEnabled(TRUE);
        ustawienia->put_IsScriptEnabled(TRUE);
        // The page's confirmations as the window's own (dialogi.h).
        ustawienia->put_AreDefaultScriptDialogsEnabled(dialogi() ? FALSE : TRUE);
    }

    // One token serves all the registrations, each overwriting the last, because no handler is
    // removed by it; they stay as long as the view does.
    wv2::Token token{};
    widok->add_WebMessageReceived(
        obsluga<wv2::ObslugaWiadomosci>([this](wv2::ICoreWebView2*, wv2::ICoreWebView2WebMessageReceivedEventArgs* a) -> HRESULT {
            LPWSTR tekst = nullptr;
            // Only strings are the bridge's messages; anything else fails here and is dropped.
            if (FAILED(a->TryGetWebMessageAsString(&tekst)) || !tekst) return S_OK;
            std::string wiadomosc = utf8IZwolnij(tekst);
            if (okno_) odebranoWiadomosc(*okno_, wiadomosc);
            return S_OK;
        }).get(),
        &token);
    widok->add_WebResourceRequested(doMetody<wv2::ObslugaZasobu>(&PlatformaWin::naZasob).get(), &token);
    // Without a filter the runtime raises no resource event at all. The pattern takes in all paths
    // of the page's origin and no other host.
    widok->AddWebResourceRequestedFilter(szerokie(std::string(POCHODZENIE) + "/*").c_str(), wv2::KONTEKST_WSZYSTKO);
    widok->add_NavigationStarting(doMetody<wv2::ObslugaNawigacji>(&PlatformaWin::naNawigacje).get(), &token);
    widok->add_NewWindowRequested(doMetody<wv2::ObslugaNowegoOkna>(&PlatformaWin::naNoweOkno).get(), &token);
    widok->add_ScriptDialogOpening(doMetody<wv2::ObslugaDialogu>(&PlatformaWin::naDialog).get(), &token);
    // A plain page asks for nothing: no camera, location, notifications or clipboard reading.
    widok->add_PermissionRequested(
        obsluga<wv2::ObslugaUprawnien>([](wv2::ICoreWebView2*, wv2::ICoreWebView2PermissionRequestedEventArgs* a) -> HRESULT {
            a->put_State(wv2::UPRAWNIENIE_ODMOWA);
            return S_OK;
        }).get(),
        &token);
    Wsk<wv2::ICoreWebView2_4> widok4;
    // The download event belongs to a later interface; a runtime without it keeps its own handling
    // of downloads.
    if (SUCCEEDED(widok->QueryInterface(wv2::ICoreWebView2_4::iid, reinterpret_cast<void**>(widok4.put()))) && widok4)
        widok4->add_DownloadStarting(doMetody<wv2::ObslugaPobierania>(&PlatformaWin::naPobieranie).get(), &token);
    widok->add_NavigationCompleted(obsluga<wv2::ObslugaKoncaNawigacji>([this](wv2::ICoreWebView2*, IUnknown*) -> HRESULT {
                                       // Comes after each finished navigation, a reload included,
                                       // without looking at whether it succeeded.
                                       if (okno_) uruchomHakTestowy(*okno_);
                                       return S_OK;
                                   }).get(),
                                   &token);
    widok->add_ProcessFailed(obsluga<wv2::ObslugaAwarii>([this](wv2::ICoreWebView2*, wv2::ICoreWebView2ProcessFailedEventArgs*) -> HRESULT {
                                 // The arguments are not examined: the failure of any of the
                                 // view's processes is treated as the page's end.
                                 naAwarie();
                                 return S_OK;
                             }).get(),
                             &token);
    // The scripts are applied asynchronously: the page is loaded once every one has been registered.
    const std::vector<std::string> startowe = skrypty();
    // Shared by the handlers, which answer after this method has returned.
    auto rejestracja = std::make_shared<RejestracjaSkryptow>(startowe.size());
    auto poOdpowiedzi = [this, rejestracja](HRESULT wynik) {
        switch (rejestracja->odpowiedz(SUCCEEDED(wynik))) {
            case RejestracjaSkryptow::Krok::Nawiguj: zaladujStrone(); break;
            case RejestracjaSkryptow::Krok::Przerwij:
                bladWidoku_ = "nie mozna dodac skryptu strony: " + opisBledu(wynik);
                PostQuitMessage(1);
                break;
            case RejestracjaSkryptow::Krok::Czekaj: break;
        }
    };
    // With no scripts no answer would come to start the navigation.
    if (startowe.empty()) zaladujStrone();
    for (const std::string& s : startowe) {
        const HRESULT hr = widok->AddScriptToExecuteOnDocumentCreated(
            szerokie(s).c_str(), obsluga<wv2::ObslugaDodaniaSkryptu>([poOdpowiedzi](HRESULT wynik, LPCWSTR) -> HRESULT {
                                     poOdpowiedzi(wynik);
                                     return S_OK;
                                 }).get());
        // A script refused at once gets no call of its handler, so its answer is given here;
        // without it the count would not be complete.
        if (FAILED(hr)) poOdpowiedzi(hr);
    }
}

void PlatformaWin::zaladujStrone() {
    if (!okno_ || !okno_->widok()) return;
    // The same clock as in naKoniecStrony(), so that the times of loads and failures can be
    // compared.
    zaladowanoPonownie(static_cast<std::int64_t>(GetTickCount64()));
    // `sciezkaStrony` has to begin with "/": naNawigacje() lets through just addresses that start
    // with the origin and a slash, and would cancel this one otherwise.
    okno_->widok()->Navigate(szerokie(std::string(POCHODZENIE) + std::string(konfiguracja_->okno.sciezkaStrony)).c_str());
}

// Answers one request of the page from memory: the address, method, two headers and perhaps a body
// go into a ZadanieZasobu, and the answer of `zasoby_` is turned into a web view response.
// Returning without a response leaves the request to the network.
void PlatformaWin::naZasob(wv2::ICoreWebView2WebResourceRequestedEventArgs* a) {
    Wsk<wv2::ICoreWebView2WebResourceRequest> zadanie;
    if (FAILED(a->get_Request(zadanie.put())) || !zadanie) return;
    LPWSTR adres = nullptr, metoda = nullptr;
    zadanie->get_Uri(&adres);
    zadanie->get_Method(&metoda);
    ZadanieZasobu z = zasoby_->zadanie(utf8IZwolnij(adres), metoda ? utf8IZwolnij(metoda) : "GET");
    Wsk<wv2::ICoreWebView2HttpRequestHeaders> naglowkiZadania;
    if (SUCCEEDED(zadanie->get_Headers(naglowkiZadania.put())) && naglowkiZadania) {
        auto naglowek = [&](const wchar_t* nazwa) -> std::optional<std::string> {
            LPWSTR wartosc = nullptr;
            // A header that is not there gives nothing, which stays distinct from an empty one.
            if (FAILED(naglowkiZadania->GetHeader(nazwa, &wartosc)) || !wartosc) return std::nullopt;
            return utf8IZwolnij(wartosc);
        };
        z.pochodzenie = naglowek(L"Origin");
        z.odsylacz = naglowek(L"Referer");
    }
    // A body posted to the store is read up to its limit.
    Wsk<IStream> cialo;
    if (zasoby_->przyjmujeTresc(z) && SUCCEEDED(zadanie->get_Content(cialo.put())) && cialo) {
        char bufor[65536];
        ULONG n = 0;
        // The loop's work is in its condition: it stops at a failed read, at the end, or when
        // dopisz() refuses more. The end of a stream can still count as success, hence the check
        // of `n`. With full reads, 150000 bytes come as 65536, 65536 and 18928.
        while (SUCCEEDED(cialo->Read(bufor, sizeof bufor, &n)) && n > 0 && z.dopisz(std::string_view(bufor, n))) {
        }
    }
    Odpowiedz o = zasoby_->odpowiedz(std::move(z));
    std::string naglowki;
    // The line break stands between headers, not after the last: "A: 1\r\nB: 2".
    for (const auto& [nazwa, wartosc] : o.naglowki) naglowki += (naglowki.empty() ? "" : "\r\n") + nazwa + ": " + wartosc;
    // SHCreateMemStream copies the bytes, so the stream does not depend on `o` after this method
    // ends.
    Wsk<IStream> strumien(SHCreateMemStream(reinterpret_cast<const BYTE*>(o.tresc->data()),
                                            static_cast<UINT>(o.tresc->size())));
    Wsk<wv2::ICoreWebView2WebResourceResponse> odpowiedz;
    if (SUCCEEDED(srodowisko_->CreateWebResourceResponse(strumien.get(), o.status, szerokie(o.powod).c_str(),
                                                         szerokie(naglowki).c_str(), odpowiedz.put())))
        a->put_Response(odpowiedz.get());
}

void PlatformaWin::naNawigacje(wv2::ICoreWebView2NavigationStartingEventArgs* a) {
    LPWSTR adresW = nullptr;
    a->get_Uri(&adresW);
    const std::string adres = utf8IZwolnij(adresW);
    // The window shows the page and nothing else; a web address goes to the browser.
    if (adres.starts_with(POCHODZENIE + "/")) return;
    // Cancelled whatever the address is, also when otworzZewnetrzny() then declines to open it.
    a->put_Cancel(TRUE);
    otworzZewnetrzny(adres);
}

void PlatformaWin::naNoweOkno(wv2::ICoreWebView2NewWindowRequestedEventArgs* a) {
    LPWSTR adresW = nullptr;
    a->get_Uri(&adresW);
    a->put_Handled(TRUE);  // never a second window
    otworzZewnetrzny(utf8IZwolnij(adresW));
}

void PlatformaWin::naDialog(wv2::ICoreWebView2ScriptDialogOpeningEventArgs* a) {
    int rodzaj = wv2::DIALOG_ALERT;
    LPWSTR tekstW = nullptr;
    a->get_Kind(&rodzaj);
    a->get_Message(&tekstW);
    std::string tekst = utf8IZwolnij(tekstW);
    Wsk<wv2::ICoreWebView2Deferral> odroczenie;
    // Without a deferral the answer would be due before this handler returns, so nothing is shown
    // and nothing accepted.
    if (FAILED(a->GetDeferral(odroczenie.put())) || !odroczenie) return;
    // A modal dialog inside the event would run the web view's events within it: it waits for the loop.
    naGlownymWatku([this, rodzaj, tekst = std::move(tekst), argumenty = Wsk<wv2::ICoreWebView2ScriptDialogOpeningEventArgs>::dolacz(a),
                    odroczenie]() mutable {
        // Checked when the work runs, not when it was queued. If there is no dialog or window for
        // a confirmation, the deferral is completed below without Accept, which the page sees as a
        // refusal.
        if (rodzaj == wv2::DIALOG_CONFIRM && dialogi() && okno_) {
            dialogi()->potwierdz(*okno_, std::move(tekst), [argumenty, odroczenie](bool tak) {
                // Accept has to come before Complete, which ends the event; the page's script
                // stands still until then, so each path must complete the deferral.
                if (tak) argumenty->Accept();
                odroczenie->Complete();
            });
            return;
        }
        if (rodzaj == wv2::DIALOG_ALERT && okno_)
            MessageBoxW(okno_->hwnd(), szerokie(tekst).c_str(), szerokie(KONFIGURACJA.nazwaProduktu).c_str(),
                        MB_OK | MB_ICONINFORMATION);
        odroczenie->Complete();  // a prompt or a leave-page question is dismissed: the page asks neither
    });
}

void PlatformaWin::naPobieranie(wv2::ICoreWebView2DownloadStartingEventArgs* a) {
    if (!dialogi() || !okno_) return;  // the runtime's own download bar
    LPWSTR sciezkaW = nullptr;
    a->get_ResultFilePath(&sciezkaW);
    // Just the last part of the path the runtime proposes: "C:\\Pobrane\\raport.pdf" gives
    // "raport.pdf".
    std::string nazwa = utf8(std::filesystem::path(szerokie(utf8IZwolnij(sciezkaW))).filename().wstring());
    Wsk<wv2::ICoreWebView2Deferral> odroczenie;
    if (FAILED(a->GetDeferral(odroczenie.put())) || !odroczenie) return;
    // Hides the runtime's own download display; set after the deferral is obtained, so that a
    // failure above leaves the runtime's handling untouched.
    a->put_Handled(TRUE);
    naGlownymWatku([this, nazwa = std::move(nazwa), argumenty = Wsk<wv2::ICoreWebView2DownloadStartingEventArgs>::dolacz(a),
                    odroczenie]() mutable {
        if (!okno_) {
            // The download is released with the runtime's path, as nobody can be asked.
            odroczenie->Complete();
            return;
        }
        dialogi()->gdzieZapisac(*okno_, std::move(nazwa), [argumenty, odroczenie](std::optional<std::filesystem::path> plik) {
            if (plik) {
                // The dialog asked before replacing; the runtime would otherwise write "name (1)" beside it.
                std::error_code pomijany;
                // A new name has no file to remove, and an error is ignored: the download goes
                // ahead either way.
                std::filesystem::remove(*plik, pomijany);
                argumenty->put_ResultFilePath(plik->wstring().c_str());
            } else {
                // A dismissed dialog gives up the download; like the path above, this must be set
                // before Complete.
                argumenty->put_Cancel(TRUE);
            }
            odroczenie->Complete();
        });
    });
}

// Reloads the page after the pause that koniecStrony() sets for this reason and time. The reload
// is left to a window timer, so the event that reported the failure has ended by then.
void PlatformaWin::naKoniecStrony(KoniecStrony powod) {
    const std::int64_t teraz = static_cast<std::int64_t>(GetTickCount64());
    const std::int64_t pauza = koniecStrony(powod, teraz);
    // The timer has a fixed id, so a second report before it fires replaces it, and the page is
    // reloaded once. A pause of 0 or less becomes 1 ms.
    SetTimer(okno_->hwnd(), 1, static_cast<UINT>(std::max<std::int64_t>(pauza, 1)),
             [](HWND hwnd, UINT, UINT_PTR id, DWORD) {
                 // A window timer repeats until it is killed.
                 KillTimer(hwnd, id);
                 // A timer procedure is a plain function and cannot capture, so the platform is
                 // found through the window's user data.
                 auto* self = reinterpret_cast<PlatformaWin*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
                 if (!self || !self->okno_ || !self->okno_->widok()) return;
                 self->zaladowanoPonownie(static_cast<std::int64_t>(GetTickCount64()));
                 self->okno_->widok()->Reload();
             });
}

// Starts the window and web view and runs the message loop until WM_QUIT. The view finishes being
// created inside the loop, so a return from utworzWidok() does not yet mean there is a page.
int PlatformaWin::uruchom(const KonfiguracjaAplikacji& konfiguracja, const ZasobyStrony& zasoby,
                          const KatalogiProfilu& profil) {
    // Set before the window is made, as WM_GETMINMAXINFO reads the minimum size from it.
    konfiguracja_ = &konfiguracja;
    zasoby_ = &zasoby;
    // Looked up first, so that a missing runtime ends the start before any window is created.
    const std::optional<std::wstring> biblioteka = znajdzRuntime();
    if (!biblioteka) throw BrakRuntimeWebView2("nie znaleziono srodowiska WebView2 (Evergreen)");
    utworzOkno(konfiguracja.okno);
    utworzWidok(*biblioteka, profil.dane.wstring());
    try {
        wykonajKrokStartowy();
    } catch (const BladUruchomienia&) {
        // Rethrown as it is, so that a derived type such as BrakRuntimeWebView2 is kept; other
        // exceptions are turned into BladUruchomienia with their text.
        throw;
    } catch (const std::exception& e) {
        throw BladUruchomienia(e.what());
    }
    // On a hidden start the window exists and the page loads all the same; it stays out of sight
    // until something shows it.
    if (!startUkryty()) {
        ShowWindow(okno_->hwnd(), SW_SHOWNORMAL);
        UpdateWindow(okno_->hwnd());
    }
    MSG komunikat;
    // GetMessageW gives 0 for WM_QUIT and -1 for an error, and both end the loop. The null window
    // takes in all of the thread's messages, not just the main window's.
    while (GetMessageW(&komunikat, nullptr, 0, 0) > 0) {
        TranslateMessage(&komunikat);
        DispatchMessageW(&komunikat);
    }
    // Failures stored by the web view's handlers become exceptions here, outside the runtime's
    // calls.
    if (bladWidoku_) throw BladUruchomienia(*bladWidoku_);
    return kod_;
}

}  // namespace

FolderyUzytkownika folderyUzytkownika() {
    auto znany = [](const KNOWNFOLDERID& id) -> std::optional<std::filesystem::path> {
        PWSTR sciezka = nullptr;
        std::optional<std::filesystem::path> wynik;
        if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &sciezka))) wynik = sciezka;
        // Freed on failure too, when the pointer may be null; `wynik` has already made its own
        // copy.
        CoTaskMemFree(sciezka);
        return wynik;
    };
    // The profile under %LOCALAPPDATA%\Tykacz Wojowia, caches beside it.
    const std::filesystem::path lokalne = znany(FOLDERID_LocalAppData).value_or(".") / L"Tykacz Wojowia";
    // If Windows names no local data folder, the profile falls under the current directory.
    // Documents and downloads have no such fallback and stay empty.
    return {
        .dane = lokalne,
        .podreczne = lokalne / L"podreczne",
        .dokumenty = znany(FOLDERID_Documents),
        .pobrane = znany(FOLDERID_Downloads),
        .dom = znany(FOLDERID_Profile).value_or("."),
    };
}

void wysunNaPierwszyPlan(HWND hwnd) {
    // Windows gives the foreground only to the thread that has it: join its
    // input for the moment of the switch.
    HWND przod = GetForegroundWindow();
    const DWORD watekPrzodu = przod ? GetWindowThreadProcessId(przod, nullptr) : 0;
    const DWORD moj = GetCurrentThreadId();
    // No attaching when nothing is in the foreground or this thread already has it: a thread
    // cannot be joined to itself. If attaching fails, the switch below is tried anyway.
    const bool dolaczony = watekPrzodu && watekPrzodu != moj && AttachThreadInput(moj, watekPrzodu, TRUE);
    BringWindowToTop(hwnd);
    SetForegroundWindow(hwnd);
    // SetFocus works just for a window of the calling thread's input, so this has to run on the
    // thread that created `hwnd`.
    SetFocus(hwnd);
    // Undone only if it was done; left joined, the two threads would go on sharing focus and
    // keyboard state.
    if (dolaczony) AttachThreadInput(moj, watekPrzodu, FALSE);
}

// The cast is unchecked: it holds because the window PlatformaWin hands out is an OknoWin. Another
// class derived from Okno must not be passed here.
HWND uchwytOkna(Okno& okno) { return static_cast<OknoWin&>(okno).hwnd(); }

std::unique_ptr<Platforma> utworzPlatforme() { return std::make_unique<PlatformaWin>(); }

}  // namespace tykacz::host
